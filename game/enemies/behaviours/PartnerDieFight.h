#pragma once
// PartnerDieFight: one of a loving pair. When its partner dies, the hearts go out and it turns to
// the camera ready to fight (state machine bool "Fight").

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine

namespace game {

class Enemy;

class PartnerDieFight : public engine::Typed<PartnerDieFight, engine::Component> {
  public:
    engine::Ref<Enemy> partner;
    engine::Ref<engine::ParticleSystem> loveParticle;

    void Awake() override;
    void Update() override;

  private:
    engine::Ref<engine::Animator> animator_;
    engine::Ref<Enemy> enemy_;
};

}  // namespace game
