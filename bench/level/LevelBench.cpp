// Level costs without rendering: one simulated frame (logic, animation, physics) of the stress levels
// (5 to 100 enemies in a grid) and of the real levels, with heap allocations per frame (operator new
// and Bullet's allocator), and loading plus initialising a level.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BulletAllocations.h"
#include "bench/LevelWorld.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyParent.h"
#include "game/flow/Level.h"

namespace {

using World = bench::LevelWorld;

/// Settles `path` for a second, then times frames and counts their allocations. A stress level has
/// no events, so every frame must be free of them; a real level's rare events (a barrel that rolls
/// off the ground is logged and removed) allocate, so there the typical frame must be.
void RunLevelFrames(benchmark::State& state, const std::string& path, bool events) {
    World world;
    game::Level* level = world.Load(path.c_str());
    if (!level) {
        state.SkipWithError("level did not load");
        return;
    }
    for (int i = 0; i < 60; ++i) world.scene->Tick(1.0f / 60);  // settle on the ground
    std::vector<long> perFrame;  // grows between the counted windows, so it counts nothing itself
    for (auto _ : state) {
        long before = bench::AllocationCount();
        world.scene->Tick(1.0f / 60);
        perFrame.push_back(bench::AllocationCount() - before);
    }
    long allocations = std::accumulate(perFrame.begin(), perFrame.end(), 0L);
    long allocatingFrames = std::count_if(perFrame.begin(), perFrame.end(), [](long n) { return n > 0; });
    int alive = 0;
    for (auto& e : level->enemyParent->enemies)
        if (e && !e->killed) ++alive;
    state.counters["enemies"] = static_cast<double>(level->enemyParent->enemies.size());
    state.counters["standing"] = alive;
    const double frames = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    if (!events) {
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
        return;
    }
    std::sort(perFrame.begin(), perFrame.end());
    state.counters["allocs_median"] =
        perFrame.empty() ? 0 : static_cast<double>(perFrame[perFrame.size() / 2]);
    state.counters["event_allocs"] = static_cast<double>(allocations);
    state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
    state.counters["frames"] = frames;
}

// range(0): enemies in the stress level.
void BM_LevelFrame(benchmark::State& state) {
    RunLevelFrames(state, "Levels/Stress" + std::to_string(state.range(0)), false);
}
BENCHMARK(BM_LevelFrame)
    ->Arg(5)
    ->Arg(10)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// range(0): the level's number.
void BM_RealLevelFrame(benchmark::State& state) {
    char path[32];
    std::snprintf(path, sizeof path, "Levels/Level%02d", static_cast<int>(state.range(0)));
    RunLevelFrames(state, path, true);
}
BENCHMARK(BM_RealLevelFrame)->DenseRange(1, 12)->Unit(benchmark::kMillisecond)->MinTime(0.3);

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
