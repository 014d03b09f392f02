/*
 * Stores six motion modes with their limits and translates them into the limits of a Bullet
 * six-axis constraint. Indices 0 to 2 are linear and 3 to 5 angular, in the order Bullet's
 * setLimit uses. Setters store the value and report the change; the constraint itself is written
 * in Configure.
 */
#include "engine/physics/ConfigurableJoint.h"

#include "engine/physics/internal/WorldImpl.h"

namespace engine {

void ConfigurableJoint::SetMotion(int index, ConfigurableJointMotion motion) {
    if (index < 0 || index > 5) return;
    motion_[index] = motion;
    SettingsChanged();
}
void ConfigurableJoint::SetAllMotions(ConfigurableJointMotion motion) {
    // Assigns the array directly so that six changes raise one notification.
    for (auto& m : motion_) m = motion;
    SettingsChanged();
}
void ConfigurableJoint::SetSecondaryAxis(glm::vec3 local) {
    // A non-finite axis is ignored and the previous one kept, since the joint frame is built from
    // it.
    if (!internal::Finite(local)) return;
    secondaryAxis_ = local;
    FramesChanged();
}
void ConfigurableJoint::SetLinearLimit(SoftJointLimit l) {
    linearLimit_ = l;
    SettingsChanged();
}
void ConfigurableJoint::SetLowAngularXLimit(SoftJointLimit l) {
    lowAngularX_ = l;
    SettingsChanged();
}
void ConfigurableJoint::SetHighAngularXLimit(SoftJointLimit l) {
    highAngularX_ = l;
    SettingsChanged();
}
void ConfigurableJoint::SetAngularYLimit(SoftJointLimit l) {
    angularY_ = l;
    SettingsChanged();
}
void ConfigurableJoint::SetAngularZLimit(SoftJointLimit l) {
    angularZ_ = l;
    SettingsChanged();
}

void ConfigurableJoint::Configure(btTypedConstraint& constraint) const {
    auto& c = static_cast<btGeneric6DofSpring2Constraint&>(constraint);
    // Bullet reads lower > upper as free and lower == upper as locked.
    auto range = [](ConfigurableJointMotion m, float lo, float hi, float& outLo, float& outHi) {
        // A Limited motion whose limit is 0, the default, gets equal bounds and so behaves as
        // Locked.
        if (m == ConfigurableJointMotion::Locked)
            outLo = outHi = 0;
        else if (m == ConfigurableJointMotion::Free)
            outLo = 1, outHi = -1;
        else
            outLo = lo, outHi = hi;
    };
    float l = std::abs(linearLimit_.limit);
    for (int i = 0; i < 3; ++i) {
        float lo, hi;
        range(motion_[i], -l, l, lo, hi);
        c.setLimit(i, lo, hi);
    }
    // Sorting matters: reversed bounds, such as low 30 and high -10, would otherwise read as free.
    float xlo = glm::radians(std::min(lowAngularX_.limit, highAngularX_.limit));
    float xhi = glm::radians(std::max(lowAngularX_.limit, highAngularX_.limit));
    // The sign is dropped and the size capped, so a Y limit of -120 becomes 89 degrees either way.
    float y = glm::radians(std::min(std::abs(angularY_.limit), 89.0f));
    float z = glm::radians(std::min(std::abs(angularZ_.limit), 177.0f));
    float lo, hi;
    range(motion_[3], xlo, xhi, lo, hi);
    c.setLimit(3, lo, hi);
    range(motion_[4], -y, y, lo, hi);
    // A free middle axis would cross Bullet's ±90° singularity; keep it just inside.
    if (motion_[4] == ConfigurableJointMotion::Free) lo = -glm::radians(89.0f), hi = glm::radians(89.0f);
    c.setLimit(4, lo, hi);
    range(motion_[5], -z, z, lo, hi);
    c.setLimit(5, lo, hi);
}

}  // namespace engine
