#pragma once
// StickAndRelease: fastens a body to whatever it touches (bound to a contact event in the template)
// until Release, after which it cannot stick again for `invisibleTime` seconds.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RigidBody;
}

namespace game {

class StickAndRelease : public engine::Typed<StickAndRelease, engine::Component> {
  public:
    engine::Ref<engine::RigidBody> rigidbodyToStick;
    /// Cool-down after a release, seconds.
    float invisibleTime = 0.1f;
    float invisibleTimeLeft = 0;

    void StickTo(const engine::Collision& collision);
    void Release();
    void Update() override;
};

/// StickAndFix: sticks this object to the head of the enemy it touches and switches its colliders off.
class StickAndFix : public engine::Typed<StickAndFix, engine::Component> {
  public:
    bool isStuck = false;
    void StickTo(const engine::Collision& collision);
};

}  // namespace game
