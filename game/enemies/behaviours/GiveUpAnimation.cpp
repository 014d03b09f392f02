/*
 * Turns a pointer press into a delayed animator flag. Each press starts its own coroutine, so
 * quick presses overlap, but they all set the same value.
 */
#include "game/enemies/behaviours/GiveUpAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Input.h"

namespace game {

void GiveUpAnimation::Awake() { animator_ = GetComponent<engine::Animator>(); }

void GiveUpAnimation::Update() {
    if (engine::Input::GetMouseButtonDown(0)) StartCoroutine(CoGiveUp());
}

engine::Routine GiveUpAnimation::CoGiveUp() {
    co_yield engine::WaitForSeconds{delayDuration};
    if (animator_) animator_->SetBool("Idle", true);
}

}  // namespace game
