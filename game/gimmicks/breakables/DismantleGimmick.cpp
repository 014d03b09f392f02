/*
 * Carries out the dismantling steps selected by the bits of dismantleType, in a fixed order:
 * parent, bodies, joints, components, objects, colliders. Most steps handle a list whose entries
 * carry their own settings and then a single reference governed by an isKill flag or by none.
 * Empty references are skipped throughout, so partly filled lists are fine.
 */
#include "game/gimmicks/breakables/DismantleGimmick.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"

namespace game {

using engine::RigidbodyConstraints;

// Starts from None and adds one bit per set flag, so freezePosY with freezeRotX gives
// FreezePositionY | FreezeRotationX. With no flag set the result is None, which frees the body
// entirely when applied.
RigidbodyConstraints DismantleGimmick::RigidbodyAdjustment::GetConstraint() const {
    RigidbodyConstraints c = RigidbodyConstraints::None;
    if (freezePosX) c = c | RigidbodyConstraints::FreezePositionX;
    if (freezePosY) c = c | RigidbodyConstraints::FreezePositionY;
    if (freezePosZ) c = c | RigidbodyConstraints::FreezePositionZ;
    if (freezeRotX) c = c | RigidbodyConstraints::FreezeRotationX;
    if (freezeRotY) c = c | RigidbodyConstraints::FreezeRotationY;
    if (freezeRotZ) c = c | RigidbodyConstraints::FreezeRotationZ;
    return c;
}

namespace {

void StopBody(engine::RigidBody& rb) {
    rb.SetVelocity(glm::vec3(0));
    rb.SetAngularVelocity(glm::vec3(0));
}

// Destroys or switches off the targets of one entry. The caller supplies `switchOff` because scene
// objects use SetActive while components and colliders use SetEnabled.
template <class T, class Off>
void Remove(const DismantleGimmick::RemovalData<T>& entry, Off switchOff) {
    for (auto& target : entry.removeTargetList) {
        if (!target) continue;
        if (entry.removeType == DismantleGimmick::RemoveType::Destroy)
            engine::Destroy(target.Get());
        else
            switchOff(*target);
    }
}

}  // namespace

// done_ is set before any step runs, so a repeated call, even one made from within a step, returns
// at once.
void DismantleGimmick::Dismantle() {
    if (done_) return;
    done_ = true;
    if (Has(ChangeParent) && newParent) GetTransform().SetParent(&newParent->GetTransform());
    if (Has(AdjustRigidbody)) {
        for (auto& adjustment : rigidBodyAdjustmentList)
            for (auto& rb : adjustment.rigidbodyList) {
                if (!rb) continue;
                // The two bits are tested separately: an adjustmentType of 3 stops the body and
                // also replaces its constraints.
                if (adjustment.adjustmentType & KillVelocity) StopBody(*rb);
                if (adjustment.adjustmentType & AdjustConstraints)
                    rb->SetConstraints(adjustment.GetConstraint());
            }
        if (rigidbody && isKillVelocity) StopBody(*rigidbody);
    }
    if (Has(DestroyJoint)) {
        for (auto& j : jointList)
            if (j) engine::Destroy(j.Get());
        jointList.clear();
        if (joint) engine::Destroy(joint.Get());
        joint.Reset();
    }
    if (Has(RemoveComponent))
        for (auto& entry : componentRemovalList)
            Remove(entry, [](engine::Component& c) { c.SetEnabled(false); });
    if (Has(RemoveSceneObject)) {
        for (auto& entry : sceneObjectRemovalList)
            Remove(entry, [](engine::SceneObject& o) { o.SetActive(false); });
        if (targetSceneObject) {
            if (isKillSceneObject)
                engine::Destroy(targetSceneObject.Get());
            else
                targetSceneObject->SetActive(false);
        }
    }
    if (Has(RemoveCollider)) {
        for (auto& entry : colliderRemovalList)
            Remove(entry, [](engine::Collider& c) { c.SetEnabled(false); });
        if (collider) {
            if (isKillCollider)
                engine::Destroy(collider.Get());
            else
                collider->SetEnabled(false);
        }
    }
    // Removes only this component; its object stays unless a step above removed it.
    engine::Destroy(this);
}

}  // namespace game
