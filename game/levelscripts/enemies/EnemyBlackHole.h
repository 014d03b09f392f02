#pragma once
// A level's own black hole: an outer sphere lists the bodies that enter it, the origin pulls them in
// each physics step, and an enemy or marked object reaching the inner sphere is taken.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RigidBody;
class SceneObject;
class SphereCollider;
}  // namespace engine

namespace game {

class BlackHoleOrigin : public engine::Typed<BlackHoleOrigin, engine::Component> {
  public:
    /// m/s² towards the centre at `maxDist` and beyond; twice that at the centre.
    float power = 10;
    /// The inner sphere (a trigger on this object).
    engine::Ref<engine::SphereCollider> col;
    /// The outer sphere (a trigger carrying BlackHoleOriginRange).
    engine::Ref<engine::SphereCollider> range;
    /// Distance over which the pull grows; range radius − inner radius when not set.
    float maxDist = 0;

    void Register(engine::RigidBody* body);
    void Unregister(engine::RigidBody* body);
    size_t RegisteredCount() const { return bodies_.size(); }

    /// Pull strength on a body `distance` from the centre.
    static float Strength(float power, float distance, float maxDist);

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    std::vector<engine::Ref<engine::RigidBody>> bodies_;
};

/// The outer sphere: hands bodies entering and leaving to `origin`.
class BlackHoleOriginRange : public engine::Typed<BlackHoleOriginRange, engine::Component> {
  public:
    engine::Ref<BlackHoleOrigin> origin;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

/// Marks an object the black hole may take; `root` (its own object when unset) is what disappears.
class BlackHoleReceiver : public engine::Typed<BlackHoleReceiver, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> root;
    void Receive();
};

}  // namespace game
