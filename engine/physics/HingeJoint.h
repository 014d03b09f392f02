#pragma once

#include "engine/physics/Joint.h"

namespace engine {

/// Angle limits in degrees.
struct JointLimits {
    float min = 0;
    float max = 0;
};
/// Pulls the hinge towards `targetPosition` (degrees) with torque spring·error − damper·speed.
struct JointSpring {
    float spring = 0;          ///< N·m per radian
    float damper = 0;          ///< N·m per radian per second
    float targetPosition = 0;  ///< degrees
};
/// Drives the hinge at `targetVelocity` (degrees per second) with at most `force` N·m.
struct JointMotor {
    float targetVelocity = 0;
    float force = 0;
    bool freeSpin = false;
};

/// Turns about Axis() through the anchor; optional limits, spring and motor.
class HingeJoint : public engine::Typed<HingeJoint, Joint> {
  public:
    bool UseLimits() const { return useLimits_; }
    void SetUseLimits(bool use);
    JointLimits Limits() const { return limits_; }
    void SetLimits(JointLimits limits);
    bool UseSpring() const { return useSpring_; }
    void SetUseSpring(bool use);
    JointSpring Spring() const { return spring_; }
    void SetSpring(JointSpring spring);
    bool UseMotor() const { return useMotor_; }
    void SetUseMotor(bool use);
    JointMotor Motor() const { return motor_; }
    void SetMotor(JointMotor motor);

    /// Current hinge angle in degrees from the pose at connection (0 while not built).
    float Angle() const;
    /// Current hinge speed in degrees per second.
    float Velocity() const;

    void Configure(btTypedConstraint& constraint) const override;

  private:
    bool useLimits_ = false, useSpring_ = false, useMotor_ = false;
    JointLimits limits_;
    JointSpring spring_;
    JointMotor motor_;
};

}  // namespace engine
