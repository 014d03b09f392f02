#pragma once
// KushizashiSticky: skewers the enemies it touches on its body, each one once, with a welded joint.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ConfigurableJoint;
class RigidBody;
struct Template;
}  // namespace engine

namespace game {

class Enemy;

class KushizashiSticky : public engine::Typed<KushizashiSticky, engine::Component> {
  public:
    engine::Ref<engine::RigidBody> rigidbodyToStick;
    /// Shown at the contact point when set.
    std::shared_ptr<const engine::Template> effectTemplate;
    std::vector<engine::Ref<Enemy>> stuckEnemies;
    engine::Ref<engine::ConfigurableJoint> joint;

    void KushizashiTo(const engine::Collision& collision);
};

}  // namespace game
