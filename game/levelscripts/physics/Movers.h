#pragma once
// Objects and bodies moved along a route, a direction or towards a target: BeltConveyor, FloorMove,
// ConstantMove, ObjectMoveController and GravitationManager.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RigidBody;
class SceneObject;
}  // namespace engine

namespace game {

/// Moves its object through the way-points `positions` in order at `speed` units per second and
/// stops at the last one.
class BeltConveyor : public engine::Typed<BeltConveyor, engine::Component> {
  public:
    static constexpr float kReachDistance = 0.05f;

    float speed = 50;
    std::vector<engine::Ref<engine::SceneObject>> positions;

    /// The way-point it heads for; positions.size() once it has arrived at the last.
    size_t NextIndex() const { return next_; }
    void Update() override;

  private:
    size_t next_ = 0;
};

/// A moving floor: every body touching it is pushed along `DriveDirection` by `_forcePower` (m/s²)
/// each physics step while it is slower than `TargetDriveSpeed` that way and the floor `IsOn`.
class FloorMove : public engine::Typed<FloorMove, engine::Component> {
  public:
    float TargetDriveSpeed = 3;
    float _forcePower = 50;
    glm::vec3 DriveDirection{0, 0, 1};
    bool IsOn = true;

    void TurnOn() { IsOn = true; }
    void TurnOff() { IsOn = false; }
    size_t BodyCount() const { return bodies_.size(); }

    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

  private:
    std::vector<engine::Ref<engine::RigidBody>> bodies_;
};

/// Moves its object by `move` × `speed` per second (world space).
class ConstantMove : public engine::Typed<ConstantMove, engine::Component> {
  public:
    glm::vec3 move{0, 0, 1};
    float speed = 1;
    void Update() override;
};

/// After GoingCar(), drives `ObjRB` away from where it stood along `moveVal`, time × `SPEED` units
/// per axis; with `addPingpong` each axis goes back and forth over its part of `moveVal`, otherwise
/// it stops at the end. `directionAdjust` scales (and with −1 mirrors) the whole offset.
class ObjectMoveController : public engine::Typed<ObjectMoveController, engine::Component> {
  public:
    engine::Ref<engine::RigidBody> ObjRB;
    glm::vec3 moveVal{0, 0, 5};
    float SPEED = 1;
    float directionAdjust = 1;
    bool addPingpong = true;

    void GoingCar();
    bool Going() const { return going_; }
    /// Offset from the start after `t` seconds of driving.
    static glm::vec3 Offset(glm::vec3 moveVal, float t, bool pingpong, float directionAdjust);

    void FixedUpdate() override;

  private:
    bool going_ = false;
    float time_ = 0;
    glm::vec3 defaultPos_{0};
};

/// Steers `HomingRigidbody` towards `TgtTransform` at `Speed` with a PID controller on the velocity
/// error; the force is capped at `MaxForce` newtons.
class GravitationManager : public engine::Typed<GravitationManager, engine::Component> {
  public:
    engine::Ref<engine::RigidBody> HomingRigidbody;
    engine::Ref<engine::SceneObject> TgtTransform;
    float Speed = 5;
    float MaxForce = 50;
    float Kp = 1;
    float Ki = 0;
    float Kd = 0;

    /// The controller's state between steps.
    struct Pid {
        glm::vec3 integral{0};
        glm::vec3 lastError{0};
        bool started = false;
    };
    /// The capped force for one step of `dt` seconds; updates `pid`.
    static glm::vec3 SteeringForce(Pid& pid, glm::vec3 position, glm::vec3 velocity, glm::vec3 target,
                                   float speed, float maxForce, float kp, float ki, float kd, float dt);

    void FixedUpdate() override;

  private:
    Pid pid_;
};

}  // namespace game
