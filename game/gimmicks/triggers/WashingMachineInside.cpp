/*
 * Pushes each body in the field's set along its SwirlDirection, scaled by power, reading the
 * centre afresh on every call.
 */
#include "game/gimmicks/triggers/WashingMachineInside.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"

namespace game {

void WashingMachineInside::Implementation() {
    glm::vec3 centre = GetTransform().Position();
    for (auto& rb : influencedRigidbodySet)
        if (rb) rb->AddForce(SwirlDirection(centre, rb->Position()) * power, engine::ForceMode::Force);
}

}  // namespace game
