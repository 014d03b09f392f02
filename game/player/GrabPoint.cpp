/*
 * Finds the anchor nearest to a contact and fastens an anchor's two bodies to an object through
 * their joints. The top body stands for the whole anchor: position, rotation and distance are
 * taken from it.
 */
#include "game/player/GrabPoint.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/RigidBody.h"

namespace game {

glm::vec3 GrabPoint::Position() const {
    // Without a top body the world origin is reported, and CalculateDistance then measures from
    // there.
    return topPoint ? topPoint->GetTransform().Position() : glm::vec3(0);
}
glm::quat GrabPoint::Rotation() const {
    return topPoint ? topPoint->GetTransform().Rotation() : glm::quat(1, 0, 0, 0);
}

float GrabPoint::CalculateDistance(glm::vec3 position) const { return glm::distance(position, Position()); }

GrabPoint* NearestGrabPoint(const std::vector<engine::Ref<GrabPoint>>& list, glm::vec3 hitPosition) {
    GrabPoint* best = nullptr;
    float bestDistance = 0;
    for (auto& gp : list) {
        if (!gp || !gp->Object().ActiveInHierarchy()) continue;
        float d = gp->CalculateDistance(hitPosition);
        // The strict comparison lets the earlier entry of the list win a tie.
        if (!best || d < bestDistance) {
            best = gp.Get();
            bestDistance = d;
        }
    }
    return best;
}

void GrabPoint::ConnectToTarget(engine::RigidBody& target) {
    glm::vec3 ownScale = GetTransform().LocalScale();
    glm::vec3 targetScale = target.GetTransform().LocalScale();
    auto connect = [&](engine::RigidBody* body, engine::FixedJoint* joint) {
        if (!body || !joint) return;
        joint->SetConnectedBody(&target);
        // The centre of mass sits on the target, so pulling the grab point swings the object about it.
        glm::vec3 offset = target.GetTransform().Position() - body->GetTransform().Position();
        body->SetAutomaticCenterOfMass(false);
        // The world offset is divided by both local scales, axis by axis: an offset of 2 with
        // scales 0.5 and 2 stays 2, with scales 1 and 2 it becomes 1. No scale component may be
        // zero.
        body->SetCenterOfMass(offset / (ownScale * targetScale));
    };
    connect(topPoint.Get(), topJoint.Get());
    connect(bottomPoint.Get(), bottomJoint.Get());
}

}  // namespace game
