/*
 * Attaches things on contact in two ways. StickAndRelease joins its body to the touched one by a
 * joint, and Release removes that joint and starts a cool-down that Update counts down and StickTo
 * checks. StickAndFix uses no joint: it moves its object under the enemy's head in the hierarchy.
 */
#include "game/enemies/StickAndRelease.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/RigidBody.h"
#include "game/enemies/Enemy.h"

namespace game {

void StickAndRelease::Update() {
    if (invisibleTimeLeft > 0) invisibleTimeLeft -= engine::Time::DeltaTime();
}

void StickAndRelease::StickTo(const engine::Collision& collision) {
    if (invisibleTimeLeft > 0 || !rigidbodyToStick) return;
    engine::SceneObject& o = rigidbodyToStick->Object();
    auto* joint = o.GetComponent<engine::Joint>();
    // Only a joint that already holds a body blocks a new contact; an existing joint with no
    // connected body is reused below.
    if (joint && joint->IsConnected() && joint->ConnectedBody()) return;
    if (!joint) joint = o.AddComponent<engine::FixedJoint>();
    // The body is brought to rest first, so it does not carry its old motion into the joint.
    rigidbodyToStick->SetVelocity(glm::vec3(0));
    rigidbodyToStick->SetAngularVelocity(glm::vec3(0));
    joint->SetConnectedBody(collision.rigidbody);
}

void StickAndRelease::Release() {
    if (rigidbodyToStick) {
        if (auto* joint = rigidbodyToStick->Object().GetComponent<engine::Joint>()) {
            joint->Disconnect();
            GetScene().Destroy(joint);
        }
    }
    // The cool-down starts even if nothing was attached. With 0.1 s and frames of 0.02 s, sticking
    // is possible again after about five updates.
    invisibleTimeLeft = invisibleTime;
}

void StickAndFix::StickTo(const engine::Collision& collision) {
    if (isStuck || !collision.gameObject) return;
    Enemy* enemy = collision.gameObject->GetComponentInParent<Enemy>();
    if (!enemy) return;
    engine::Transform* headChild = nullptr;
    // The search does not stop at a match, so the last child whose name contains the text is used.
    for (auto& child : enemy->Object().Children())
        if (child->Name().find("mixamorig1_Head") != std::string::npos) headChild = &child->GetTransform();
    if (headChild) GetTransform().SetParent(headChild);
    for (engine::Collider* c : Object().GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(false);
}

}  // namespace game
