/*
 * Turns physics contacts into enemy deaths. The trap callbacks find the enemy above the touching
 * collider through LivingEnemyInParents, credit its kill to the trap and then kill it with an
 * effect placed near the contact. CannonHuman works the other way round: a hand entering its
 * trigger kills one preset enemy, and FixedUpdate pushes that enemy's ragdoll over the following
 * physics steps.
 */
#include "game/levelscripts/triggers/ContactKills.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "game/enemies/Enemy.h"
#include "game/player/Hand.h"

namespace game {

namespace {

// Uses the first contact point, else the touching object's position, else the world origin, so the
// kill effect gets a position even from a collision without contacts.
glm::vec3 ContactPointOf(const engine::Collision& collision) {
    if (collision.contactCount() > 0) return collision.GetContact(0).point;
    return collision.transform ? collision.transform->Position() : glm::vec3(0);
}

void KillOnContact(engine::Component& trap, const engine::Collision& collision, float force) {
    if (Enemy* enemy = LivingEnemyInParents(collision.gameObject)) {
        enemy->CreditKill(KillCause::Trap, &trap);
        enemy->KillWithEffect(Enemy::KillType::Power, ContactPointOf(collision), glm::vec3(0), force);
    }
}

}  // namespace

Enemy* LivingEnemyInParents(engine::SceneObject* object) {
    if (!object) return nullptr;
    Enemy* enemy = object->GetComponentInParent<Enemy>();
    // Once `killed` is set, contacts from the enemy's other colliders yield null here, so they
    // neither credit nor kill it again.
    if (!enemy || enemy->killed || !enemy->Initialized()) return nullptr;
    return enemy;
}

void qe_11::OnCollisionEnter(const engine::Collision& collision) { KillOnContact(*this, collision, kForce); }

void qe_7_hand::OnTriggerEnter(engine::Collider& other) {
    Enemy* enemy = LivingEnemyInParents(&other.Object());
    if (!enemy) return;
    // A trigger reports no contact points, so the spot on the entering collider nearest the trap's
    // origin stands in for one.
    glm::vec3 at = other.ClosestPoint(GetTransform().Position());
    enemy->CreditKill(KillCause::Trap, this);
    enemy->KillWithEffect(Enemy::KillType::Punch, at, glm::vec3(0), kForce);
}

void LumoKillGimmick::OnCollisionEnter(const engine::Collision& collision) {
    if (checkFlag_) KillOnContact(*this, collision, kForce);
}

void CannonHuman::OnTriggerEnter(engine::Collider& other) {
    // Later hand colliders stop at `fired_`, so they cannot restart the countdown.
    if (fired_ || !other.Object().GetComponentInParent<Hand>()) return;
    fired_ = true;
    engine::Log::Info("CannonHuman: fire " + (enemy ? enemy->Object().Name() : std::string("(no enemy)")));
    if (enemy) enemy->CreditKill(KillCause::Script, this);
    if (enemy) enemy->Kill(Enemy::KillType::Punch, glm::vec3(0), glm::vec3(0), kKillForce);
    if (explosion) explosion->SetActive(true);
    stepsLeft_ = kPushSteps;
}

void CannonHuman::FixedUpdate() {
    if (stepsLeft_ <= 0) return;
    // Counts down even without an enemy. With `force` 10 and a unit `forward`, five steps add 50
    // m/s in total to each body, whatever its mass.
    --stepsLeft_;
    if (!enemy) return;
    for (auto& rb : enemy->GetRagdollRigidbodies())
        if (rb) rb->AddForce(forward * force, engine::ForceMode::VelocityChange);
}

void RegisterContactKillsTypes() {
    using engine::TypeBuilder;
    TypeBuilder<qe_11>("qe_11");
    TypeBuilder<qe_7_hand>("qe_7_hand");
    TypeBuilder<LumoKillGimmick>("LumoKillGimmick")
        .Method("SetActiveCheckFlag", &LumoKillGimmick::SetActiveCheckFlag);
    TypeBuilder<CannonHuman>("CannonHuman")
        .Field("enemy", &CannonHuman::enemy)
        .Field("explosion", &CannonHuman::explosion)
        .Field("forward", &CannonHuman::forward)
        .Field("force", &CannonHuman::force);
}

}  // namespace game
