#pragma once
// Helpers shared by the kit tests: a private data directory per test and its JSON-lines files.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Random.h"

namespace kit::test {

/// Points App::DataDirectory() at a fresh directory for the lifetime of the object.
struct TempDataDir {
    TempDataDir() {
        path = std::filesystem::temp_directory_path() /
               ("fistful-kit-" + std::to_string(::getpid()) + "-" + std::to_string(engine::Random::Next()));
        std::filesystem::create_directories(path);
        previous = engine::App::DataDirectory();
        engine::App::SetDataDirectory(path);
    }
    ~TempDataDir() {
        engine::App::SetDataDirectory(previous);
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::vector<std::string> Lines(const std::string& file) const {
        std::vector<std::string> lines;
        std::ifstream in(path / file);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    std::filesystem::path path, previous;
};

}  // namespace kit::test
