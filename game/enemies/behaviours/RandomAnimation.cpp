/*
 * Plays random clips on an enemy in ten rounds, each with a slow phase and a quick one, and then
 * stops. Start launches CoRun, which yields to CoPhase for each phase; PlayRandom picks the clip,
 * and previous_ carries over between phases to avoid repeats.
 */
#include "game/enemies/behaviours/RandomAnimation.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "game/enemies/Enemy.h"

namespace game {

// With four clips, drawing 3 right after 3 wraps to 0. A single clip gives (0 + 1) % 1 = 0 and so
// repeats. The draw must lie below count, because it becomes the index.
int RandomAnimation::NextIndex(int count, int previous, int draw) {
    if (count <= 0) return -1;
    return draw == previous ? (draw + 1) % count : draw;
}

void RandomAnimation::Start() { StartCoroutine(CoRun()); }

void RandomAnimation::PlayRandom(Enemy& enemy) {
    int count = static_cast<int>(_animations.size());
    if (count == 0) return;
    previous_ = NextIndex(count, previous_, engine::Random::Range(0, count));
    enemy.ChangeAnimation(_animations[static_cast<size_t>(previous_)]);
}

engine::Routine RandomAnimation::CoPhase(Enemy& enemy, int minCount, int maxCount, float wait) {
    engine::Ref<Enemy> self = &enemy;
    // The bound is drawn afresh before every clip.
    for (int i = 0; i < engine::Random::Range(minCount, maxCount); ++i) {
        // The enemy may have been destroyed during the wait, which ends the phase.
        if (!self) co_return;
        PlayRandom(*self);
        co_yield engine::WaitForSeconds{wait};
    }
}

engine::Routine RandomAnimation::CoRun() {
    Enemy* enemy = GetComponent<Enemy>();
    if (!enemy) {
        engine::Log::Warning("Enemy component is not found.");
        co_return;
    }
    for (int round = 0; round < 10; ++round) {
        co_yield engine::WaitForSeconds{_delay};
        // No draw is below 5, so five clips are certain here, and any more depend on the later
        // draws.
        co_yield CoPhase(*enemy, 5, 7, 0.5f);
        co_yield engine::WaitForSeconds{1};
        co_yield CoPhase(*enemy, 10, 14, 0.1f);
        co_yield engine::WaitForSeconds{2};
    }
}

}  // namespace game
