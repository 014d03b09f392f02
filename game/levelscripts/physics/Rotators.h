#pragma once
// Bodies and objects that spin or are kept from spinning: RotateController, ContinuousRotation,
// InitialAngularVelocity, FreezeRotation, RotationFixer, RotateCylinder, RotateCylinderPusher, Drill
// and ToiletPaper.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/FieldTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {
class RigidBody;
class SceneObject;
}  // namespace engine

namespace game {

/// Turns `rotRigidbody` (its own body when unset) by `rotVelocity` degrees per second: through the
/// body each physics step when `isPysics`, else by setting the rotation each frame.
class RotateController : public engine::Typed<RotateController, engine::Component> {
  public:
    engine::Ref<engine::RigidBody> rotRigidbody;
    glm::vec3 rotVelocity{0, 90, 0};
    bool isPysics = true;
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
};

/// Adds `rotationSpeed` as torque every physics step, with the body's spin limit raised to 100 rad/s.
class ContinuousRotation : public engine::Typed<ContinuousRotation, engine::Component> {
  public:
    static constexpr float kMaxAngularVelocity = 100;
    glm::vec3 rotationSpeed{0};
    void Awake() override;
    void FixedUpdate() override;
};

/// Sets its body spinning at `initialAngularVelocity` (rad/s) at the first physics step; with
/// `stopIfCollisionEnter` the first contact stops the spin.
class InitialAngularVelocity : public engine::Typed<InitialAngularVelocity, engine::Component> {
  public:
    glm::vec3 initialAngularVelocity{0};
    bool stopIfCollisionEnter = false;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    bool started_ = false;
    bool stopped_ = false;
};

/// Keeps the object at its starting offset from `parentTransform` (its parent when unset), with its
/// starting local rotation and no spin, every physics step.
class FreezeRotation : public engine::Typed<FreezeRotation, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> parentTransform;
    void Start() override;
    void FixedUpdate() override;

  private:
    glm::vec3 offset_{0};
    glm::quat localRotation_{1, 0, 0, 0};
    bool ready_ = false;
};

/// After each frame's updates sets the object's world rotation to the Euler angles `rotationAxis`.
class RotationFixer : public engine::Typed<RotationFixer, engine::Component> {
  public:
    glm::vec3 rotationAxis{0};
    void LateUpdate() override;
};

/// Turns its body (or object) about its local `axis` by `speed` degrees per 1/60 s, each frame.
class RotateCylinder : public engine::Typed<RotateCylinder, engine::Component> {
  public:
    static constexpr float kReferenceFrame = 1.0f / 60.0f;
    float speed = 1;
    glm::vec3 axis{0, 1, 0};
    void Update() override;
};

/// Moves itself under `parent` (world placement kept) before its first update, so it turns with a
/// rotating cylinder.
class RotateCylinderPusher : public engine::Typed<RotateCylinderPusher, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> parent;
    void Start() override;
};

/// Spins its body about its up axis with a speed (rad/s) that swings between `minSpeed` and `maxSpeed`
/// over `duration` seconds, back and forth without end. ToiletPaper uses its own ease and reports.
class Drill : public engine::Typed<Drill, engine::Component> {
  public:
    float minSpeed = 10;
    float maxSpeed = 20;
    float duration = 1;
    float CurrentSpeed() const { return speed_; }
    void Start() override;
    void FixedUpdate() override;

  protected:
    virtual engine::Ease SpeedEase() const;
    virtual void SpeedChanged(float) {}

  private:
    float speed_ = 0;
};

/// A roll of paper that spins like a Drill (InOutSine) and hands each new speed to `OnSpeedChanged`.
class ToiletPaper : public engine::Typed<ToiletPaper, Drill> {
  public:
    ToiletPaper() {
        minSpeed = 10;
        maxSpeed = 60;
    }
    engine::EventList OnSpeedChanged;

  protected:
    engine::Ease SpeedEase() const override;
    void SpeedChanged(float speed) override;
};

}  // namespace game
