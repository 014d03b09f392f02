#pragma once
// App: process-wide application services (data paths, version, display facts, notifications).

#include <filesystem>
#include <string>

#include "engine/core/Event.h"

namespace engine {

class App {
  public:
    /// Private data directory: --data-dir, else $XDG_DATA_HOME/fistful, else ~/.local/share/fistful.
    static const std::filesystem::path& DataDirectory();
    static void SetDataDirectory(std::filesystem::path dir);
    static const std::string& Version() { return version_; }
    static void SetVersion(std::string v) { version_ = std::move(v); }

    /// The development editor mode (--dev): extra checks and development log lines.
    static bool IsDevelopment() { return development_; }
    static void SetDevelopment(bool on) { development_ = on; }
    /// True when rendering offscreen with no window (--headless).
    static bool IsHeadless() { return headless_; }
    static void SetHeadless(bool on) { headless_ = on; }

    /// Frames per second the loop aims for; -1 means the platform default.
    static int TargetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    /// Display refresh rate in Hz.
    static int RefreshRate() { return refreshRate_; }
    static void SetRefreshRate(int hz) { refreshRate_ = hz; }

    /// Drawable size in pixels and the display's dots per inch.
    static int ScreenWidth() { return screenWidth_; }
    static int ScreenHeight() { return screenHeight_; }
    static float Dpi() { return dpi_; }
    static void SetScreen(int width, int height, float dpi);
    /// Asks the platform for a new drawable size (render resolution); the platform answers via SetScreen.
    static Event<int, int>& OnResolutionRequest() { return resolutionRequest_; }

    /// Whether the device reaches the internet, as the platform last said (the desktop: yes unless
    /// --offline; the browser: navigator.onLine). The game plays without one; the kit's ads and its
    /// no-connection window read it.
    static bool InternetReachable() { return internetReachable_; }
    static void SetInternetReachable(bool reachable);

    /// Raised by the platform when memory runs low; and with true/false when the app pauses/resumes.
    static Event<>& OnLowMemory() { return lowMemory_; }
    static Event<bool>& OnPause() { return pause_; }
    /// Raised once when the app is quitting.
    static Event<>& OnQuit() { return quit_; }

  private:
    static inline std::string version_ = "0.1.0";
    static inline bool development_ = false, headless_ = false;
    static inline int targetFrameRate_ = -1, refreshRate_ = 60;
    static inline int screenWidth_ = 540, screenHeight_ = 960;
    static inline float dpi_ = 160;
    static inline bool internetReachable_ = true;
    static inline Event<int, int> resolutionRequest_;
    static inline Event<> lowMemory_;
    static inline Event<bool> pause_;
    static inline Event<> quit_;
};

}  // namespace engine
