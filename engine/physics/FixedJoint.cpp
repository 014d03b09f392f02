/*
 * Locks all six axes of the joint by giving each equal lower and upper limits of 0, which leaves
 * no relative movement.
 */
#include "engine/physics/FixedJoint.h"

#include "engine/physics/internal/WorldImpl.h"

namespace engine {

void FixedJoint::Configure(btTypedConstraint& constraint) const {
    auto& c = static_cast<btGeneric6DofSpring2Constraint&>(constraint);
    c.setLinearLowerLimit(btVector3(0, 0, 0));
    c.setLinearUpperLimit(btVector3(0, 0, 0));
    c.setAngularLowerLimit(btVector3(0, 0, 0));
    c.setAngularUpperLimit(btVector3(0, 0, 0));
}

}  // namespace engine
