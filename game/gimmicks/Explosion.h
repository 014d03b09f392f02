#pragma once
// Explosion: a blast volume. Enemies whose body enters its trigger die, pushed by `force`.

#include "engine/core/Component.h"
#include "game/core/Contacts.h"

namespace game {

class Explosion : public engine::Component, public IExplosion {
  public:
    const engine::TypeInfo* Type() const override;
    /// Impulse given to each ragdoll part, N·s.
    float force = 50;
    float ExplosionForce() const override { return force; }
};

}  // namespace game
