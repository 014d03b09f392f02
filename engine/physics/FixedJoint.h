#pragma once

#include "engine/physics/Joint.h"

namespace engine {

/// Holds the two bodies in their relative pose at connection time. Breakable (BreakForce/BreakTorque).
class FixedJoint : public Joint {
  public:
    const TypeInfo* Type() const override;
    void Configure(btTypedConstraint& constraint) const override;
};

}  // namespace engine
