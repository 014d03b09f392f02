#include "engine/platform/FrameLoop.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/assets/Resources.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Window.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Input.h"

namespace engine {

FrameWork RunOneFrame(Window& window, float dt) {
    using Clock = std::chrono::steady_clock;
    FrameWork work;
    auto start = Clock::now();
    Input::BeginFrame();
    window.PumpEvents();
    // Async loads (the music, kit sounds) finish between frames, on this thread, as in the headless driver.
    Resources::PollAsync();
    if (Scene* scene = Scene::Current()) {
        RenderSystem::Ensure(*scene);
        auto tick = Clock::now();
        scene->Tick(dt);
        work.simulationSeconds =
            std::chrono::duration<double>(Clock::now() - tick).count() - scene->LastRenderSeconds();
    }
    window.Present();
    work.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return work;
}

// The browser's loop runs on its animation frames instead (web/WebFrameLoop.cpp).
#ifndef __EMSCRIPTEN__
int RunFrameLoop(Window& window, const FrameLoopOptions& o, const std::function<bool()>& stop) {
    using Clock = std::chrono::steady_clock;
    bool fixed = o.fixedDt > 0;
    if (fixed) Time::SetDeterministic(true);
    auto last = Clock::now();
    double workSum = 0, simulationSum = 0;
    int measured = 0;
    for (int frame = 0; o.frames < 0 || frame < o.frames; ++frame) {
        auto now = Clock::now();
        float dt = fixed ? o.fixedDt : std::chrono::duration<float>(now - last).count();
        last = now;
        FrameWork work = RunOneFrame(window, dt);
        // The first frame builds the level and compiles shaders: it would swamp the mean.
        if (frame > 0) {
            workSum += work.seconds;
            simulationSum += work.simulationSeconds;
            ++measured;
        }
        // The start-up benchmark waits for this line, so the frame must be drawn whole by then.
        if (frame == 0) {
            GraphicsDevice::WaitIdle();
            Log::Info("FrameLoop: first frame presented " +
                      std::to_string(int(Time::RealtimeSinceStartup() * 1000)) + " ms after start-up");
        }
        if (window.QuitRequested() || (stop && stop())) break;
        // Windowed runs without vsync keep to the target frame rate.
        int target = App::TargetFrameRate();
        if (!window.IsHeadless() && !fixed && target > 0) {
            auto end = now + std::chrono::duration<double>(1.0 / target);
            std::this_thread::sleep_until(end);
        }
    }
    if (measured > 0) {
        char line[160];
        std::snprintf(
            line, sizeof line,
            "FrameLoop: %d frames after the first, work %.3f ms mean, simulation and scripts %.3f ms mean",
            measured, workSum * 1000 / measured, simulationSum * 1000 / measured);
        Log::Info(line);
    }
    App::OnQuit().Invoke();
    if (!o.screenshot.empty() && !GraphicsDevice::Screenshot(o.screenshot)) return 1;
    return 0;
}
#endif

}  // namespace engine
