#pragma once
// A scene with the driver's input and nothing else, as levels expect: the level benchmarks load
// levels into it without the main scene, window or renderer.

#include <memory>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/GameTypes.h"
#include "game/flow/Level.h"
#include "game/flow/Main.h"
#include "game/player/InputManager.h"

namespace bench {

struct LevelWorld {
    LevelWorld() {
        game::RegisterGameTypes();
        engine::Resources::SetRoot(FISTFUL_SOURCE_ASSETS);
        engine::Time::Reset();
        engine::Time::SetDeterministic(true);
        game::Main::user = game::UserData{};
        game::Main::user.handName = "HandPunch";
        scene = std::make_unique<engine::Scene>("Bench");
        auto* driver = scene->CreateObject("Main");
        driver->SetActive(false);
        main = driver->AddComponent<game::Main>();
        main->input = scene->CreateObject("Input")->AddComponent<game::InputManager>();
        game::Main::instance = main;
    }
    ~LevelWorld() {
        game::Main::instance = nullptr;
        scene.reset();
        engine::Time::Reset();
    }
    game::Level* Load(const char* path) {
        engine::SceneObject* o = engine::Templates::Instantiate(path);
        auto* level = o ? o->GetComponent<game::Level>() : nullptr;
        if (level) level->Init(*main);
        return level;
    }
    std::unique_ptr<engine::Scene> scene;
    game::Main* main = nullptr;
};

}  // namespace bench
