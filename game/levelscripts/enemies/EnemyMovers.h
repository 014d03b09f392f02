#pragma once
// Scripts that move enemies or hang things on them: a flying bird, props attached to a hand or the
// head, a walker that keeps going until killed, and a short dash at a target.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class RigidBody;
class SceneObject;
}  // namespace engine

namespace game {

class Enemy;
class ThrowableObject;

/// Flies forward at `flySpeed` until grabbed; SetDead() ends the flight for good and lets it fall.
class HotAirBalloonBird : public engine::Typed<HotAirBalloonBird, engine::Component> {
  public:
    float flySpeed = 1;
    /// Its own object's when unset.
    engine::Ref<ThrowableObject> throwable;
    engine::Ref<engine::RigidBody> rigidbody;
    engine::Ref<engine::Animator> animator;
    static const int kFly, kDeath, kEyesBlink, kEyesDead;

    bool Flying() const { return !grabbed_; }
    void SetDead();
    void Start() override;
    void Update() override;

  private:
    bool grabbed_ = false;
    bool dead_ = false;
};

/// At creation parents `objectToAttach` to a hand bone (left or right) of `humanoidModel`.
class AttachToHand : public engine::Typed<AttachToHand, engine::Component> {
  public:
    engine::Ref<engine::Animator> humanoidModel;
    engine::Ref<engine::SceneObject> objectToAttach;
    bool attachToLeftHand = true;
    glm::vec3 positionOffset{0};
    /// Euler degrees.
    glm::vec3 rotationOffset{0};
    void Start() override;
};

/// At creation parents `objectToAttach` to the head bone of `humanoidModel`.
class AttachToHead : public engine::Typed<AttachToHead, engine::Component> {
  public:
    engine::Ref<engine::Animator> humanoidModel;
    engine::Ref<engine::SceneObject> objectToAttach;
    glm::vec3 positionOffset{0};
    glm::vec3 rotationOffset{0};
    void Start() override;
};

/// Walks its enemy forward by `speed` m/s each physics step until the enemy is killed.
class EnemyMover : public engine::Typed<EnemyMover, engine::Component> {
  public:
    float speed = 5;
    /// Its own object's when unset.
    engine::Ref<Enemy> enemy;
    void Start() override;
    void FixedUpdate() override;
};

/// Dash(): moves towards `target` at `dashSpeed` until `dashDistance` from where the dash began.
class DashToPlayer : public engine::Typed<DashToPlayer, engine::Component> {
  public:
    float dashDistance = 3;
    float dashSpeed = 1;
    engine::Ref<engine::SceneObject> target;
    bool Dashing() const { return dashing_; }
    void Dash();
    void Stop() { dashing_ = false; }
    void Update() override;

  private:
    glm::vec3 start_{0};
    bool dashing_ = false;
};

}  // namespace game
