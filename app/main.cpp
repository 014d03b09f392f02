// fistful: the game executable. Start-up steps live in Startup.cpp; this file wires them in order.

#include <cstdio>
#include <limits>
#include <memory>

#include "app/GameRun.h"
#include "app/Options.h"
#include "app/Startup.h"
#include "engine/assets/Preferences.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/platform/Window.h"

int main(int argc, char** argv) {
    app::ParsedOptions parsed = app::ParseOptions(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "fistful: %s\n%s", parsed.error.c_str(), app::Usage().c_str());
        return 2;
    }
    const app::Options& options = parsed.options;
    if (options.help) {
        std::fputs(app::Usage().c_str(), stdout);
        return 0;
    }
    app::ApplyOptions(options);
    app::RegisterTypes();
    app::RegisterGameTypes();

    engine::Scene scene("Main");
    if (engine::Resources::FileOf<engine::Template>("Scenes/Main")) {
        auto main = engine::Resources::Load<engine::Template>("Scenes/Main");
        if (!main || !engine::Templates::InstantiateNamed(*main, nullptr, false)) {
            engine::Log::Error("fistful: the main scene Scenes/Main could not be built");
            return 1;
        }
        if (options.dev) engine::Log::Info("fistful: loaded Scenes/Main");
    }

    app::GameRun run(scene, options);
    engine::WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.headless = options.headless;
    std::string windowError;
    std::unique_ptr<engine::Window> window = engine::Window::Create(windowOptions, &windowError);
    // --levels runs until that many cycles have finished (frames only cap it when given).
    int frames = options.levels && !options.frames ? -1 : static_cast<int>(app::FramesToRun(options));
    if (window) {
        engine::FrameLoopOptions loop;
        loop.frames = frames;
        loop.fixedDt = options.headless || options.dtGiven ? options.dt : 0;
        loop.screenshot = options.screenshot;
        int status = engine::RunFrameLoop(*window, loop, [&run] { return run.Finished(); });
        if (engine::Preferences::Dirty() && !engine::Preferences::Save()) return 1;
        return status;
    }
    engine::Log::Warning("fistful: no window (" + windowError + "); running the frames without rendering");
    if (!options.screenshot.empty()) engine::Log::Warning("fistful: --screenshot needs the renderer; none written");
    engine::HeadlessDriver driver(scene, options.dt);
    driver.Run(frames < 0 ? std::numeric_limits<int>::max() : frames, [&run] { return run.Finished(); });

    engine::App::OnQuit().Invoke();
    if (engine::Preferences::Dirty() && !engine::Preferences::Save()) return 1;
    return 0;
}
