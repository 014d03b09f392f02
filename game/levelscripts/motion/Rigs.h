#pragma once
// Rigs that drive one part from another: a head that copies a target, a pulley that winds until it
// drops its load, an enemy walking a ring around the origin.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Collider;
class RigidBody;
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class Enemy;

/// After each frame's updates, puts the humanoid head bone of `animator` where `target` is.
class HeadFollower : public engine::Typed<HeadFollower, engine::Component> {
  public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::SceneObject> target;
    void Start() override;
    void LateUpdate() override;

  private:
    engine::Ref<engine::SceneObject> head_;
};

/// Winds `anchor` by `deltaRotationSpeed` degrees about its local z each physics step; OnGimmick()
/// lets the load fall.
class PulleyController : public engine::Typed<PulleyController, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> anchor;
    float deltaRotationSpeed = 1;
    engine::Ref<engine::RigidBody> load;
    /// Switched on when the load drops, to stand in for the rope's collider.
    engine::Ref<engine::Collider> substituteCollider;
    void FixedUpdate() override;
    void OnGimmick();
};

/// Keeps `enemy`, while alive, walking a ring of radius 2 round the world origin (one lap in 6 s of
/// physics time, from `timeOffset`), and keeps the two collider lists from touching each other.
class qe_1 : public engine::Typed<qe_1, engine::Component> {
  public:
    static constexpr float kLapSeconds = 6;
    static constexpr float kRadius = 2;

    engine::Ref<Enemy> enemy;
    float timeOffset = 0;
    std::vector<engine::Ref<engine::Collider>> colliders1;
    std::vector<engine::Ref<engine::Collider>> colliders2;
    void Start() override;
    void FixedUpdate() override;
    float Clock() const { return clock_; }

  private:
    float clock_ = 0;
};

}  // namespace game
