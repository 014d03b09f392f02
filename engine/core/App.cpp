/*
 * Resolves the data directory on first use unless one was set, and filters screen and network
 * reports before storing them.
 */
#include "engine/core/App.h"

#include <cstdlib>
#include <optional>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::optional<std::filesystem::path> dataDir;
}

const std::filesystem::path& App::DataDirectory() {
    if (!dataDir) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        // An empty variable counts as unset; otherwise "" / "fistful" would give a relative path.
        if (xdg && *xdg)
            dataDir = std::filesystem::path(xdg) / "fistful";
        else if (home && *home)
            dataDir = std::filesystem::path(home) / ".local/share/fistful";
        else
            dataDir = std::filesystem::temp_directory_path() / "fistful";
    }
    return *dataDir;
}

void App::SetDataDirectory(std::filesystem::path dir) { dataDir = std::move(dir); }

// Each value is taken on its own: SetScreen(0, 800, 0) changes only the height.
void App::SetScreen(int width, int height, float dpi) {
    if (width > 0) screenWidth_ = width;
    if (height > 0) screenHeight_ = height;
    if (dpi > 0) dpi_ = dpi;
}

void App::SetInternetReachable(bool reachable) {
    // The flag starts true, so a first report of true logs nothing.
    if (reachable == internetReachable_) return;
    internetReachable_ = reachable;
    Log::Info(reachable ? "App: the internet is reachable again" : "App: no internet connection");
}

}  // namespace engine
