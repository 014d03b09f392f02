#pragma once
// GiveUpAnimation: every press of the finger makes the enemy give up `delayDuration` later (state
// machine bool "Idle").

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
}

namespace game {

class GiveUpAnimation : public engine::Typed<GiveUpAnimation, engine::Component> {
  public:
    float delayDuration = 0.3f;

    void Awake() override;
    void Update() override;

  private:
    engine::Routine CoGiveUp();
    engine::Ref<engine::Animator> animator_;
};

}  // namespace game
