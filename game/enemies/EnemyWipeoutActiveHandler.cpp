/*
 * Polls an enemy group every frame and reacts when the number of enemies left has dropped to a
 * threshold. One component switches on objects it hid at start, the other puts a different clip
 * into its own animator. Both follow the same path: Start prepares the objects or the override
 * controller, Update compares the count and sets a flag, and a coroutine waits out the delay
 * before acting. The flag is set in the same frame the coroutine starts, so a long delay never
 * leads to a second start.
 */
#include "game/enemies/EnemyWipeoutActiveHandler.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyParent.h"

namespace game {

int LivingEnemyCount(const EnemyParent& group) {
    int n = 0;
    for (auto& e : group.enemies)
        if (e && !e->killed) ++n;
    return n;
}

void EnemyWipeoutActiveHandler::Start() {
    // The entries are copied here, and Update reads only the copies, so changing waitingEnemies
    // after Start has no effect.
    waitingEnemyConditions.clear();
    for (auto& w : waitingEnemies) {
        waitingEnemyConditions.push_back({w, false});
        if (w.gameObject) w.gameObject->SetActive(false);
    }
}

void EnemyWipeoutActiveHandler::Update() {
    if (!enemy_parent) return;
    int n = LivingEnemyCount(*enemy_parent);
    for (auto& c : waitingEnemyConditions) {
        // With fireCount 2, three living enemies give 2 < 3 and the entry is skipped; at two or
        // fewer it fires.
        if (c.is_triggered || c.waiting_enemy.fireCount < n) continue;
        StartCoroutine(CoActivate(c.waiting_enemy.gameObject, c.waiting_enemy.delayActive));
        c.is_triggered = true;
        engine::Log::Info(std::to_string(n));
        return;
    }
}

engine::Routine EnemyWipeoutActiveHandler::CoActivate(engine::Ref<engine::SceneObject> target, float delay) {
    co_yield engine::WaitForSeconds{delay};
    // Tested after the wait, because the object may have been destroyed during the delay.
    if (target) target->SetActive(true);
}

void EnemyWipeoutAnimatorHandler::Start() {
    auto clip = engine::Resources::TryLoad<engine::AnimationClip>("Animations/" + animationName);
    if (!clip) clip = engine::Resources::TryLoad<engine::AnimationClip>("Animations/Walk");
    auto* animator = GetComponent<engine::Animator>();
    if (!animator || !animator->Controller()) return;
    overrideAnimationController_ =
        std::make_shared<engine::AnimatorOverrideController>(animator->Controller());
    overrideAnimationController_->Set("Default", clip);
}

void EnemyWipeoutAnimatorHandler::Update() {
    if (is_triggered || !enemy_parent) return;
    int killedCount = 0;
    for (auto& e : enemy_parent->enemies)
        if (e && e->killed) ++killedCount;
    int n = static_cast<int>(enemy_parent->enemies.size()) - killedCount;
    if (fireCount < n) return;
    is_triggered = true;
    StartCoroutine(CoPlay());
}

engine::Routine EnemyWipeoutAnimatorHandler::CoPlay() {
    co_yield engine::WaitForSeconds{delayAnimation};
    auto* animator = GetComponent<engine::Animator>();
    // Start leaves the override controller unset when the animator or its controller is missing,
    // and then there is nothing to play.
    if (!animator || !overrideAnimationController_) co_return;
    animator->SetController(overrideAnimationController_);
    animator->Rebind();
    animator->Update(0);
    animator->Play("Default", 0, 0);
}

}  // namespace game
