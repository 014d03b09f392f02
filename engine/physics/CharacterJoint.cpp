/*
 * Stores the swing axis and the twist and swing limits of a ragdoll joint, and writes them to a
 * Bullet six-axis constraint. Limit setters report changed settings, while the swing axis reports
 * changed frames because it orients the joint.
 */
#include "engine/physics/CharacterJoint.h"

#include <glm/gtc/constants.hpp>

#include "engine/physics/internal/WorldImpl.h"

namespace engine {

void CharacterJoint::SetSwingAxis(glm::vec3 local) {
    if (!internal::Finite(local)) return;
    swingAxis_ = local;
    FramesChanged();
}
void CharacterJoint::SetLowTwistLimit(SoftJointLimit l) {
    lowTwist_ = l;
    SettingsChanged();
}
void CharacterJoint::SetHighTwistLimit(SoftJointLimit l) {
    highTwist_ = l;
    SettingsChanged();
}
void CharacterJoint::SetSwing1Limit(SoftJointLimit l) {
    swing1_ = l;
    SettingsChanged();
}
void CharacterJoint::SetSwing2Limit(SoftJointLimit l) {
    swing2_ = l;
    SettingsChanged();
}

void CharacterJoint::Configure(btTypedConstraint& constraint) const {
    auto& c = static_cast<btGeneric6DofSpring2Constraint&>(constraint);
    // Equal lower and upper limits lock an axis, so the anchors cannot drift apart.
    c.setLinearLowerLimit(btVector3(0, 0, 0));
    c.setLinearUpperLimit(btVector3(0, 0, 0));
    // The middle axis of Bullet's XYZ order must stay inside ±90°.
    float s1 = glm::radians(std::clamp(std::abs(swing1_.limit), 0.0f, 89.0f));
    float s2 = glm::radians(std::clamp(std::abs(swing2_.limit), 0.0f, 177.0f));
    // The two twist limits may come in either order; low 70 and high -20 still give the range -20
    // to 70 degrees.
    float lo = glm::radians(std::clamp(std::min(lowTwist_.limit, highTwist_.limit), -177.0f, 177.0f));
    float hi = glm::radians(std::clamp(std::max(lowTwist_.limit, highTwist_.limit), -177.0f, 177.0f));
    c.setAngularLowerLimit(btVector3(lo, -s1, -s2));
    c.setAngularUpperLimit(btVector3(hi, s1, s2));
}

}  // namespace engine
