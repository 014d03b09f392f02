/*
 * Stores the limits, spring and motor of a hinge and applies them to axis 3, the rotation about X,
 * of a Bullet six-axis constraint whose other axes are locked. Angle and speed are read back from
 * the live constraint; both are 0 while none exists.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/physics/internal/WorldImpl.h"

namespace engine {

void HingeJoint::SetUseLimits(bool use) {
    useLimits_ = use;
    SettingsChanged();
}
void HingeJoint::SetLimits(JointLimits limits) {
    limits_ = limits;
    SettingsChanged();
}
void HingeJoint::SetUseSpring(bool use) {
    useSpring_ = use;
    SettingsChanged();
}
void HingeJoint::SetSpring(JointSpring spring) {
    spring_ = spring;
    SettingsChanged();
}
void HingeJoint::SetUseMotor(bool use) {
    useMotor_ = use;
    SettingsChanged();
}
void HingeJoint::SetMotor(JointMotor motor) {
    motor_ = motor;
    SettingsChanged();
}

float HingeJoint::Angle() const {
    auto* c = State().constraint.get();
    if (!c) return 0;
    // Refreshes the constraint's cached angle from the current body poses; without it the value
    // could date from an earlier step.
    c->calculateTransforms();
    return glm::degrees(c->getAngle(0));
}

float HingeJoint::Velocity() const {
    auto* c = State().constraint.get();
    if (!c) return 0;
    c->calculateTransforms();
    btVector3 axis = c->getAxis(0);
    // Only the part of the relative spin along the hinge axis counts, hence the dot product below.
    btVector3 relative = c->getRigidBodyA().getAngularVelocity() - c->getRigidBodyB().getAngularVelocity();
    return glm::degrees(relative.dot(axis));
}

void HingeJoint::Configure(btTypedConstraint& constraint) const {
    auto& c = static_cast<btGeneric6DofSpring2Constraint&>(constraint);
    c.setLinearLowerLimit(btVector3(0, 0, 0));
    c.setLinearUpperLimit(btVector3(0, 0, 0));
    if (useLimits_)
        c.setLimit(3, glm::radians(std::min(limits_.min, limits_.max)),
                   glm::radians(std::max(limits_.min, limits_.max)));
    else
        c.setLimit(3, 1, -1);
    c.setLimit(4, 0, 0);
    c.setLimit(5, 0, 0);
    // Called even when the spring is off, so that reconfiguring a live constraint also clears an
    // earlier spring.
    c.enableSpring(3, useSpring_);
    if (useSpring_) {
        c.setStiffness(3, std::max(0.0f, spring_.spring));
        c.setDamping(3, std::max(0.0f, spring_.damper));
        c.setEquilibriumPoint(3, glm::radians(spring_.targetPosition));
    }
    // With freeSpin set the motor stays off even if useMotor_ is on.
    c.enableMotor(3, useMotor_ && !motor_.freeSpin);
    if (useMotor_) {
        c.setTargetVelocity(3, glm::radians(motor_.targetVelocity));
        // A negative force counts as 0, leaving the motor no torque.
        c.setMaxMotorForce(3, std::max(0.0f, motor_.force));
    }
}

}  // namespace engine
