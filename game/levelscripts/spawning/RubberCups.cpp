/*
 * Takes a cup from the fist to the place where it sticks. The manager creates the cup under itself
 * and moves itself to the hand in LateUpdate(), so the cup's own physics callbacks report what the
 * fist hits. A touch either sticks the cup at once or, for an enemy, leaves the choice of part to
 * the cup's LateUpdate(). StickTo() then reports back, which clears heldCup and lets the next grab
 * bring another cup.
 */
#include "game/levelscripts/spawning/RubberCups.h"

#include <limits>

#include "engine/assets/Reflection.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "game/enemies/Enemy.h"
#include "game/player/Hand.h"
#include "game/player/Player.h"

namespace game {

void qe_6_RubberCup::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.collider) Touch(*collision.collider);
}

void qe_6_RubberCup::OnTriggerEnter(engine::Collider& other) { Touch(other); }

void qe_6_RubberCup::Touch(engine::Collider& other) {
    // The first accepted touch decides: later contacts, even in the same step, cannot move the cup
    // to another target.
    if (stuck_ || pendingEnemy_) return;
    engine::SceneObject& o = other.Object();
    // The cup rides on the player's own hand and would otherwise stick to it at once.
    if (o.Name() == "Ground" || o.GetComponentInParent<Player>()) return;
    if (qe_6_RubberCup* cup = o.GetComponentInParent<qe_6_RubberCup>(); cup) return;
    if (Enemy* enemy = o.GetComponentInParent<Enemy>()) {
        // Its ragdoll moves in this step's reports; pick the part once the frame has settled.
        pendingEnemy_ = enemy;
        return;
    }
    StickTo(o.GetTransform());
}

void qe_6_RubberCup::LateUpdate() {
    // If the enemy is gone by now the Ref tests false, and Touch() can accept a new target.
    if (stuck_ || !pendingEnemy_) return;
    Enemy* enemy = pendingEnemy_.Get();
    engine::Transform* nearest = nullptr;
    // Starting at the largest float lets the first set body win. With no set body nearest stays
    // null and the enemy's root is used.
    float best = std::numeric_limits<float>::max();
    glm::vec3 here = GetTransform().Position();
    for (auto& body : enemy->ragdollRigidbodies) {
        if (!body) continue;
        float d = glm::distance(here, body->GetTransform().Position());
        if (d < best) {
            best = d;
            nearest = &body->GetTransform();
        }
    }
    StickTo(nearest ? *nearest : enemy->GetTransform());
}

void qe_6_RubberCup::StickTo(engine::Transform& target) {
    stuck_ = true;
    pendingEnemy_ = nullptr;
    // The parent changes from the manager to the touched object, so the cup no longer follows the
    // fist.
    GetTransform().SetParent(&target, true);
    // Riding along now: its own collider and body would only push what it sits on.
    for (auto* c : Object().GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(false);
    if (auto* body = GetComponent<engine::RigidBody>()) body->SetEnabled(false);
    if (audioSource) {
        audioSource->pitch = engine::Random::Range(0.9f, 1.1f);
        audioSource->Play();
    }
    if (jiggleBone) jiggleBone->SetEnabled(true);
    if (manager) manager->OnCupReleased(*this);
}

void qe_6_RubberCupManager::Start() {
    player_ = GetComponentInParent<Player>();
    if (!player_) {
        engine::Log::Error("qe_6_RubberCupManager on '" + Object().Path() + "' needs a Player above it");
        SetEnabled(false);
        return;
    }
    Subscribe();
    SpawnCup();
}

void qe_6_RubberCupManager::Subscribe() {
    Hand* hand = player_ ? player_->hand.Get() : nullptr;
    // Called every LateUpdate(), so an unchanged hand must leave early; otherwise the handler
    // would be removed and added again each frame.
    if (hand == hand_.Get()) return;
    // The id belongs to the old hand's event, so it is used before hand_ and subscription_ are
    // overwritten.
    if (hand_) hand_->onGrab.Remove(subscription_);
    hand_ = hand;
    if (!hand) return;
    engine::Ref<qe_6_RubberCupManager> self(this);
    subscription_ = hand->onGrab.Add([self] {
        if (!self) return;
        engine::Log::Info("RubberCupManager: grab, cup held " + std::string(self->heldCup ? "yes" : "no"));
        // A grab with a cup still on the fist spawns nothing.
        if (!self->heldCup) self->SpawnCup();
    });
}

void qe_6_RubberCupManager::LateUpdate() {
    Subscribe();
    // Ride the fist: the cup under this object touches what the punch touches.
    if (hand_) {
        // The rotation comes from the rigidbody when there is one, else from the hand. The
        // position is the collider's centre in world space, with this transform as the fallback.
        engine::Transform& body = hand_->rigidbody ? hand_->rigidbody->GetTransform() : hand_->GetTransform();
        glm::vec3 at = hand_->collider
                           ? hand_->collider->GetTransform().TransformPoint(hand_->collider->Center())
                           : body.Position();
        GetTransform().SetPositionAndRotation(at, body.Rotation());
    }
}

void qe_6_RubberCupManager::OnDestroy() {
    // The hand may outlast this object, so the handler must not stay in its event.
    if (hand_) hand_->onGrab.Remove(subscription_);
}

void qe_6_RubberCupManager::SpawnCup() {
    if (!cupTemplate) return;
    engine::SceneObject* instance = engine::Templates::Instantiate(*cupTemplate, &GetTransform());
    if (!instance) {
        engine::Log::Error("qe_6_RubberCupManager: the cup template failed (" +
                           engine::Templates::LastError() + ")");
        return;
    }
    instance->GetTransform().SetLocalPosition(glm::vec3(0));
    instance->GetTransform().SetLocalScale(glm::vec3(1));
    auto* cup = instance->GetComponent<qe_6_RubberCup>();
    // A template without the script still works, but its cup has no sound or wobble, as those
    // references stay unset.
    if (!cup) cup = instance->AddComponent<qe_6_RubberCup>();
    cup->manager = this;
    heldCup = cup;
    ++spawnCount_;
    engine::Log::Info("RubberCupManager: cup " + std::to_string(spawnCount_) + " on the fist");
}

void qe_6_RubberCupManager::OnCupReleased(qe_6_RubberCup& cup) {
    // The comparison keeps a cup that is no longer the held one from clearing the place of a newer
    // one.
    if (heldCup.Get() == &cup) heldCup = nullptr;
}

void RegisterRubberCupsTypes() {
    using engine::TypeBuilder;
    TypeBuilder<qe_6_RubberCup>("qe_6_RubberCup")
        .Field("audioSource", &qe_6_RubberCup::audioSource)
        .Field("jiggleBone", &qe_6_RubberCup::jiggleBone);
    TypeBuilder<qe_6_RubberCupManager>("qe_6_RubberCupManager")
        .Field("cupTemplate", &qe_6_RubberCupManager::cupTemplate);
}

}  // namespace game
