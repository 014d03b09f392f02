/*
 * Keeps a list of the bodies touching the belt, filled and emptied by collision events, and pushes
 * the slow ones each physics step. Switching the belt off stops the pushing but not the tracking,
 * so bodies already on it move again when it is switched back on.
 */
#include "game/levelscripts/motion/Conveyor.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Reflection.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "game/core/LevelReport.h"

namespace game {

glm::vec3 Conveyor::DriveVector(Direction d) {
    switch (d) {
        case Direction::Up:
            return {0, 1, 0};
        case Direction::Down:
            return {0, -1, 0};
        case Direction::Left:
            return {-1, 0, 0};
        case Direction::Right:
            return {1, 0, 0};
        case Direction::Forward:
            return {0, 0, 1};
        case Direction::Backward:
            return {0, 0, -1};
    }
    return {0, 0, 1};
}

void Conveyor::FixedUpdate() {
    // Drops bodies destroyed while on the belt before the loop below dereferences them; this also
    // runs while the belt is off.
    std::erase_if(bodies_, [](const engine::Ref<engine::RigidBody>& b) { return !b; });
    if (!IsOn) return;
    glm::vec3 drive = DriveVector(direction);
    // Only the size of the speed counts; the direction alone decides which way bodies go.
    float target = std::abs(TargetDriveSpeed);
    for (auto& body : bodies_) {
        if (body->IsKinematic()) continue;
        // Compares speed along the belt only. On a Backward belt a velocity of (0, 0, -2) gives 2,
        // below 3, so it is pushed; a body already faster is not braked.
        if (glm::dot(body->Velocity(), drive) < target) {
            body->AddForce(drive * forcePower, engine::ForceMode::Acceleration);
            LevelRecord::Current().Act(*this, Acted::Event);
        }
    }
}

void Conveyor::OnCollisionEnter(const engine::Collision& collision) {
    engine::RigidBody* body = collision.rigidbody;
    if (!body) return;
    // A body listed twice would be pushed twice per step.
    if (std::find(bodies_.begin(), bodies_.end(), body) == bodies_.end()) bodies_.emplace_back(body);
}

void Conveyor::OnCollisionExit(const engine::Collision& collision) {
    engine::RigidBody* body = collision.rigidbody;
    if (!body) return;
    std::erase_if(bodies_, [body](const engine::Ref<engine::RigidBody>& b) { return b == body; });
}

void RegisterConveyorTypes() {
    using engine::TypeBuilder;
    TypeBuilder<Conveyor>("Conveyor")
        .Field("IsOn", &Conveyor::IsOn)
        .Field("TargetDriveSpeed", &Conveyor::TargetDriveSpeed)
        .Field("forcePower", &Conveyor::forcePower)
        .Field("direction", &Conveyor::direction)
        .Method("TurnOn", &Conveyor::TurnOn)
        .Method("TurnOff", &Conveyor::TurnOff);
}

}  // namespace game
