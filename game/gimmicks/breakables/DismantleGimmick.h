#pragma once
// DismantleGimmick: releases a compound prop into loose parts on command (Dismantle): a new parent,
// bodies stopped and unfrozen, joints destroyed, components, objects and colliders removed or switched
// off. It acts once: the component removes itself.

#include <glm/glm.hpp>
#include <vector>

#include "engine/assets/FieldTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class Collider;
class Joint;
class RigidBody;
}  // namespace engine

namespace game {

class DismantleGimmick : public engine::Typed<DismantleGimmick, engine::Component> {
  public:
    /// Steps, combinable with |.
    enum DismantleType : int {
        // Each step has a bit of its own, so 5 means ChangeParent and DestroyJoint. None has no
        // bit to test: Has(None) is false for every mask.
        None = 0,
        ChangeParent = 1,
        AdjustRigidbody = 2,
        DestroyJoint = 4,
        RemoveComponent = 8,
        RemoveSceneObject = 16,
        RemoveCollider = 32,
    };
    // These are bits too: 3 asks for both KillVelocity and AdjustConstraints.
    enum RigidbodyAdjustmentType : int { NoAdjustment = 0, KillVelocity = 1, AdjustConstraints = 2 };
    // Unlike the two enums above, this is an either/or choice, so it is a scoped enum that cannot
    // be combined by accident.
    enum class RemoveType { Destroy = 0, Disable = 1 };

    // One treatment shared by a group of bodies. Bodies that need different freeze flags go into
    // separate entries of rigidBodyAdjustmentList.
    struct RigidbodyAdjustment {
        int adjustmentType = NoAdjustment;
        std::vector<engine::Ref<engine::RigidBody>> rigidbodyList;
        bool freezePosX = false, freezePosY = false, freezePosZ = false;
        bool freezeRotX = false, freezeRotY = false, freezeRotZ = false;
        /// The freeze flags that are set, as a constraint set.
        engine::RigidbodyConstraints GetConstraint() const;
    };
    template <class T>
    struct RemovalData {
        RemoveType removeType = RemoveType::Destroy;
        std::vector<engine::Ref<T>> removeTargetList;
    };
    using ComponentRemoval = RemovalData<engine::Component>;
    using SceneObjectRemoval = RemovalData<engine::SceneObject>;
    using ColliderRemoval = RemovalData<engine::Collider>;

    // Kept as int because a combination such as 5 is not a named DismantleType value. The default
    // selects no step.
    int dismantleType = None;
    engine::Ref<engine::SceneObject> newParent;
    std::vector<RigidbodyAdjustment> rigidBodyAdjustmentList;
    std::vector<engine::Ref<engine::Joint>> jointList;
    std::vector<ComponentRemoval> componentRemovalList;
    std::vector<SceneObjectRemoval> sceneObjectRemovalList;
    std::vector<ColliderRemoval> colliderRemovalList;
    engine::Ref<engine::RigidBody> rigidbody;
    engine::Ref<engine::Joint> joint;
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::SceneObject> targetSceneObject;
    bool isKillVelocity = false, isKillCollider = false, isKillSceneObject = false;

    /// Runs the enabled steps in order, then removes this component.
    void Dismantle();

  private:
    bool Has(DismantleType t) const { return (dismantleType & t) != 0; }
    bool done_ = false;
};

}  // namespace game

// These strings are the spellings accepted for removeType. The specialisation has to be declared
// before anything instantiates the generic template for RemoveType, so keep it above the codecs.
template <>
struct engine::EnumNames<game::DismantleGimmick::RemoveType> {
    static constexpr std::array<std::pair<game::DismantleGimmick::RemoveType, const char*>, 2> values{{
        {game::DismantleGimmick::RemoveType::Destroy, "Destroy"},
        {game::DismantleGimmick::RemoveType::Disable, "Disable"},
    }};
};
