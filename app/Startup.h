#pragma once
// Start-up steps of the executable, kept out of main.cpp so each engineer adds one line there.

#include <filesystem>
#include <string>

#include "app/Options.h"

namespace app {

/// Applies the options to the engine: data folder, development and headless flags, screen size,
/// random seed, resource root (a missing default root is logged: the run goes on without assets).
void ApplyOptions(const Options& options);

/// Empty when the data folder of --data-dir exists or can be made and a file can be written in it; else
/// what is wrong. Without --data-dir the default folder is not checked here: its faults are logged.
[[nodiscard]] std::string CheckDataDirectory(const Options& options);

/// The resource root when --assets is not given: the build's assets/, else assets/ beside the binary.
std::filesystem::path DefaultAssetRoot();

/// Frames to run: --frames, else 600.
int FramesToRun(const Options& options);

}  // namespace app
