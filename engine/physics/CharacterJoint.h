#pragma once

#include "engine/physics/Joint.h"

namespace engine {

/// A ball joint for ragdolls: twist about Axis() between the low and high twist limits, swing about
/// SwingAxis() within swing1 and about the third axis within swing2 (degrees; swings up to 89).
class CharacterJoint : public engine::Typed<CharacterJoint, Joint> {
  public:
    glm::vec3 SwingAxis() const { return swingAxis_; }
    void SetSwingAxis(glm::vec3 local);
    SoftJointLimit LowTwistLimit() const { return lowTwist_; }
    void SetLowTwistLimit(SoftJointLimit limit);
    SoftJointLimit HighTwistLimit() const { return highTwist_; }
    void SetHighTwistLimit(SoftJointLimit limit);
    SoftJointLimit Swing1Limit() const { return swing1_; }
    void SetSwing1Limit(SoftJointLimit limit);
    SoftJointLimit Swing2Limit() const { return swing2_; }
    void SetSwing2Limit(SoftJointLimit limit);

    glm::vec3 SecondaryAxis() const override { return swingAxis_; }
    void Configure(btTypedConstraint& constraint) const override;

  private:
    glm::vec3 swingAxis_{0, 1, 0};
    SoftJointLimit lowTwist_{-20}, highTwist_{70}, swing1_{40}, swing2_{40};
};

}  // namespace engine
