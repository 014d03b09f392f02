// 10,000 running tweens: cost of one frame and heap allocations per frame once they run.
// Allocations are counted by replacing the global operator new for this program.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/AllocationCounter.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace engine;

// Mixed workload: moves, rotations, scales, shakes and float tweens, half per frame, half per step.
void BM_TenThousandTweens(benchmark::State& state) {
    Time::Reset();
    Time::SetDeterministic(true);
    Scene scene("Bench");
    const int count = 10000;
    float sink = 0;
    for (int i = 0; i < count; ++i) {
        Transform& t = scene.CreateObject("T" + std::to_string(i))->GetTransform();
        Tween tween;
        switch (i % 5) {
            case 0:
                tween = Tweens::Move(t, glm::vec3(i % 7, 1, 2), 1.0f).SetEase(Ease::OutCubic);
                break;
            case 1:
                tween = Tweens::LocalRotate(t, glm::vec3(0, 360, 0), 2.0f, RotateMode::FastBeyond360);
                break;
            case 2:
                tween = Tweens::Scale(t, 2.0f, 0.7f).SetEase(Ease::InOutSine);
                break;
            case 3:
                tween = Tweens::ShakePosition(t, 0.5f, 0.3f, 20);
                break;
            case 4:
                tween = Tweens::Float(0, 1, 0.9f, [&sink](float v) { sink += v; }).SetEase(Ease::OutBounce);
                break;
        }
        tween.SetLoops(-1, i % 2 ? LoopType::Yoyo : LoopType::Restart);
        if (i % 2) tween.SetUpdate(UpdateType::Fixed);
    }
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 120; ++i) scene.Tick(dt);  // warm up: every tween started, every list grown
    long allocatedBefore = bench::AllocationCount();
    long frames = 0;
    for (auto _ : state) {
        scene.Tick(dt);
        ++frames;
    }
    long allocated = bench::AllocationCount() - allocatedBefore;
    state.counters["tweens"] = static_cast<double>(Tweens::SystemOf(scene).ActiveCount());
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocated) / frames : 0;
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_TenThousandTweens)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
