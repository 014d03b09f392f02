#pragma once

#include "engine/physics/Joint.h"

namespace engine {

enum class ConfigurableJointMotion { Locked, Limited, Free };

/// Six motions (three linear along the joint frame's axes, three angular about them), each locked,
/// limited or free. The frame's X is Axis(), Y is SecondaryAxis().
class ConfigurableJoint : public engine::Typed<ConfigurableJoint, Joint> {
  public:
    ConfigurableJointMotion XMotion() const { return motion_[0]; }
    ConfigurableJointMotion YMotion() const { return motion_[1]; }
    ConfigurableJointMotion ZMotion() const { return motion_[2]; }
    ConfigurableJointMotion AngularXMotion() const { return motion_[3]; }
    ConfigurableJointMotion AngularYMotion() const { return motion_[4]; }
    ConfigurableJointMotion AngularZMotion() const { return motion_[5]; }
    void SetXMotion(ConfigurableJointMotion m) { SetMotion(0, m); }
    void SetYMotion(ConfigurableJointMotion m) { SetMotion(1, m); }
    void SetZMotion(ConfigurableJointMotion m) { SetMotion(2, m); }
    void SetAngularXMotion(ConfigurableJointMotion m) { SetMotion(3, m); }
    void SetAngularYMotion(ConfigurableJointMotion m) { SetMotion(4, m); }
    void SetAngularZMotion(ConfigurableJointMotion m) { SetMotion(5, m); }
    /// Motion `index`: 0..2 linear X, Y, Z; 3..5 angular X, Y, Z.
    void SetMotion(int index, ConfigurableJointMotion motion);
    /// All six at once (e.g. Locked to weld).
    void SetAllMotions(ConfigurableJointMotion motion);

    void SetSecondaryAxis(glm::vec3 local);
    glm::vec3 SecondaryAxis() const override { return secondaryAxis_; }
    /// Limited linear motions stay within ± this distance, metres.
    SoftJointLimit LinearLimit() const { return linearLimit_; }
    void SetLinearLimit(SoftJointLimit limit);
    SoftJointLimit LowAngularXLimit() const { return lowAngularX_; }
    void SetLowAngularXLimit(SoftJointLimit limit);
    SoftJointLimit HighAngularXLimit() const { return highAngularX_; }
    void SetHighAngularXLimit(SoftJointLimit limit);
    /// Degrees either way, up to 89 for Y.
    SoftJointLimit AngularYLimit() const { return angularY_; }
    void SetAngularYLimit(SoftJointLimit limit);
    SoftJointLimit AngularZLimit() const { return angularZ_; }
    void SetAngularZLimit(SoftJointLimit limit);

    void Configure(btTypedConstraint& constraint) const override;

  private:
    ConfigurableJointMotion motion_[6] = {ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                          ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                          ConfigurableJointMotion::Free, ConfigurableJointMotion::Free};
    glm::vec3 secondaryAxis_{0, 1, 0};
    SoftJointLimit linearLimit_{0}, lowAngularX_{0}, highAngularX_{0}, angularY_{0}, angularZ_{0};
};

}  // namespace engine
