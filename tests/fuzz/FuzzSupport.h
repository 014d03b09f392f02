#pragma once
// Shared pieces of the fuzz targets: quiet logs, a checked invariant that stops the run, and the input
// as text.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace fuzz {

/// The fuzzer runs millions of inputs: error lines would only slow it down.
inline void Quiet() { engine::Log::SetEchoToStderr(false); }

/// The data folder of the store targets: a name inside their MemoryFileSystem, never a folder on disk.
inline constexpr const char* kDataDirectory = "/fuzz/data";

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz

/// An invariant of the loader under test; a broken one is a finding, reported like a crash.
#define FUZZ_CHECK(cond, what)                                                                      \
    do {                                                                                            \
        if (!(cond)) {                                                                              \
            std::fprintf(stderr, "fuzz invariant broken at %s:%d: %s\n", __FILE__, __LINE__, what); \
            std::abort();                                                                           \
        }                                                                                           \
    } while (0)
