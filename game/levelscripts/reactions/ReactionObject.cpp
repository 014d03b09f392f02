/*
 * Runs the one-shot reactions of level objects: an event calls Reaction(), which does the
 * immediate part, waits in a coroutine and then runs the delayed part that a subclass supplies.
 * Chains form in two ways: a counter starts its listed reactions once enough deaths have come in,
 * and a finished prop starts its cascades. Optional references fall back to a component on the
 * same object, or to the object itself.
 */
#include "game/levelscripts/reactions/ReactionObject.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "engine/services/MeshShatter.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/Enemy.h"

namespace game {

void ReactionObject::Reaction() {
    // reacted_ is set before OnBegin() and nothing clears it, so a second call does nothing, and
    // cascades that point back at each other end here instead of looping.
    if (reacted_) return;
    reacted_ = true;
    OnBegin();
    StartCoroutine(CoReaction());
}

engine::Routine ReactionObject::CoReaction() {
    // With a duration of 0 or less there is no wait and the coroutine goes straight on to
    // OnComplete().
    if (duration > 0) co_yield engine::WaitForSeconds{duration};
    // Set before OnComplete(), so Completed() already reads true for anything the override sets
    // off.
    completed_ = true;
    OnComplete();
}

void ReactionCounter::OnDeath() {
    if (!Enabled()) return;
    // With threshold 2 the first call makes count_ 1 and returns, the second makes it 2 and goes
    // on. A threshold of 1 or less fires at the first death.
    if (++count_ < threshold) return;
    // Switched off before the reactions start, so that a death caused by one of them finds the
    // counter disabled and cannot fire the list again.
    SetEnabled(false);
    for (auto& r : reactions)
        if (r) r->Reaction();
}

void ReactionActive::OnComplete() {
    engine::SceneObject* o = target ? target.Get() : &Object();
    o->SetActive(active);
}

void ReactionAnimator::OnComplete() {
    if (!stopAnimator) return;
    engine::Animator* a = animator ? animator.Get() : GetComponent<engine::Animator>();
    if (a) a->speed = 0;
}

void ReactionConstraintsUnlocker::OnComplete() {
    engine::RigidBody* body = rigidBody ? rigidBody.Get() : GetComponent<engine::RigidBody>();
    if (!body) return;
    // The constraints are a bit mask, and the cast to int lets single bits be cleared. With x and
    // z on, the X and Z position bits go and every other bit stays as it was.
    int c = static_cast<int>(body->Constraints());
    if (x) c &= ~static_cast<int>(engine::RigidbodyConstraints::FreezePositionX);
    if (y) c &= ~static_cast<int>(engine::RigidbodyConstraints::FreezePositionY);
    if (z) c &= ~static_cast<int>(engine::RigidbodyConstraints::FreezePositionZ);
    body->SetConstraints(static_cast<engine::RigidbodyConstraints>(c));
    // A body asleep under its old constraints could stay at rest although an axis is now free.
    body->WakeUp();
}

void ReactionEnemy::OnComplete() {
    // A held or dead enemy is a ragdoll: it has no animation left to change.
    if (!enemy || enemy->killed || enemy->isGrabbed()) return;
    // Comes before the death step, whose push direction is read from the enemy's transform and so
    // follows the new rotation.
    if (move && movePoint) {
        const engine::Transform& p = movePoint->GetTransform();
        enemy->GetTransform().SetPositionAndRotation(p.Position(), p.Rotation());
    }
    if (lookPlayer) {
        enemy->SetLookBool(true);
        enemy->SetLookWhenOtherDead(false);
    }
    if (!animationName.empty()) {
        // Without a controller the name is only logged; the steps below still run.
        if (!enemy->animator || !enemy->animator->Controller()) {
            engine::Log::Warning("ReactionEnemy.OnComplete on '" + Object().Path() +
                                 "': the enemy has no animator controller; animationName '" + animationName +
                                 "' is not played");
        } else {
            engine::Log::Info("ReactionEnemy.OnComplete: animationName " + animationName + " is set");
            enemy->ChangeAnimation(animationName);
        }
    }
    // Comes after ChangeAnimation(), so with both set the new animation is chosen first and then
    // stopped.
    if (stopAnimation) enemy->StopAnimation();
    if (death) {
        glm::vec3 at =
            enemy->_chest ? enemy->_chest->GetTransform().Position() : enemy->GetTransform().Position();
        enemy->CreditKill(KillCause::Script, this);
        // The direction is the reverse of the enemy's forward, so the push is backwards.
        enemy->Kill(Enemy::KillType::Power, at, -enemy->GetTransform().Forward(), deathForce);
    }
}

void ReactionExplode::OnComplete() { engine::MeshShatter::Shatter(Object()); }

void ReactionMaterials::OnComplete() {
    engine::Renderer* r = renderer ? renderer.Get() : GetComponent<engine::Renderer>();
    // An empty list leaves the renderer's present materials alone instead of clearing them.
    if (r && !materials.empty()) r->SetSharedMaterials(materials);
}

// The tweens take the same duration as the wait in CoReaction(), so the cascades start at about
// the time the prop arrives.
void ReactionProp::OnBegin() {
    engine::Transform& t = GetTransform();
    if (tweenPosition) engine::Tweens::LocalMove(t, localPosition, duration);
    if (tweenRotation) engine::Tweens::LocalRotate(t, localEulerAngles, duration);
    if (tweenScale) engine::Tweens::Scale(t, localScale, duration);
}

void ReactionProp::OnComplete() {
    // Each cascade counts its own duration from here: after a prop of 0.3, a cascade of 0.5
    // completes about 0.8 seconds after the prop's Reaction().
    for (auto& c : cascades)
        if (c) c->Reaction();
}

// Unlike ReactionConstraintsUnlocker, this clears all the bits, acts at the call without starting
// the reactions, and takes the body from each reaction's own object.
void GroupConstraintsObject::UnlockConstraints() {
    for (auto& r : reactionObjects) {
        if (!r) continue;
        if (auto* body = r->GetComponent<engine::RigidBody>()) {
            body->SetConstraints(engine::RigidbodyConstraints::None);
            body->WakeUp();
        }
    }
}

void RegisterReactionObjectTypes() {
    using engine::TypeBuilder;
    // The subclasses name this type through Base<>(), which is why their lists leave out duration
    // and Reaction.
    TypeBuilder<ReactionObject>("ReactionObject")
        .Field("duration", &ReactionObject::duration)
        .Method("Reaction", &ReactionObject::Reaction);
    // No ReactionObject base here: the counter starts reactions but is not one, so it cannot be
    // listed in a cascade or in another counter.
    TypeBuilder<ReactionCounter>("ReactionCounter")
        .Field("threshold", &ReactionCounter::threshold)
        .Field("reactions", &ReactionCounter::reactions)
        .Method("OnDeath", &ReactionCounter::OnDeath);
    TypeBuilder<ReactionActive>("ReactionActive")
        .Base<ReactionObject>()
        .Field("active", &ReactionActive::active)
        .Field("target", &ReactionActive::target);
    TypeBuilder<ReactionAnimator>("ReactionAnimator")
        .Base<ReactionObject>()
        .Field("stopAnimator", &ReactionAnimator::stopAnimator)
        .Field("animator", &ReactionAnimator::animator);
    TypeBuilder<ReactionConstraintsUnlocker>("ReactionConstraintsUnlocker")
        .Base<ReactionObject>()
        .Field("x", &ReactionConstraintsUnlocker::x)
        .Field("y", &ReactionConstraintsUnlocker::y)
        .Field("z", &ReactionConstraintsUnlocker::z)
        .Field("rigidBody", &ReactionConstraintsUnlocker::rigidBody);
    TypeBuilder<ReactionEnemy>("ReactionEnemy")
        .Base<ReactionObject>()
        .Field("enemy", &ReactionEnemy::enemy)
        .Field("move", &ReactionEnemy::move)
        .Field("movePoint", &ReactionEnemy::movePoint)
        .Field("lookPlayer", &ReactionEnemy::lookPlayer)
        .Field("animationName", &ReactionEnemy::animationName)
        .Field("stopAnimation", &ReactionEnemy::stopAnimation)
        .Field("death", &ReactionEnemy::death)
        .Field("deathForce", &ReactionEnemy::deathForce);
    TypeBuilder<ReactionExplode>("ReactionExplode").Base<ReactionObject>();
    TypeBuilder<ReactionMaterials>("ReactionMaterials")
        .Base<ReactionObject>()
        .Field("renderer", &ReactionMaterials::renderer)
        .Field("materials", &ReactionMaterials::materials);
    TypeBuilder<ReactionProp>("ReactionProp")
        .Base<ReactionObject>()
        .Field("tweenPosition", &ReactionProp::tweenPosition)
        .Field("localPosition", &ReactionProp::localPosition)
        .Field("tweenRotation", &ReactionProp::tweenRotation)
        .Field("localEulerAngles", &ReactionProp::localEulerAngles)
        .Field("tweenScale", &ReactionProp::tweenScale)
        .Field("localScale", &ReactionProp::localScale)
        .Field("cascades", &ReactionProp::cascades);
    TypeBuilder<GroupConstraintsObject>("GroupConstraintsObject")
        .Field("reactionObjects", &GroupConstraintsObject::reactionObjects)
        .Method("UnlockConstraints", &GroupConstraintsObject::UnlockConstraints);
}

}  // namespace game
