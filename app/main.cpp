// fistful: the game executable. Start-up steps live in Startup.cpp; this file wires them in order.

#include <cstdio>
#include <memory>
#include <string>

#include "app/GameRun.h"
#include "app/Options.h"
#include "app/Startup.h"
#include "engine/assets/Preferences.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/DriverWarmup.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/platform/Window.h"
#include "game/GameTypes.h"
#include "tools/ToolTypes.h"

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
    // Refused before anything is played: a run whose every save would fail loses the player's progress.
    if (std::string error = app::CheckDataDirectory(options); !error.empty()) {
        std::fprintf(stderr, "fistful: %s\n", error.c_str());
        return 2;
    }
    // The GL driver loads on a worker while the game's types and main scene are set up; every return
    // below waits for it.
    engine::DriverWarmup::Scope driverWarmup;
    app::ApplyOptions(options);
    game::RegisterGameTypes();
    tools::RegisterToolTypes();

    // On the heap: every object of the scene points back at it, and in the browser it outlives main.
    auto scene = std::make_unique<engine::Scene>("Main");
    if (!engine::Resources::FileOf<engine::Template>("Scenes/Main")) {
        engine::Log::Error("fistful: the resource root " + engine::Resources::Root().string() +
                           " has no main scene (Scenes/Main.json); give --assets the game's assets folder");
        return 2;
    }
    auto main = engine::Resources::Load<engine::Template>("Scenes/Main");
    if (!main || !engine::Templates::InstantiateNamed(*main, nullptr, false)) {
        engine::Log::Error("fistful: the main scene Scenes/Main could not be built");
        return 1;
    }
    if (options.dev) engine::Log::Info("fistful: loaded Scenes/Main");

    int code = app::RunGame(*scene, options);
    if constexpr (engine::kFramesOutliveLoopCall) {
        // The page's frames run after main returns: the scene and its template stay for them, and the
        // loop's end does the last save.
        static std::unique_ptr<engine::Scene> playing;
        static decltype(main) mainTemplate;
        playing = std::move(scene);
        mainTemplate = std::move(main);
        return code;
    }
    if (engine::Preferences::Dirty() && !engine::Preferences::Save()) return 1;
    return code;
}
