/*
 * Construction applies the options, builds the scene from its template and opens the window last;
 * each Frame call then advances play by one fixed step, and destruction removes the temporary save
 * folder. The constructor registers no game types, so the caller must do that first.
 */
#pragma once
// The whole game as the executable runs it: the main scene on a headless 540x960 window, with the
// autoplay bot or without, from the table's first level or a named one.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/Startup.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Scene.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Window.h"
#include "game/flow/Main.h"
#include "tools/AutoplayBot.h"

namespace bench {

struct PlayGame {
    std::filesystem::path dataDir;
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<engine::Window> window;

    explicit PlayGame(uint64_t seed, bool autoplay = true, const std::string& startLevel = "") {
        // Process id and seed keep concurrent benchmark processes apart; two live instances with
        // one seed in one process would share this folder.
        dataDir = std::filesystem::temp_directory_path() /
                  ("fistful_bench_" + std::to_string(::getpid()) + "_" + std::to_string(seed));
        std::filesystem::create_directories(dataDir);
        app::Options o;
        o.headless = true;
        o.autoplay = autoplay;
        o.seed = seed;
        o.dataDir = dataDir.string();
        app::ApplyOptions(o);
        // Static, so it outlives this object; the destructor clears it for the next run.
        game::Main::startLevelName = startLevel;
        scene = std::make_unique<engine::Scene>("Main");
        auto main = engine::Resources::Load<engine::Template>("Scenes/Main");
        if (main) engine::Templates::InstantiateNamed(*main, nullptr, false);
        if (autoplay) scene->CreateObject("AutoplayBot")->AddComponent<tools::AutoplayBot>();
        engine::WindowOptions w;
        w.width = o.width;
        w.height = o.height;
        w.headless = true;
        std::string error;
        window = engine::Window::Create(w, &error);
        // Failure leaves window null: callers must test it before Frame, which dereferences it.
        if (!window) std::fprintf(stderr, "bench: %s\n", error.c_str());
    }
    ~PlayGame() {
        // Reset explicitly because reverse member order would destroy the window before the scene.
        scene.reset();
        window.reset();
        game::Main::startLevelName.clear();
        // The error_code overload reports failure without throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    void Frame() { engine::RunOneFrame(*window, 1.0f / 60.0f); }
};

}  // namespace bench
