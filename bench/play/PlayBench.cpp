// Steady play of the real game: the main scene with the autoplay bot on a headless 540x960 window,
// the way `fistful --headless --autoplay` runs it. Reports heap allocations (operator new: ours and the
// standard library's on our behalf; and Bullet's allocator; not the GL driver's malloc) per frame, as the
// median over the measured frames so level loads between cycles do not hide a steady per-frame cost, and the
// worst frame. The time to the first frame is a process figure: scripts/bench.sh times the executable.

#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/GameRun.h"
#include "bench/AllocationCounter.h"
#include "bench/BulletAllocations.h"
#include "bench/PlayGame.h"
#include "engine/core/Log.h"
#include "game/GameTypes.h"

namespace {

using Game = bench::PlayGame;

// BENCH_ALLOC_TRACE=N: the call stacks of the allocations of N more frames go to stderr.
constexpr int kTraceDepth = 14;
constexpr int kTraceMax = 4096;
void* traces[kTraceMax][kTraceDepth];
int traceDepths[kTraceMax];
int traceCount = 0;
bool tracing = false;

void Trace(std::size_t) {
    if (tracing || traceCount >= kTraceMax) return;
    tracing = true;
    traceDepths[traceCount] = backtrace(traces[traceCount], kTraceDepth);
    ++traceCount;
    tracing = false;
}

void PrintTraces() {
    std::fprintf(stderr, "%d allocations in the traced frames\n", traceCount);
    for (int i = 0; i < traceCount; ++i) {
        std::fprintf(stderr, "--- allocation %d\n", i);
        backtrace_symbols_fd(traces[i] + 2, traceDepths[i] - 2, 2);
    }
}

bool registered = false;
void RegisterOnce() {
    if (registered) return;
    registered = true;
    engine::Log::SetEchoToStderr(false);
    game::RegisterGameTypes();
}

// range(0): seed. 600 frames to get into play, then the measured frames.
void BM_AutoplayAllocations(benchmark::State& state) {
    RegisterOnce();
    Game game(static_cast<uint64_t>(state.range(0)));
    if (!game.window) {
        state.SkipWithError("no headless window");
        return;
    }
    for (int i = 0; i < 600; ++i) game.Frame();
    std::vector<long> perFrame;
    for (auto _ : state) {
        long before = bench::AllocationCount();
        game.Frame();
        perFrame.push_back(bench::AllocationCount() - before);
    }
    if (std::getenv("BENCH_ALLOC_TRACE")) {
        void* warm[4];
        backtrace(warm, 4);  // loads the unwinder before the traced frame
        traceCount = 0;
        bench::onAllocation = Trace;
        for (int i = std::max(1, std::atoi(std::getenv("BENCH_ALLOC_TRACE"))); i > 0; --i) game.Frame();
        bench::onAllocation = nullptr;
        PrintTraces();
    }
    std::sort(perFrame.begin(), perFrame.end());
    state.counters["allocs_median"] = static_cast<double>(perFrame[perFrame.size() / 2]);
    state.counters["allocs_p90"] = static_cast<double>(perFrame[perFrame.size() * 9 / 10]);
    state.counters["allocs_max"] = static_cast<double>(perFrame.back());
}
BENCHMARK(BM_AutoplayAllocations)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1200)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
