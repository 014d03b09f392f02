/*
 * Turns trigger entries, collisions, timers and explicit calls into a kill on an Enemy, and lets
 * small watchers poll its `killed` flag to react to the death. That flag is the main link between
 * the scripts: killers such as HotAirBalloon test it to leave the dead alone, while Death, Charge
 * and DeadWithSpark wait for it. A killing script calls CreditKill before the kill itself, so the
 * cause is handed over before any reaction to the death can run. Where a reaction must run once, a
 * private bool in the component is set before the work starts.
 */
#include "game/levelscripts/enemies/EnemyKills.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/EnemyParent.h"
#include "game/gimmicks/explosions/Explosive.h"
#include "game/player/ThrowableObject.h"

namespace game {

using engine::TypeOf;

// --- KillOnTrigger ---------------------------------------------------------------------------------

void KillOnTrigger::Update() {
    // The count may end slightly below zero and then rests there, which is why the tests compare
    // with `> 0` and not with zero itself.
    if (coolDown_ > 0) coolDown_ -= engine::Time::DeltaTime();
}

// The enemy is searched for upwards from the collider that entered, so a limb counts as well as
// the body. `hit` is the point of that collider nearest to the trap's own position, and both kinds
// of hit use it.
void KillOnTrigger::OnTriggerEnter(engine::Collider& other) {
    Enemy* enemy = other.GetComponentInParent<Enemy>();
    if (!enemy) return;
    glm::vec3 hit = other.ClosestPoint(GetTransform().Position());
    if (!enemy->killed) {
        _beforeKill.Invoke();
        enemy->CreditKill(KillCause::Trap, this);
        enemy->KillWithEffect(_killType, hit, _forceDir, _force);
        // The enemy's other parts enter in the same step: they count as hits on a dead enemy.
        coolDown_ = _hitCoolDown;
        return;
    }
    // The cooldown belongs to the trap, not to the enemy: with 0.2 s, a hit on one corpse at 1.0 s
    // also blocks a hit on another at 1.1 s, but not one at 1.3 s. Living enemies never reach this
    // test, so they are killed whatever time is left. A repeat hit neither invokes `_beforeKill`
    // nor credits a kill.
    if (!_includeKilled || coolDown_ > 0) return;
    enemy->KillWithEffect(_killType, hit, _forceDir, _force);
    coolDown_ = _hitCoolDown;
}

// --- KillObject ------------------------------------------------------------------------------------

void KillObject::OnCollisionEnter(const engine::Collision& collision) {
    // Unlike KillOnTrigger, only the touched object itself is examined: it must be on the
    // EnemyCollider layer and carry the Enemy component, with no search through its parents.
    engine::SceneObject* other = collision.gameObject;
    if (!other || other->Layer() != engine::LayerMask::NameToLayer("EnemyCollider")) return;
    Enemy* enemy = other->GetComponent<Enemy>();
    if (!enemy) return;
    // A collision may arrive without contacts, and GetContact(0) would then have nothing to
    // return, so the object's position stands in.
    glm::vec3 p =
        collision.contactCount() > 0 ? collision.GetContact(0).point : other->GetTransform().Position();
    enemy->CreditKill(KillCause::Trap, this);
    // The impact speed becomes the force: a relative velocity of (3, 0, 4) gives 5.
    enemy->Kill(Enemy::KillType::Power, p, kKillDirection, glm::length(collision.relativeVelocity));
    onKill.Invoke();
}

// --- CarTrunkRoom ----------------------------------------------------------------------------------

void CarTrunkRoom::Update() {
    // The push and the trunk check are independent: without a `carCollider` or a body only the
    // push is skipped, and the trunk still works.
    engine::RigidBody* body = rigidbody ? rigidbody.Get() : GetComponent<engine::RigidBody>();
    if (carCollider && body) {
        glm::vec3 centre = carCollider->GetBounds().Center();
        bool carried = false;
        // The car's own collider and those under this transform are left out, otherwise the car
        // could count as its own load and drive off by itself.
        for (engine::Collider* c :
             engine::Physics::OverlapSphere(centre, radius, static_cast<uint32_t>(targetMask)))
            if (c && c != carCollider.Get() && !c->GetTransform().IsChildOf(GetTransform())) carried = true;
        // Applied once per frame however many colliders were found. The length of `direction`
        // scales the force too: a unit direction at speed 1000 and a frame of 0.02 s gives 20.
        if (carried) body->AddForce(direction * speed * engine::Time::DeltaTime());
    }
    if (!attackedCollider) return;
    glm::vec3 trunk = attackedCollider->GetBounds().Center();
    // This search has no layer mask, so enemies are picked out by component. One enemy can show up
    // through several colliders; testing `killed` inside the loop keeps it from being credited
    // again once it is dead.
    for (engine::Collider* c : engine::Physics::OverlapSphere(trunk, radius)) {
        Enemy* enemy = c ? c->GetComponentInParent<Enemy>() : nullptr;
        if (enemy && !enemy->killed && enemy->Initialized()) {
            enemy->CreditKill(KillCause::Script, this);
            enemy->Kill(Enemy::KillType::Punch, enemy->GetTransform().Position(), glm::vec3(0), 10);
        }
    }
}

// --- DeathTimer ------------------------------------------------------------------------------------

void DeathTimer::StartTimer() {
    // Nothing clears the flag after the kill, so a component runs its timer once in its life and
    // Counting() stays true afterwards.
    if (counting_) return;
    counting_ = true;
    StartCoroutine(CoTimer());
}

// The target is looked up after the wait, not before, so an enemy assigned or lost during `period`
// is taken into account. If the reference is empty by then, the Enemy on this object is used, and
// with neither the timer ends without effect.
engine::Routine DeathTimer::CoTimer() {
    co_yield engine::WaitForSeconds{period};
    Enemy* target = enemy ? enemy.Get() : GetComponent<Enemy>();
    if (target) target->CreditKill(KillCause::Script, this);
    if (target) target->Kill(Enemy::KillType::Punch, target->GetTransform().Position(), glm::vec3(0), 10);
}

// --- Death -----------------------------------------------------------------------------------------

void Death::Update() {
    // An enemy that goes away before it is seen killed leaves the reference empty, and the event
    // then does not fire.
    if (fired_ || !enemy || !enemy->killed) return;
    fired_ = true;
    onDeath.Invoke();
}

// --- Charge ----------------------------------------------------------------------------------------

void Charge::Update() {
    // The latch is set before the group is looked up, so a charge without a group is spent as well
    // and does not try again.
    if (charged_ || !_enemy || !_enemy->killed) return;
    charged_ = true;
    EnemyParent* group = enemyParent ? enemyParent.Get() : _enemy->GetEnemyParent();
    if (!group) return;
    // Everyone is pushed against the dead enemy's facing: if it looked along (0, 0, 1), the push
    // is (0, 0, -1).
    glm::vec3 push = -_enemy->GetTransform().Forward();
    // Kill may append nothing, but copy anyway: death callbacks are free to touch the list.
    auto enemies = group->enemies;
    // `killed` is read at each turn of the loop, not beforehand, so an enemy that died from an
    // earlier kill in this same pass is skipped.
    for (auto& e : enemies)
        if (e && e.Get() != _enemy.Get() && !e->killed) {
            e->CreditKill(KillCause::Script, this);
            e->Kill(Enemy::KillType::Punch, e->GetTransform().Position() + glm::vec3(0, 1, 0), push, 10);
        }
}

// Independent of Update: it only forwards the call to the event, whether or not the group has been
// taken down.
void Charge::OnEndCharge() { onEndCharge.Invoke(); }

// --- HotAirBalloon ---------------------------------------------------------------------------------

void HotAirBalloon::Explode() {
    // Each part is optional and handled separately, so a balloon without a rider still shows its
    // effect and drops. A repeated call does not kill the rider twice, because `killed` is tested
    // first.
    if (explosionEffect) explosionEffect->SetActive(true);
    if (enemy && !enemy->killed) {
        enemy->CreditKill(KillCause::Explosion, this);
        enemy->Kill(Enemy::KillType::Explosion, GetTransform().Position(), glm::vec3(0), kBlastForce);
    }
    if (rigidbody) {
        // Both steps are needed for the fall: a kinematic body ignores gravity, and frozen axes
        // would still hold it once it is dynamic.
        rigidbody->SetConstraints(engine::RigidbodyConstraints::None);
        rigidbody->SetKinematic(false);
    }
}

// --- Dynamite --------------------------------------------------------------------------------------

void Dynamite::Explode() {
    if (!throwableObject || !explosive) return;
    // A call while the throwable is idle or held does nothing and uses nothing up, so a later
    // throw can still set it off.
    if (throwableObject->throwableState() != IThrowableObject::ThrowableState::Thrown) return;
    explosive->Explosion();
}

// --- DeadWithSpark ---------------------------------------------------------------------------------

void DeadWithSpark::Update() {
    if (!effect || !enemy) return;
    // Comparing first means SetActive is called only on a change, not every frame. The effect
    // follows the flag both ways and is hidden again if `killed` returns to false.
    if (effect->ActiveSelf() != enemy->killed) effect->SetActive(enemy->killed);
}

// --- EatByTRex -------------------------------------------------------------------------------------

void EatByTRex::OnTrigger() {
    // A second call would start another set of tweens on the same transform and measure the
    // forward step from a position already in motion.
    if (eaten_) return;
    eaten_ = true;
    engine::Transform& t = GetTransform();
    // A dead ragdoll would pull its bones out of the shrinking root: hold them still while eaten.
    if (auto* enemy = GetComponent<Enemy>()) enemy->SetIsKinematic(true);
    // A dynamic body would be moved by physics while the tweens write to the same transform.
    if (auto* body = GetComponent<engine::RigidBody>()) body->SetKinematic(true);
    engine::Tweens::Move(t, t.Position() + t.Forward(), _duration);
    // Relative to the current rotation, 720 degrees is two full turns about Y; the mode lets the
    // angle go past 360 instead of taking the short way round.
    engine::Tweens::Rotate(t, glm::vec3(0, 720, 0), _duration, engine::RotateMode::FastBeyond360)
        .SetRelative(true);
    engine::Tweens::Scale(t, glm::vec3(0), _duration);
}

void RegisterEnemyKillsTypes() {
    using engine::TypeBuilder;
    // Members are registered under these strings, separately from their C++ names. Running state
    // such as `coolDown_`, `counting_` and `charged_` is left out.
    TypeBuilder<KillOnTrigger>("KillOnTrigger")
        .Field("_killType", &KillOnTrigger::_killType)
        .Field("_forceDir", &KillOnTrigger::_forceDir)
        .Field("_force", &KillOnTrigger::_force)
        .Field("_hitCoolDown", &KillOnTrigger::_hitCoolDown)
        .Field("_includeKilled", &KillOnTrigger::_includeKilled)
        .Field("_beforeKill", &KillOnTrigger::_beforeKill);
    TypeBuilder<KillObject>("KillObject").Field("onKill", &KillObject::onKill);
    TypeBuilder<CarTrunkRoom>("CarTrunkRoom")
        .Field("radius", &CarTrunkRoom::radius)
        .Field("speed", &CarTrunkRoom::speed)
        .Field("targetMask", &CarTrunkRoom::targetMask)
        .Field("direction", &CarTrunkRoom::direction)
        .Field("carCollider", &CarTrunkRoom::carCollider)
        .Field("attackedCollider", &CarTrunkRoom::attackedCollider)
        .Field("rigidbody", &CarTrunkRoom::rigidbody);
    TypeBuilder<DeathTimer>("DeathTimer")
        .Field("period", &DeathTimer::period)
        .Field("enemy", &DeathTimer::enemy)
        .Method("StartTimer", &DeathTimer::StartTimer);
    TypeBuilder<Death>("Death").Field("enemy", &Death::enemy).Field("onDeath", &Death::onDeath);
    TypeBuilder<Charge>("Charge")
        .Field("_enemy", &Charge::_enemy)
        .Field("enemyParent", &Charge::enemyParent)
        .Field("onEndCharge", &Charge::onEndCharge)
        .Method("OnEndCharge", &Charge::OnEndCharge);
    TypeBuilder<HotAirBalloon>("HotAirBalloon")
        .Field("explosionEffect", &HotAirBalloon::explosionEffect)
        .Field("enemy", &HotAirBalloon::enemy)
        .Field("rigidbody", &HotAirBalloon::rigidbody)
        .Method("Explode", &HotAirBalloon::Explode);
    TypeBuilder<Dynamite>("Dynamite")
        .Field("throwableObject", &Dynamite::throwableObject)
        .Field("explosive", &Dynamite::explosive)
        .Method("Explode", &Dynamite::Explode);
    TypeBuilder<DeadWithSpark>("DeadWithSpark")
        .Field("effect", &DeadWithSpark::effect)
        .Field("enemy", &DeadWithSpark::enemy);
    TypeBuilder<EatByTRex>("EatByTRex")
        .Field("_duration", &EatByTRex::_duration)
        .Method("OnTrigger", &EatByTRex::OnTrigger);
}

}  // namespace game
