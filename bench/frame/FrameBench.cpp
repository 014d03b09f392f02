// The GPU frame of real levels: the whole game (main scene, HUD, level) drawn at 540x960 by Mesa's
// software rasteriser with a fixed number of threads (LP_NUM_THREADS, 4 unless set), a stand-in for
// a low-end phone GPU. Per frame, waited for with glFinish: the CPU time of the whole process (the
// rasteriser's threads and the game's), the game thread's share, draw calls, triangles, and
// fragments shaded (a pipeline statistics query, where the driver has one). The worst frame shows a
// first-use spike (a shader variant compiled mid-play).

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "bench/PlayGame.h"
#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderSettings.h"
#include "game/GameTypes.h"

namespace {

// Levels of both tables: the first, a crowd, props, and the heaviest scenes measured before.
const char* const kLevels[] = {"Level01",        "Level12",         "EnemyFight",
                               "GimmickBarrels", "TweenFairground", "EventNightPuzzle"};

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// range(0): index into kLevels; range(1): the shadow map's size forced after start-up (0: what the
// display adaptation chose; -1: no shadows), to weigh the shadow pass. The level shows for a second
// (its intro, the first draw of every shader it uses), then 120 frames are measured as it stands.
void BM_LevelGpuFrame(benchmark::State& state) {
    const std::string level = kLevels[state.range(0)];
    state.SetLabel(level);
    bench::PlayGame game(1, false, level);
    if (!game.window) {
        state.SkipWithError("no headless window");
        return;
    }
    game.Frame();  // start-up applies the adapted quality
    if (state.range(1) > 0) engine::RenderSettings::SetShadowMapSize(static_cast<int>(state.range(1)));
    if (state.range(1) < 0) engine::RenderSettings::SetShadowCascades(0);
    GLuint query = 0;
    const bool fragments = epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query");
    if (fragments) glGenQueries(1, &query);
    std::vector<double> cpu, gameCpu, wall, first;
    std::vector<double> draws, triangles, shaded;
    for (int i = 0; i < 60; ++i) {
        double w0 = Seconds(CLOCK_MONOTONIC);
        game.Frame();
        glFinish();
        first.push_back((Seconds(CLOCK_MONOTONIC) - w0) * 1000);
    }
    for (auto _ : state) {
        if (fragments) glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, query);
        double p0 = Seconds(CLOCK_PROCESS_CPUTIME_ID), t0 = Seconds(CLOCK_THREAD_CPUTIME_ID);
        double w0 = Seconds(CLOCK_MONOTONIC);
        game.Frame();
        glFinish();
        wall.push_back((Seconds(CLOCK_MONOTONIC) - w0) * 1000);
        cpu.push_back((Seconds(CLOCK_PROCESS_CPUTIME_ID) - p0) * 1000);
        gameCpu.push_back((Seconds(CLOCK_THREAD_CPUTIME_ID) - t0) * 1000);
        if (fragments) {
            glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
            GLuint64 n = 0;
            glGetQueryObjectui64v(query, GL_QUERY_RESULT, &n);
            shaded.push_back(double(n));
        }
        engine::FrameStats s = engine::GraphicsDevice::LastFrameStats();
        draws.push_back(s.drawCalls + s.shadowDrawCalls);
        triangles.push_back(s.triangles);
    }
    if (query) glDeleteQueries(1, &query);
    state.counters["cpu_ms"] = Median(cpu);
    state.counters["game_thread_ms"] = Median(gameCpu);
    state.counters["wall_ms"] = Median(wall);
    state.counters["worst_wall_ms"] = wall.empty() ? 0 : *std::max_element(wall.begin(), wall.end());
    // The level's first second: where a shader variant first used would show.
    state.counters["first_second_worst_ms"] = *std::max_element(first.begin() + 1, first.end());
    state.counters["draws"] = Median(draws);
    state.counters["triangles"] = Median(triangles);
    if (fragments) state.counters["fragments"] = Median(shaded);
}
BENCHMARK(BM_LevelGpuFrame)
    ->ArgsProduct({benchmark::CreateDenseRange(0, static_cast<int>(std::size(kLevels)) - 1, 1), {0}})
    ->Args({0, 1024})
    ->Args({0, -1})
    ->ArgNames({"level", "shadowMap"})
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "4", 0);
    engine::Log::SetEchoToStderr(false);
    game::RegisterGameTypes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
