#pragma once
// Portals: whatever enters the trigger comes out somewhere else. PortalA keeps the body's speed and
// sends it along the exit's forward direction; EnemyPortal takes only enemies and sets them down at
// rest. An enemy goes through whole (all its free bodies move together), and a portal passes each
// body or enemy at most once per physics step, however many of its colliders enter together. Kinematic
// bodies (the hand) and held objects are left alone: their drivers would pull them straight back.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RigidBody;
}

namespace game {

class Enemy;

/// The exit of a PortalA: an empty marker whose position and rotation the passing body takes.
class PortalB : public engine::Typed<PortalB, engine::Component> {
  public:
};

/// Remembers what a portal has passed during the current physics step.
class PassedThisStep {
  public:
    /// True the first time `key` is offered since the last Clear().
    bool First(const void* key);
    void Clear() { keys_.clear(); }

  private:
    std::vector<const void*> keys_;
};

/// Places `enemy` so that its body `entering` lands at `position` with `rotation` (its other free
/// bodies, grab points included, keep their pose relative to it) and gives every moved body `velocity`. A
/// living enemy moves by its root.
void TeleportEnemy(Enemy& enemy, engine::RigidBody* entering, glm::vec3 position, glm::quat rotation,
                   glm::vec3 velocity);

class PortalA : public engine::Typed<PortalA, engine::Component> {
  public:
    engine::Ref<PortalB> portalB;

    /// Bodies (or enemies) passed so far.
    int Passed() const { return passed_; }
    void FixedUpdate() override { passedThisStep_.Clear(); }
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    PassedThisStep passedThisStep_;
    int passed_ = 0;
};

class EnemyPortal : public engine::Typed<EnemyPortal, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> exitPortal;

    int Passed() const { return passed_; }
    void FixedUpdate() override { passedThisStep_.Clear(); }
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    PassedThisStep passedThisStep_;
    int passed_ = 0;
};

}  // namespace game
