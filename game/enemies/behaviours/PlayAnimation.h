#pragma once
// PlayAnimation: each call of DelayAndPlay opens or closes it. Opening plays state "Default" from the
// start and, `delayDuration` later if still open, starts the shake; closing stops every tween of the
// object.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
}

namespace game {

class PlayAnimation : public engine::Typed<PlayAnimation, engine::Component> {
  public:
    float delayDuration = 0.5f;
    /// A shake tween component (its "StartTween" runs).
    engine::Ref<engine::Component> _simpleShake;
    bool isOpen = false;

    void DelayAndPlay();

    void Awake() override;

  private:
    engine::Routine CoShakeLater();
    engine::Ref<engine::Animator> animator_;
};

/// PlayAnimatorState: Play() plays `_stateName` on `_animator` after `_delay` seconds.
class PlayAnimatorState : public engine::Typed<PlayAnimatorState, engine::Component> {
  public:
    engine::Ref<engine::Animator> _animator;
    std::string _stateName;
    float _delay = 0;

    void Play();

  private:
    engine::Routine CoPlay();
};

}  // namespace game
