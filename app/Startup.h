#pragma once
// Start-up steps of the executable, kept out of main.cpp so each engineer adds one line there.

#include <filesystem>

#include "app/Options.h"

namespace app {

/// Applies the options to the engine: data folder, development and headless flags, screen size,
/// random seed, resource root (a missing default root is logged: the run goes on without assets).
void ApplyOptions(const Options& options);

/// The resource root when --assets is not given: the build's assets/, else assets/ beside the binary.
std::filesystem::path DefaultAssetRoot();

/// Frames to run: --frames, else 600.
int FramesToRun(const Options& options);

}  // namespace app
