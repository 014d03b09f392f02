#pragma once
// Window: the SDL window with its GL context, or the same context offscreen for --headless runs
// (SDL's offscreen video driver, no display needed). Pumps platform events into engine::Input.
// No SDL or GL types appear here.

#include <memory>
#include <string>

namespace engine {

struct WindowOptions {
    int width = 540;  // portrait by default
    int height = 960;
    bool headless = false;
    bool vsync = true;
    std::string title = "Fistful";
    /// Ask for GL ES 3.0 first (tests that the shaders run as phones will run them).
    bool preferGles = false;
};

class Window {
  public:
    /// Opens the window, makes a GL 3.3 core context (GL ES 3.0 when core is refused) current and
    /// initialises the GraphicsDevice. Null with the reason in `error` when that is impossible.
    [[nodiscard]] static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Reads every pending platform event into Input (call after Input::BeginFrame()).
    void PumpEvents();
    /// Shows the finished frame (GraphicsDevice::Present, then a buffer swap).
    void Present();
    bool QuitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }

    /// True when opened headless (--headless): a hidden offscreen window, frames drawn but never shown.
    bool IsHeadless() const;
    /// Drawable size in pixels.
    int Width() const;
    int Height() const;
    /// Platform id of the window; stays the same for the window's life (tests check that quality
    /// changes never recreate it).
    unsigned Id() const;

  private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    bool quit_ = false;
};

}  // namespace engine
