#pragma once
// ForceField: the base of fields that act on the bodies registered with them once per physics step
// (tornado, suction fan, washing-machine drum). ForceFieldRegistrator feeds it from a trigger volume.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RigidBody;
}

namespace game {

class ForceField : public engine::Typed<ForceField, engine::Component> {
  public:
    /// The registered bodies, each at most once; destroyed ones drop out before each step.
    std::vector<engine::Ref<engine::RigidBody>> influencedRigidbodySet;

    /// Adds `rb` unless it is null or already registered.
    void RegisterRigidbody(engine::RigidBody* rb);
    void UnregisterRigidbody(engine::RigidBody* rb);
    bool IsRegistered(const engine::RigidBody* rb) const;

    /// Acts on the registered bodies; called once per physics step.
    virtual void Implementation() {}

    void FixedUpdate() override;
};

/// A trigger volume that registers the dynamic bodies entering it with `forceField`, and (when exits
/// are enabled) unregisters them when they leave.
class ForceFieldRegistrator : public engine::Typed<ForceFieldRegistrator, engine::Component> {
  public:
    engine::Ref<ForceField> forceField;
    /// false: bodies stay registered for good.
    bool isTriggerExitEnabled = true;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

/// The swirl of tornadoes and washing-machine drums: the offset from the field in the x–y plane,
/// normalised and turned a quarter turn, (x, y) → (y, −x).
glm::vec3 SwirlDirection(glm::vec3 fieldPosition, glm::vec3 bodyPosition);

/// Bodies circle the field's position in the x–y plane, pushed by `power` newtons.
class TornadoForceField : public engine::Typed<TornadoForceField, ForceField> {
  public:
    float power = 10;
    // Kept for templates; no operation reads them.
    float adjustDistancePower = 10;
    glm::vec2 distanceThreshold{3, 10};

    void Implementation() override;
};

/// A suction fan: pulls bodies towards itself and in towards its axis; a body moving away from the fan
/// loses its velocity first. Acceleration, so every mass moves alike. Negative forces blow instead.
class PullInFan : public engine::Typed<PullInFan, ForceField> {
  public:
    /// The fan's axis, world space, unit length.
    glm::vec3 pullDirection{0, 0, 1};
    /// m/s² towards the fan.
    float mainPullForce = 10;
    /// m/s² per metre towards the axis, scaled in between the two radii.
    float pullToCenterForce = 5;
    float pullToCenterMaxRadius = 3;
    float pullToCenterMinRadius = 0;

    /// The acceleration for a body at `p` moving with `velocity`; `killVelocity` says whether the body
    /// must stop first (it moves away from the fan, or rests).
    glm::vec3 Acceleration(glm::vec3 p, glm::vec3 velocity, bool& killVelocity) const;
    void Implementation() override;
};

}  // namespace game
