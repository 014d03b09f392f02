#pragma once
// ExprodeBreakable: a scripted burst at the start of a level: after a delay the listed objects
// shatter, the player's view shakes and a blast plays; a little later the enemy starts looking.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class Enemy;
class SimpleShake;

class ExprodeBreakable : public engine::Typed<ExprodeBreakable, engine::Component> {
  public:
    std::vector<engine::Ref<engine::SceneObject>> breakables;
    float explotionDelayDuration = 1;
    float setLookDelayDuration = 0.5f;
    engine::Ref<SimpleShake> playerShake;
    engine::Ref<engine::ParticleSystem> explosionParticle;
    engine::Ref<Enemy> _enemy;
    void Start() override;

  private:
    engine::Routine CoBurst();
};

}  // namespace game
