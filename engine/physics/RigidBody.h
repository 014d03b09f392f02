#pragma once
// RigidBody: makes its object move under physics. Its colliders are those on its object and on
// children without a body of their own. Settings take effect before the next step; state calls
// (velocity, forces) act at once. Calls on a body that is not in a world (inactive object) are kept
// where that makes sense (settings) and ignored otherwise (forces).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

namespace internal {
struct BodyState;
}

class RigidBody : public engine::Typed<RigidBody, Component> {
  public:
    RigidBody();
    ~RigidBody() override;

    // Settings.
    /// Kilograms, > 0 (smaller values are raised to 1e-4 with an error).
    float Mass() const { return mass_; }
    void SetMass(float kg);
    /// Linear drag: velocity is scaled by 1/(1 + drag·dt) each step. 0 = none.
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    /// Angular drag, applied like Drag to the angular velocity. Default 0.05.
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    /// Kinematic bodies follow their transform (or MovePosition) and push dynamic bodies with the
    /// velocity of that motion; forces do not move them.
    bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    /// When set, writing this kinematic body's transform places it (MovePosition still moves it): it
    /// takes no velocity from the jump, so what it lands in is pushed out of it rather than given its
    /// speed. For a body animated far in a step (a punch covers metres per step and would launch what
    /// it touches at its own speed, as an infinitely heavy body does). Off by default.
    bool TransformWritesPlace() const { return transformWritesPlace_; }
    void SetTransformWritesPlace(bool place) { transformWritesPlace_ = place; }
    RigidbodyConstraints Constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    CollisionDetectionMode GetCollisionDetectionMode() const { return collisionDetection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    /// Solver iterations for the joints of this body, and for the contacts among the bodies they tie
    /// together; everything else runs the project default. A joint hanging this body alone on a
    /// frozen body or the world runs the default too.
    int SolverIterations() const { return solverIterations_; }
    void SetSolverIterations(int iterations);
    int SolverVelocityIterations() const { return solverVelocityIterations_; }
    void SetSolverVelocityIterations(int iterations);
    /// Radians per second; the angular velocity is clamped to it after each step and whenever spin is
    /// added (impulses, torques, SetAngularVelocity). Default 7.
    float MaxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radiansPerSecond);

    /// Centre of mass in the object's local space (scaled by the transform). Automatic by default:
    /// the volume-weighted centre of the body's solid colliders.
    glm::vec3 CenterOfMass() const;
    /// Sets the centre of mass and switches the automatic centre off.
    void SetCenterOfMass(glm::vec3 local);
    bool AutomaticCenterOfMass() const { return automaticCenterOfMass_; }
    void SetAutomaticCenterOfMass(bool automatic);
    glm::vec3 WorldCenterOfMass() const;

    // State.
    /// Metres per second, world space.
    glm::vec3 Velocity() const;
    void SetVelocity(glm::vec3 velocity);
    /// Radians per second, world space.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(glm::vec3 radiansPerSecond);
    /// Velocity of the body at a world point, m/s.
    glm::vec3 GetPointVelocity(glm::vec3 worldPoint) const;
    glm::vec3 Position() const;
    glm::quat Rotation() const;

    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(glm::vec3 localForce, ForceMode mode = ForceMode::Force);
    /// Force at a world point: also turns the body when the point is off its centre of mass.
    void AddForceAtPosition(glm::vec3 force, glm::vec3 worldPosition, ForceMode mode = ForceMode::Force);
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    /// A blast at `center`: pushes along the line from the centre (lowered by `upwardsModifier`
    /// metres, which lifts bodies) to the body's nearest surface point, fading linearly to zero at
    /// `radius` (radius 0: full strength everywhere).
    void AddExplosionForce(float force, glm::vec3 center, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    /// Moves the body during the next step: kinematic bodies get the velocity of that motion,
    /// dynamic ones are placed there. The transform follows after the step.
    void MovePosition(glm::vec3 position);
    void MoveRotation(glm::quat rotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnParentChanged() override;

    internal::BodyState& State() const { return *state_; }

  private:
    bool Refuse(const char* what, glm::vec3 v) const;
    void SettingsChanged();

    std::unique_ptr<internal::BodyState> state_;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool transformWritesPlace_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode collisionDetection_ = CollisionDetectionMode::Continuous;
    int solverIterations_ = 6;
    int solverVelocityIterations_ = 1;
    float maxAngularVelocity_ = 7;
    bool automaticCenterOfMass_ = true;
    glm::vec3 centerOfMass_{0};
};

}  // namespace engine
