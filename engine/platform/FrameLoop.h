#pragma once
// FrameLoop: runs the current scene's frames on a window (windowed or headless): events into
// Input, Scene::Tick (which renders), present. A fixed frame step makes runs repeatable.

#include <functional>
#include <string>

namespace engine {

class Window;

struct FrameLoopOptions {
    /// Frames to run; negative = until the window is closed or `stop` says so.
    int frames = -1;
    /// Seconds per frame; 0 = measured wall-clock time.
    float fixedDt = 0;
    /// When set, the last frame is written there as PNG.
    std::string screenshot;
};

/// True where the browser owns the loop: RunFrameLoop then returns at once and the frames run after
/// it, so its callers must keep alive, off their stacks, whatever the frames use, and leave the end of
/// the run (the quit event, the screenshot, the last save) to the loop.
#ifdef __EMSCRIPTEN__
inline constexpr bool kFramesOutliveLoopCall = true;
#else
inline constexpr bool kFramesOutliveLoopCall = false;
#endif

/// Runs the loop; `stop` is asked after each frame. Returns 0, or 1 when the screenshot failed.
int RunFrameLoop(Window& window, const FrameLoopOptions& options, const std::function<bool()>& stop = {});

/// Where one frame's wall-clock time went.
struct FrameWork {
    double seconds = 0;            // the whole frame: events, loads, simulation, drawing, present
    double simulationSeconds = 0;  // the scene's frame without its draw submission: physics, scripts, UI
};

/// One frame of Scene::Current() on `window` with a step of `dt` seconds (tests, tools).
FrameWork RunOneFrame(Window& window, float dt);

}  // namespace engine
