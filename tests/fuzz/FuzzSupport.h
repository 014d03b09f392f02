#pragma once
// Shared pieces of the fuzz targets: quiet logs, a checked invariant that stops the run, and the input
// as text.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/assets/AtomicFile.h"
#include "engine/core/Log.h"

namespace fuzz {

/// The fuzzer runs millions of inputs: error lines would only slow it down.
inline void Quiet() { engine::Log::SetEchoToStderr(false); }

/// The stores' files as the game writes them, minus the two disk flushes of every save (which held a
/// store's target to ~150 inputs a second). Used with MemoryFolder: nothing of it reaches a disk.
class NoFlushFileSystem : public engine::FileSystem {
  public:
    bool Sync(int, std::string&) override { return true; }
    bool SyncDirectory(const std::filesystem::path&, std::string&) override { return true; }
};

/// A fresh folder for a target's files, in memory (/dev/shm) where the machine has it.
inline std::filesystem::path MemoryFolder(const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path dir = base / (name + "-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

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
