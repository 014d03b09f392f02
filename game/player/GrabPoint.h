#pragma once
// GrabPoint: the two-body anchor the hand's grabber joints hold. Its top and bottom bodies are fixed
// to the grabbed object by their joints.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RigidBody;
class FixedJoint;
}  // namespace engine

namespace game {

class GrabPoint : public engine::Typed<GrabPoint, engine::Component> {
  public:
    engine::Ref<engine::RigidBody> topPoint;
    engine::Ref<engine::FixedJoint> topJoint;
    engine::Ref<engine::RigidBody> bottomPoint;
    engine::Ref<engine::FixedJoint> bottomJoint;
    engine::Ref<engine::RigidBody> fixerPoint;

    engine::RigidBody* TopPoint() const { return topPoint.Get(); }
    engine::RigidBody* BottomPoint() const { return bottomPoint.Get(); }
    engine::RigidBody* FixerPoint() const { return fixerPoint.Get(); }
    /// World position and rotation of the top body.
    glm::vec3 Position() const;
    glm::quat Rotation() const;

    /// Distance from `position` to the top body, world units.
    float CalculateDistance(glm::vec3 position) const;
    /// Fastens both bodies to `target` through their joints and centres their mass on it.
    void ConnectToTarget(engine::RigidBody& target);
};

/// The active grab point of `list` closest to `hitPosition`; null when none is active.
GrabPoint* NearestGrabPoint(const std::vector<engine::Ref<GrabPoint>>& list, glm::vec3 hitPosition);

}  // namespace game
