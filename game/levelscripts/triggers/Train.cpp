/*
 * Moves the train through a one-way sequence kept in two flags. Either contact callback leads to
 * Depart, which sets driving_; FixedUpdate then drives the body until the end trigger leads to
 * Arrive, which sets arrived_ for good. The lists enemies and joints run in parallel by index, and
 * a null joint marks a passenger that has already left.
 */
#include "game/levelscripts/triggers/Train.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "game/enemies/Enemy.h"
#include "game/player/Hand.h"

namespace game {

void qe_4_Train::OnHandContact(const engine::Collision&) { Depart(); }

void qe_4_Train::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject && collision.gameObject->GetComponentInParent<Hand>()) Depart();
}

void qe_4_Train::Depart() {
    // Repeated contacts change nothing while driving, and after arrival a touch cannot start the
    // train again.
    if (!arrived_) driving_ = true;
}

void qe_4_Train::FixedUpdate() {
    // A passenger the hand takes leaves too: held by both, it would be torn between hand and train.
    for (size_t i = 0; i < enemies.size() && i < joints.size(); ++i)
        if (enemies[i] && (enemies[i]->killed || enemies[i]->isGrabbed())) BreakJoint(i);
    if (!driving_) return;
    // Written anew in each physics step, so drag or a collision cannot slow the train for long.
    if (auto* body = GetComponent<engine::RigidBody>()) body->SetVelocity(kDriveVelocity);
}

void qe_4_Train::OnTriggerEnter(engine::Collider& other) {
    if (!driving_ || other.Object().Name() != "EndTrigger") return;
    Arrive();
}

void qe_4_Train::Arrive() {
    driving_ = false;
    arrived_ = true;
    for (size_t i = 0; i < enemies.size(); ++i) {
        auto& enemy = enemies[i];
        // An enemy without an entry in joints counts as aboard. With three enemies and the joints
        // {null, J}, enemy 0 is spared and enemies 1 and 2 are killed.
        bool aboard = i >= joints.size() || joints[i];
        if (!enemy || enemy->killed || !aboard) continue;
        enemy->CreditKill(KillCause::Script, this);
        enemy->Kill(Enemy::KillType::Punch, glm::vec3(0), glm::vec3(0), kKillForce);
        for (auto& rb : enemy->GetRagdollRigidbodies())
            if (rb) rb->SetVelocity(kFlingVelocity);
    }
    // Must follow the loop above, which reads the joints to tell who is still aboard.
    for (size_t i = 0; i < joints.size(); ++i) BreakJoint(i);
    if (auto* body = GetComponent<engine::RigidBody>()) {
        body->SetVelocity(glm::vec3(0));
        body->SetAngularVelocity(glm::vec3(0));
    }
}

// The caller keeps i below joints.size(); a joint already broken is skipped, so repeated calls do
// no harm.
void qe_4_Train::BreakJoint(size_t i) {
    if (!joints[i]) return;
    joints[i]->Disconnect();
    engine::Destroy(joints[i].Get());
    joints[i] = nullptr;
}

void RegisterTrainTypes() {
    using engine::TypeBuilder;
    TypeBuilder<qe_4_Train>("qe_4_Train")
        .Field("enemies", &qe_4_Train::enemies)
        .Field("joints", &qe_4_Train::joints);
}

}  // namespace game
