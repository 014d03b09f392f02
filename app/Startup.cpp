/*
 * Prepares the process for a run: tests that a chosen data folder can be written and pushes the
 * parsed options into the engine's global settings. CheckDataDirectory returns its findings as
 * text and changes no engine setting, while ApplyOptions reports trouble to the log and carries
 * on. Within ApplyOptions the order matters, because the log file is opened in the data folder set
 * just before.
 */
#include "app/Startup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "engine/anim/AnimTypes.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "kit/KitStartup.h"

namespace app {

// Tries the build's folder, then the one beside the binary, and otherwise returns a path that may
// not exist; ApplyOptions warns in that case.
std::filesystem::path DefaultAssetRoot() {
    std::error_code ec;
#ifdef FISTFUL_SOURCE_ASSETS
    if (std::filesystem::is_directory(FISTFUL_SOURCE_ASSETS, ec)) return FISTFUL_SOURCE_ASSETS;
#endif
    char self[4096];
    // readlink writes no terminating null, so a byte is kept free for it; a failure returns -1 and
    // skips this step.
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        self[n] = '\0';
        auto beside = std::filesystem::path(self).parent_path() / "assets";
        if (std::filesystem::is_directory(beside, ec)) return beside;
    }
#ifdef FISTFUL_SOURCE_ASSETS
    return FISTFUL_SOURCE_ASSETS;
#else
    return "assets";
#endif
}

std::string CheckDataDirectory(const Options& o) {
    if (o.dataDir.empty()) return {};
    namespace fs = std::filesystem;
    const fs::path dir = o.dataDir;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec || !fs::is_directory(dir))
            return "--data-dir " + o.dataDir + " cannot be made (" +
                   (ec ? ec.message() : std::string("not a folder")) + "); give a folder the game can write";
    }
    // A probe file, as a save would write one: permissions, a read-only mount and a full disk all show.
    const fs::path probe = dir / (".fistful-probe-" + std::to_string(::getpid()));
    // O_EXCL makes the open fail if the name exists, so no file is overwritten; the process id
    // keeps runs side by side apart.
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    bool wrote = fd >= 0 && ::write(fd, "ok", 2) == 2;
    // Copied before close and unlink, which may change errno.
    int err = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(probe.c_str());
    if (!wrote)
        return "--data-dir " + o.dataDir + " is not writable (" + std::strerror(err) +
               "); progress and settings could not be saved there";
    return {};
}

void ApplyOptions(const Options& o) {
    using engine::App;
    if (!o.dataDir.empty()) App::SetDataDirectory(o.dataDir);
    // The terminal gets warnings and errors (and the per-cycle lines on stdout); the file gets all.
    engine::Log::SetTerminalLevel(o.verbose || o.dev ? engine::LogType::Log : engine::LogType::Warning);
    // Failing to open the log file is a warning, not an end to the run.
    if (std::string error = engine::Log::OpenFile(App::DataDirectory() / "fistful.log"); !error.empty())
        engine::Log::Warning("fistful: " + error);
    App::SetDevelopment(o.dev);
    App::SetHeadless(o.headless);
    App::SetScreen(o.width, o.height, 0);
    // The desktop has no reachability of its own to report: online unless told otherwise.
    App::SetInternetReachable(!o.offline);

    // Two draws fill 64 bits: the first is shifted into the upper half, the second supplies the
    // lower.
    uint64_t seed =
        o.seed ? *o.seed : (static_cast<uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
    engine::Random::InitState(seed);
    if (std::string error = kit::SetAdsMode(o.ads); !error.empty()) engine::Log::Error("fistful: " + error);
    // Logs the seed in use, so a run with a random one can be repeated.
    if (o.dev) engine::Log::Info("fistful: seed " + std::to_string(seed) + " (repeat the run with --seed)");

    std::filesystem::path root = o.assets.empty() ? DefaultAssetRoot() : std::filesystem::path(o.assets);
    engine::Resources::SetRoot(root);
    std::error_code ec;
    // The root is set even when missing.
    if (!std::filesystem::is_directory(root, ec))
        engine::Log::Warning("fistful: no resource root at " + root.string() + "; running without assets");
}

int FramesToRun(const Options& o) { return o.frames ? *o.frames : 600; }

}  // namespace app
