/*
 * At start, hands the solver iteration counts to the rigid body on this object and shifts its
 * centre of mass; without a body it does nothing.
 */
#include "game/enemies/RigidbodySettings.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/RigidBody.h"

namespace game {

void RigidbodySettings::Start() {
    auto* body = GetComponent<engine::RigidBody>();
    if (!body) return;
    body->SetSolverIterations(solverIterations);
    body->SetSolverVelocityIterations(solverVelocityIterations);
    body->SetCenterOfMass(body->CenterOfMass() + com);
}

}  // namespace game
