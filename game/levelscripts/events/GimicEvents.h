#pragma once
// Actions a level runs when an enemy dies: a body that sets off under its own push, objects that
// appear, and a template event for the death.

#include <glm/glm.hpp>

#include "engine/assets/FieldTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RigidBody;
class SceneObject;
}  // namespace engine

namespace game {

class Enemy;

/// ObjAddForce(): locks `rigidBody`'s rotation and pushes it by `force` every physics step from then
/// on. ObjAppear() shows `targetObj`.
class GimicEvents : public engine::Typed<GimicEvents, engine::Component> {
  public:
    glm::vec3 force{0, 0, 10};
    /// The body on this object when unset.
    engine::Ref<engine::RigidBody> rigidBody;
    engine::Ref<engine::SceneObject> targetObj;

    void ObjAddForce();
    void ObjAppear();
    bool Pushing() const { return pushing_; }
    void FixedUpdate() override;

  private:
    engine::RigidBody* Body();
    bool pushing_ = false;
};

/// Once `enemy` is killed, calls ObjAddForce() on `gimicEvents`, once.
class EnemyDeadCarEvent : public engine::Typed<EnemyDeadCarEvent, engine::Component> {
  public:
    engine::Ref<Enemy> enemy;
    engine::Ref<GimicEvents> gimicEvents;
    void Update() override;

  private:
    bool done_ = false;
};

/// Once `enemy` is killed, shows `targetObj`, once.
class EnemyDeadEvent : public engine::Typed<EnemyDeadEvent, engine::Component> {
  public:
    engine::Ref<Enemy> enemy;
    engine::Ref<engine::SceneObject> targetObj;
    void Update() override;

  private:
    bool done_ = false;
};

/// Once `enemy` is killed or grabbed, raises `onDeath` and switches itself off.
class EnemyDeathEvent : public engine::Typed<EnemyDeathEvent, engine::Component> {
  public:
    engine::Ref<Enemy> enemy;
    engine::EventList onDeath;
    void Update() override;
};

}  // namespace game
