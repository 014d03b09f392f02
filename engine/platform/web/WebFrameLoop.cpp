// The browser's frame loop: one frame per animation frame of the page. The browser owns the loop, so
// RunFrameLoop hands it over and returns with the frames still to come; when the run ends (frames used up,
// `stop`, or a quit request) it does what the desktop caller would do after the loop: the quit event, the
// screenshot and a last save of dirty preferences. Work time per frame is reported to the page every few
// seconds.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>

#include "engine/assets/Preferences.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {
namespace {

// Frames between two work-time reports (about ten seconds at 60 frames a second).
constexpr int kReportFrames = 600;

struct WebLoop {
    Window* window = nullptr;
    FrameLoopOptions options;
    std::function<bool()> stop;
    int frame = 0;
    double last = 0;     // ms, the previous frame's start
    double workSum = 0;  // ms of update and render since the last report
    double workMax = 0;
    double simulationSum = 0;  // ms of the work outside draw submission and present
    double intervalSum = 0;    // ms between frame starts since the last report: the rate the page got
    int workFrames = 0;
};

WebLoop& Loop() {
    static WebLoop loop;
    return loop;
}

void Report(WebLoop& l) {
    if (l.workFrames == 0) return;
    std::printf(
        "web: frames %d-%d work %.2f ms mean %.2f ms max, simulation and scripts %.2f ms mean, %.2f ms "
        "between "
        "frames\n",
        l.frame - l.workFrames + 1, l.frame, l.workSum / l.workFrames, l.workMax,
        l.simulationSum / l.workFrames, l.intervalSum / l.workFrames);
    std::fflush(stdout);
    l.workSum = l.workMax = l.intervalSum = l.simulationSum = 0;
    l.workFrames = 0;
}

void Finish(WebLoop& l) {
    emscripten_cancel_main_loop();
    Report(l);
    App::OnQuit().Invoke();
    int code = 0;
    if (!l.options.screenshot.empty() && !GraphicsDevice::Screenshot(l.options.screenshot)) code = 1;
    if (Preferences::Dirty() && !Preferences::Save()) code = 1;
    std::printf("web: the run ended after %d frames (code %d)\n", l.frame, code);
    std::fflush(stdout);
    EM_ASM(
        {
            if (Module.onRunEnded) Module.onRunEnded($0);
        },
        code);
}

void Step(void*) {
    WebLoop& l = Loop();
    double start = emscripten_get_now();
    bool fixed = l.options.fixedDt > 0;
    // A target below the display's rate skips animation frames; a fixed step never does, so that
    // runs repeat.
    int target = App::TargetFrameRate();
    if (!fixed && target > 0 && l.frame > 0 && start - l.last < 1000.0 / target - 2.0) return;
    float dt = fixed ? l.options.fixedDt : float(std::clamp((start - l.last) / 1000.0, 0.0, 1.0));
    if (l.frame == 0 && !fixed) dt = 1.0f / 60.0f;
    if (l.frame > 0) l.intervalSum += start - l.last;
    l.last = start;
    FrameWork frameWork = RunOneFrame(*l.window, dt);
    double work = emscripten_get_now() - start;
    ++l.frame;
    // The page's watchdog reads the counter: a frame that throws never gets here.
    EM_ASM({ Module.fistfulFrames = $0; }, l.frame);
    if (l.frame == 1) {
        // The first frame builds the level and compiles the shaders: kept out of the figures.
        EM_ASM({
            if (Module.onFirstFrame) Module.onFirstFrame();
        });
    } else {
        l.simulationSum += frameWork.simulationSeconds * 1000;
        l.workSum += work;
        l.workMax = std::max(l.workMax, work);
        if (++l.workFrames == kReportFrames) Report(l);
    }
    bool end = (l.options.frames >= 0 && l.frame >= l.options.frames) || l.window->QuitRequested() ||
               (l.stop && l.stop());
    if (end) Finish(l);
}

}  // namespace

int RunFrameLoop(Window& window, const FrameLoopOptions& o, const std::function<bool()>& stop) {
    WebLoop& l = Loop();
    l.window = &window;
    l.options = o;
    l.stop = stop;
    if (o.fixedDt > 0) Time::SetDeterministic(true);
    l.last = emscripten_get_now();
    // 0 frames a second = the page's animation frames. No simulated endless loop: that throws a JS
    // exception through the callers, and native wasm exceptions run their destructors on the way, so
    // the scene the frames play would be gone. The callers keep it (kFramesOutliveLoopCall).
    emscripten_set_main_loop_arg(Step, nullptr, 0, EM_FALSE);
    return 0;
}

}  // namespace engine
