// Level costs without rendering: one simulated frame (logic, animation, physics) of a level with 5
// enemies and of a stress level with 100, and loading plus initialising a level.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/GameTypes.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyParent.h"
#include "game/flow/Level.h"
#include "game/flow/Main.h"
#include "game/player/InputManager.h"
#include "game/player/Player.h"

namespace {

/// A scene with the driver's input and nothing else, as levels expect.
struct World {
    World() {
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
    ~World() {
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

void BM_LevelFrame(benchmark::State& state) {
    World world;
    const char* path = state.range(0) == 100 ? "Levels/Stress100" : "Levels/Stress5";
    game::Level* level = world.Load(path);
    if (!level) {
        state.SkipWithError("level did not load");
        return;
    }
    for (int i = 0; i < 60; ++i) world.scene->Tick(1.0f / 60);  // settle on the ground
    for (auto _ : state) world.scene->Tick(1.0f / 60);
    int alive = 0;
    for (auto& e : level->enemyParent->enemies)
        if (e && !e->killed) ++alive;
    state.counters["enemies"] = static_cast<double>(level->enemyParent->enemies.size());
    state.counters["standing"] = alive;
}
BENCHMARK(BM_LevelFrame)->Arg(5)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LevelLoad(benchmark::State& state) {
    World world;
    world.Load("Levels/Level12");  // warm the asset cache, as the second level of a run has it
    world.scene->FlushDestroys();
    for (auto _ : state) {
        game::Level* level = world.Load("Levels/Level12");
        benchmark::DoNotOptimize(level);
        state.PauseTiming();
        if (level) world.scene->Destroy(&level->Object());
        world.scene->Tick(1.0f / 60);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
