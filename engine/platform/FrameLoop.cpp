#include "engine/platform/FrameLoop.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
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

#if defined(__linux__)
#include <unistd.h>
#endif

namespace engine {
#ifndef __EMSCRIPTEN__
namespace {

// Seconds from the process's start (exec) to now, wall clock, whatever clock the game runs on; the
// start-up benchmark compares it with its own. The kernel keeps the start in clock ticks (10 ms), so
// this counts from the middle of that tick; elsewhere the start is not known and it reads 0.
double SinceProcessStart() {
    const double sinceFirst = 0;
#if defined(__linux__)
    std::FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return sinceFirst;
    char line[1024];
    size_t n = std::fread(line, 1, sizeof line - 1, f);
    std::fclose(f);
    line[n] = 0;
    // The command name (field 2) may hold spaces: count the fields from its closing bracket.
    const char* p = std::strrchr(line, ')');
    if (!p) return sinceFirst;
    unsigned long long startTicks = 0;
    int field = 2;
    for (const char* c = p + 1; *c && field < 22; ++c)
        if (*c == ' ' && ++field == 22) startTicks = std::strtoull(c + 1, nullptr, 10);
    timespec boot{};
    long hz = sysconf(_SC_CLK_TCK);
    if (field != 22 || hz <= 0 || clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return sinceFirst;
    double since =
        double(boot.tv_sec) + double(boot.tv_nsec) * 1e-9 - (double(startTicks) + 0.5) / double(hz);
    return since > 0 ? since : sinceFirst;
#else
    return sinceFirst;
#endif
}

}  // namespace
#endif

void RunOneFrame(Window& window, float dt) {
    Input::BeginFrame();
    window.PumpEvents();
    // Async loads (the music, kit sounds) finish between frames, on this thread, as in the headless driver.
    Resources::PollAsync();
    if (Scene* scene = Scene::Current()) {
        RenderSystem::Ensure(*scene);
        scene->Tick(dt);
    }
    window.Present();
}

// The browser's loop runs on its animation frames instead (web/WebFrameLoop.cpp).
#ifndef __EMSCRIPTEN__
int RunFrameLoop(Window& window, const FrameLoopOptions& o, const std::function<bool()>& stop) {
    using Clock = std::chrono::steady_clock;
    bool fixed = o.fixedDt > 0;
    if (fixed) Time::SetDeterministic(true);
    auto last = Clock::now();
    for (int frame = 0; o.frames < 0 || frame < o.frames; ++frame) {
        auto now = Clock::now();
        float dt = fixed ? o.fixedDt : std::chrono::duration<float>(now - last).count();
        last = now;
        RunOneFrame(window, dt);
        // The start-up benchmark waits for this line, so the frame must be drawn whole by then.
        if (frame == 0) {
            GraphicsDevice::WaitIdle();
            Log::Info("FrameLoop: first frame presented " + std::to_string(int(SinceProcessStart() * 1000)) +
                      " ms after start-up");
        }
        if (window.QuitRequested() || (stop && stop())) break;
        // Windowed runs without vsync keep to the target frame rate.
        int target = App::TargetFrameRate();
        if (!window.IsHeadless() && !fixed && target > 0) {
            auto end = now + std::chrono::duration<double>(1.0 / target);
            std::this_thread::sleep_until(end);
        }
    }
    App::OnQuit().Invoke();
    if (!o.screenshot.empty() && !GraphicsDevice::Screenshot(o.screenshot)) return 1;
    return 0;
}
#endif

}  // namespace engine
