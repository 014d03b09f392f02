// A busy fight: the 100-enemy stress crowd punched down at once (every ragdoll loose and tumbling
// into a pile), and the same pile pummelled with a tenth of it pushed every frame. Reports the median
// and worst frame (wall and this thread's CPU time), heap allocations per frame (operator new and Bullet's
// allocator), how long the pile takes to come to rest and to fall asleep, and any ragdoll part found below
// the ground.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BulletAllocations.h"
#include "bench/LevelWorld.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyParent.h"

namespace {

constexpr float kDt = 1.0f / 60;
// A pile has come to rest once no part moves by more than this in half a second.
constexpr float kRestDrift = 0.01f;

// This thread's CPU time: on a loaded machine a frame's wall time also counts the waits for a core.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

struct Frames {
    std::vector<double> ms, cpuMs;
    std::vector<long> allocations;

    void Report(benchmark::State& state, const char* prefix) const {
        if (ms.empty()) return;
        std::vector<double> t = ms;
        std::sort(t.begin(), t.end());
        std::vector<double> c = cpuMs;
        std::sort(c.begin(), c.end());
        std::vector<long> a = allocations;
        std::sort(a.begin(), a.end());
        state.counters[std::string(prefix) + "_median_ms"] = t[t.size() / 2];
        state.counters[std::string(prefix) + "_worst_ms"] = t.back();
        state.counters[std::string(prefix) + "_cpu_median_ms"] = c[c.size() / 2];
        state.counters[std::string(prefix) + "_cpu_worst_ms"] = c.back();
        state.counters[std::string(prefix) + "_allocs_median"] = static_cast<double>(a[a.size() / 2]);
        state.counters[std::string(prefix) + "_allocs_worst"] = static_cast<double>(a.back());
    }
};

struct Fight {
    bench::LevelWorld world;
    game::Level* level = nullptr;
    std::vector<game::Enemy*> enemies;
    std::vector<engine::RigidBody*> parts;  // every ragdoll body, for rest, sleep and ground checks

    Fight() {
        level = world.Load("Levels/Stress100");
        if (!level) return;
        for (auto& e : level->enemyParent->enemies)
            if (e) enemies.push_back(e.Get());
        for (game::Enemy* e : enemies)
            for (auto& rb : e->ragdollRigidbodies)
                if (rb) parts.push_back(rb.Get());
        for (int i = 0; i < 60; ++i) world.scene->Tick(kDt);  // the crowd stands
    }

    // False, with the run marked skipped, when the level did not load.
    bool Ready(benchmark::State& state) const {
        if (!level) state.SkipWithError("level did not load");
        return level != nullptr;
    }

    // Each enemy punched in the chest from the camera's side, a little to one side or the other.
    void KnockDown() {
        for (size_t i = 0; i < enemies.size(); ++i) {
            game::Enemy* e = enemies[i];
            glm::vec3 chest = e->_chest ? e->_chest->GetTransform().Position() : e->GetTransform().Position();
            float side = static_cast<float>(static_cast<int>(i % 5) - 2) * 0.25f;
            e->Kill(game::Enemy::KillType::Punch, chest - glm::vec3(0, 0, 0.2f), glm::vec3(side, 0.35f, 1),
                    0);
        }
    }

    // A tenth of the crowd (a different tenth each frame) shoved as a punch in passing would.
    void Pummel(int frame) {
        for (size_t i = static_cast<size_t>(frame % 10); i < enemies.size(); i += 10) {
            float a = static_cast<float>(frame) * 0.7f + static_cast<float>(i);
            enemies[i]->ApplyForce(glm::vec3(std::sin(a) * 3, 2.5f, std::cos(a) * 3));
        }
    }

    void Tick(Frames* frames) {
        long before = bench::AllocationCount();
        double cpuStart = ThreadCpuMs();
        auto start = std::chrono::steady_clock::now();
        world.scene->Tick(kDt);
        auto end = std::chrono::steady_clock::now();
        double cpuEnd = ThreadCpuMs();
        if (!frames) return;
        frames->ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        frames->cpuMs.push_back(cpuEnd - cpuStart);
        frames->allocations.push_back(bench::AllocationCount() - before);
    }

    std::vector<glm::vec3> Places() const {
        std::vector<glm::vec3> at;
        for (engine::RigidBody* b : parts) at.push_back(b->WorldCenterOfMass());
        return at;
    }
    int Awake() const {
        int n = 0;
        for (engine::RigidBody* b : parts) n += b->IsSleeping() ? 0 : 1;
        return n;
    }
    // A part whose centre is below the ground's top by more than its own thickness went through it.
    int BelowGround() const {
        int n = 0;
        for (engine::RigidBody* b : parts) n += b->WorldCenterOfMass().y < -0.15f ? 1 : 0;
        return n;
    }
};

// The crowd punched down: frames of the first 3 s of tumbling, then on until every part sleeps
// (at most 20 s). rest_s: the end of the last half second in which a part moved by kRestDrift or
// more (a limb that shivers in place does not count); asleep_s: when every part sleeps; both from
// the punch.
void BM_FightKnocked(benchmark::State& state) {
    for (auto _ : state) {
        Fight fight;
        if (!fight.Ready(state)) return;
        fight.KnockDown();
        Frames frames;
        int frame = 0;
        for (; frame < 180; ++frame) fight.Tick(&frames);
        double rest = 0, asleep = -1;
        int awakeAt10 = -1;
        std::vector<glm::vec3> before = fight.Places();
        for (; frame < 1200 && asleep < 0; ++frame) {
            fight.Tick(nullptr);
            double t = (frame + 1) * static_cast<double>(kDt);
            if ((frame + 1) % 30 == 0) {
                std::vector<glm::vec3> now = fight.Places();
                for (size_t i = 0; i < now.size(); ++i)
                    if (glm::distance(now[i], before[i]) >= kRestDrift) rest = t;
                before = std::move(now);
            }
            if (fight.Awake() == 0) asleep = t;
            if (frame + 1 == 600) awakeAt10 = fight.Awake();
        }
        frames.Report(state, "knocked");
        state.counters["rest_s"] = rest;
        state.counters["asleep_s"] = asleep;
        // Missing (never at rest, or never asleep in 20 s) shows as a large figure.
        state.counters["sleep_after_rest_s"] = asleep >= 0 ? std::max(0.0, asleep - rest) : 99;
        state.counters["awake_at_10s"] = awakeAt10 >= 0 ? awakeAt10 : 0;
        state.counters["parts"] = static_cast<double>(fight.parts.size());
        state.counters["below_ground"] = fight.BelowGround();
    }
}
BENCHMARK(BM_FightKnocked)->Iterations(1)->Unit(benchmark::kMillisecond);

// The pile pummelled: knocked down, a second of tumbling, then 5 s with a tenth of it pushed every frame.
void BM_FightPummelled(benchmark::State& state) {
    for (auto _ : state) {
        Fight fight;
        if (!fight.Ready(state)) return;
        fight.KnockDown();
        for (int i = 0; i < 60; ++i) fight.Tick(nullptr);
        Frames frames;
        for (int frame = 0; frame < 300; ++frame) {
            fight.Pummel(frame);
            fight.Tick(&frames);
        }
        frames.Report(state, "pummelled");
        state.counters["below_ground"] = fight.BelowGround();
    }
}
BENCHMARK(BM_FightPummelled)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
