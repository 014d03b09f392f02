#pragma once

#include "engine/physics/Joint.h"

namespace engine {

/// Holds the two bodies in their relative pose at connection time. Breakable (BreakForce/BreakTorque).
class FixedJoint : public engine::Typed<FixedJoint, Joint> {
  public:
    void Configure(btTypedConstraint& constraint) const override;
};

}  // namespace engine
