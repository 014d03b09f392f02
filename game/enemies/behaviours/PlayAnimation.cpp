/*
 * Starts animations after or together with a delay. PlayAnimation is a toggle whose isOpen flag
 * links the call to the pending shake, while PlayAnimatorState simply waits and then plays a named
 * state.
 */
#include "game/enemies/behaviours/PlayAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/behaviours/Fight.h"

namespace game {

void PlayAnimation::Awake() { animator_ = GetComponent<engine::Animator>(); }

void PlayAnimation::DelayAndPlay() {
    isOpen = !isOpen;
    if (isOpen) {
        if (animator_) animator_->Play("Default", 0, 0);
        StartCoroutine(CoShakeLater());
    } else {
        engine::Tweens::Kill(GetTransform(), false);
    }
}

engine::Routine PlayAnimation::CoShakeLater() {
    co_yield engine::WaitForSeconds{delayDuration};
    // The flag is read after the wait, so closing during the delay keeps the shake from starting.
    if (isOpen) StartStepTween(_simpleShake.Get());
}

void PlayAnimatorState::Play() { StartCoroutine(CoPlay()); }

engine::Routine PlayAnimatorState::CoPlay() {
    co_yield engine::WaitForSeconds{_delay};
    if (_animator) _animator->Play(_stateName);
}

}  // namespace game
