// fistful: the game executable. Start-up steps live in Startup.cpp; this file wires them in order.

#include <cstdio>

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
#if FISTFUL_WITH_GAME
    app::RegisterGameTypes();
#endif

    engine::Scene scene("Main");
    if (engine::Resources::FileOf<engine::Template>("Scenes/Main")) {
        auto main = engine::Resources::Load<engine::Template>("Scenes/Main");
        if (!main || !engine::Templates::InstantiateNamed(*main, nullptr, false)) {
            engine::Log::Error("fistful: the main scene Scenes/Main could not be built");
            return 1;
        }
        if (options.dev) engine::Log::Info("fistful: loaded Scenes/Main");
    }

#if FISTFUL_WITH_GAME
    int code = app::RunGame(scene, options);
#else
    int code = 0;
    engine::WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.headless = options.headless;
    std::string windowError;
    auto window = engine::Window::Create(windowOptions, &windowError);
    if (!window && !options.headless) {
        engine::Log::Error("fistful: " + windowError);
        return 1;
    }
    if (window) {
        engine::FrameLoopOptions loop;
        // Windowed runs go on until the window closes unless --frames says otherwise.
        loop.frames = options.headless || options.frames ? static_cast<int>(app::FramesToRun(options)) : -1;
        loop.fixedDt = options.headless || options.dtGiven ? options.dt : 0;
        loop.screenshot = options.screenshot;
        if (engine::RunFrameLoop(*window, loop) != 0) return 1;
    } else {
        // No GL at all (not even offscreen): the simulation still runs, without pictures.
        engine::Log::Warning("fistful: no GL context (" + windowError + "); running without rendering");
        if (!options.screenshot.empty())
            engine::Log::Warning("fistful: --screenshot needs a GL context; none written");
        engine::HeadlessDriver driver(scene, options.dt);
        driver.Run(static_cast<int>(app::FramesToRun(options)));
        engine::App::OnQuit().Invoke();
    }
#endif
    if (engine::Preferences::Dirty() && !engine::Preferences::Save()) return 1;
    return code;
}
