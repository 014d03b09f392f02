/*
 * Runs a mole as a coroutine that loops through rise, hold, sink, sideways jump and rest, using
 * tweens for the vertical moves. Update watches the enemy on the same object and ends the loop for
 * good once it is killed or grabbed.
 */
#include "game/levelscripts/games/WhackAMole.h"

#include <algorithm>

#include "engine/assets/Reflection.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/Enemy.h"

namespace game {

void WhackAMole::Start() {
    baseY_ = GetTransform().Position().y;
    playing_ = true;
    StartCoroutine(CoPlay());
}

engine::Routine WhackAMole::CoPlay() {
    engine::Transform& t = GetTransform();
    // A short pop takes at least the rise and the fall.
    float rise = std::min(kPopTime, std::max(popUpDuration, 0.0f) / 2);
    while (playing_) {
        up_ = true;
        ++pops_;
        engine::Tweens::MoveY(t, baseY_ + popUpHeight, rise).SetEase(engine::Ease::OutBack);
        // The hold includes the rise: with a duration of 3 the mole rises for 0.3 s and stays for
        // 2.7 s. With 0.4 the rise shrinks to 0.2 s.
        co_yield engine::WaitForSeconds{std::max(popUpDuration, rise)};
        up_ = false;
        engine::Tweens::MoveY(t, baseY_, rise).SetEase(engine::Ease::InQuad);
        co_yield engine::WaitForSeconds{rise};
        glm::vec3 p = t.Position();
        float lo = std::min(moveRangeX.x, moveRangeX.y), hi = std::max(moveRangeX.x, moveRangeX.y);
        // Jumps only after the sink time has passed, so the move happens down at base height.
        t.SetPosition({engine::Random::Range(lo, hi), baseY_, p.z});
        co_yield engine::WaitForSeconds{moveDelay};
    }
}

void WhackAMole::Update() {
    auto* enemy = GetComponent<Enemy>();
    if (!playing_ || !enemy || !(enemy->killed || enemy->isGrabbed())) return;
    playing_ = false;
    up_ = false;
    StopAllCoroutines();
    // Stopping the coroutine leaves a running tween alive, which would go on pulling the body up
    // or down.
    engine::Tweens::Kill(GetTransform());
}

void RegisterWhackAMoleTypes() {
    using engine::TypeBuilder;
    TypeBuilder<WhackAMole>("WhackAMole")
        .Field("popUpHeight", &WhackAMole::popUpHeight)
        .Field("popUpDuration", &WhackAMole::popUpDuration)
        .Field("moveDelay", &WhackAMole::moveDelay)
        .Field("moveRangeX", &WhackAMole::moveRangeX);
}

}  // namespace game
