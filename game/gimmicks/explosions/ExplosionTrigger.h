#pragma once
// ExplosionTrigger: a trigger volume that raises its event when a blast reaches it.

#include <glm/glm.hpp>

#include "engine/assets/FieldTypes.h"
#include "engine/core/Component.h"

namespace game {

class ExplosionTrigger : public engine::Typed<ExplosionTrigger, engine::Component> {
  public:
    /// Raised with the collider that carried the blast.
    engine::EventList onCaughtUpInExplosion;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
