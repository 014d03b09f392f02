/*
 * Reactions to hits for a chest, breakable glass, a bullet, an igniting fire and a throwing star.
 * The first four guard their reaction with a private flag that is set before any other work and
 * never cleared here, so repeated contacts or calls do nothing. Work that must happen later goes
 * through delayed tweens, whose callbacks hold Refs and test them before use, because the objects
 * may be gone by then. The star differs: its stuck_ flag is set by ShurikenStings() and cleared by
 * FixedUpdate() when the star is grabbed again.
 */
#include "game/levelscripts/props/BreakProps.h"

#include "engine/assets/Reflection.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/Tweens.h"
#include "game/gimmicks/explosions/Explosive.h"
#include "game/levelscripts/props/SimpleProps.h"
#include "game/player/ThrowableObject.h"

namespace game {

void HitableChest::OnHit() {
    if (opened_) return;
    opened_ = true;
    std::vector<engine::Ref<engine::Collider>> switched;
    if (content) {
        for (engine::Collider* c : content->GetComponentsInChildren<engine::Collider>()) {
            // Colliders that were already off are not recorded, so the delayed call below cannot
            // switch on something that was meant to stay disabled.
            if (!c->Enabled()) continue;
            c->SetEnabled(false);
            switched.emplace_back(c);
        }
        engine::Transform& t = content->GetTransform();
        // The target is worked out from the position at the moment of the hit: content at local y
        // 0.5 with the default liftOffset ends at 1.7.
        engine::Tweens::LocalMove(t, t.LocalPosition() + liftOffset, duration).SetEase(engine::Ease::OutBack);
    }
    if (lid)
        engine::Tweens::LocalRotate(lid->GetTransform(), lidRotation, duration)
            .SetEase(engine::Ease::OutBack);
    // The list is captured by value, as the local vector is gone when the call fires.
    engine::Tweens::DelayedCall(kColliderOffTime, [switched] {
        for (auto& c : switched)
            if (c) c->SetEnabled(true);
    }).SetTarget(this);
}

void BreakableGlass::GlassBroken() {
    if (broken_) return;
    broken_ = true;
    // An unset audioSource falls back to one on this object. With no source or no clip the glass
    // still breaks, just silently.
    engine::AudioSource* source = audioSource ? audioSource.Get() : GetComponent<engine::AudioSource>();
    if (source && source->clip) source->PlayOneShot(source->clip);
    engine::SceneObject* glass = pane ? pane.Get() : &Object();
    // The pieces leave the pane (removed now) for the pane's own parent.
    engine::Transform* keep = glass->GetTransform().Parent();
    std::vector<engine::Ref<engine::SceneObject>> pieces;
    for (auto& piece : debris) {
        engine::RigidBody* body = piece.Get();
        // An empty debris entry is skipped and the remaining pieces still fly.
        if (!body) continue;
        body->GetTransform().SetParent(keep, true);
        body->Object().SetActive(true);
        body->SetKinematic(false);
        body->SetUseGravity(true);
        // A velocity change; set directly, as the body is only rebuilt as dynamic at the next step.
        body->SetVelocity(body->Velocity() + kPush);
        pieces.emplace_back(&body->Object());
    }
    engine::Scene* scene = &GetScene();
    // The callback captures the scene and the pieces but not this, because this component may go
    // away with the pane long before kDebrisLife has passed.
    engine::Tweens::DelayedCall(kDebrisLife, [pieces, scene] {
        for (auto& p : pieces)
            if (p) scene->Destroy(p.Get());
    });
    // The sound plays from this object; keep it when it is the pane and hide it instead.
    if (glass == &Object() && source && &source->Object() == glass)
        glass->SetActive(false);
    else
        GetScene().Destroy(glass);
}

void GatlingBullet::Start() {
    engine::Scene* scene = &GetScene();
    engine::Ref<engine::SceneObject> self(&Object());
    // The bullet's lifetime runs from Start() whether or not it hits anything. The Ref test covers
    // a bullet that something else removed first.
    engine::Tweens::DelayedCall(destroyTime, [scene, self] {
        if (self) scene->Destroy(self.Get());
    });
}

void GatlingBullet::OnCollisionEnter(const engine::Collision&) {
    if (hit_) return;
    hit_ = true;
    if (hitEffect) {
        // The effect moves under the level root so that removing the bullet on its timer does not
        // take the effect along.
        hitEffect->GetTransform().SetParent(LevelRootOf(*this), true);
        hitEffect->SetActive(true);
    }
    if (Explosive* e = explosive ? explosive.Get() : GetComponent<Explosive>()) e->Explosion();
}

void FireIgnition::OnCollisionEnter(const engine::Collision&) {
    if (ignited_) return;
    ignited_ = true;
    if (fire) fire->SetActive(true);
    if (Explosive* e = explosive ? explosive.Get() : GetComponent<Explosive>()) e->Explosion();
    engine::Transform& t = GetTransform();
    // The end height is fixed at ignition: from y = 2 with the default moveDistance of -10 the
    // object sinks to y = -8 in one second.
    engine::Tweens::MoveY(t, t.Position().y + moveDistance, downTime).SetEase(engine::Ease::Linear);
}

void ShurikenController::FixedUpdate() {
    ThrowableObject* star = throwable ? throwable.Get() : GetComponent<ThrowableObject>();
    engine::RigidBody* body = GetComponent<engine::RigidBody>();
    if (!star || !body) return;
    // Being held undoes a sting: the constraints set by ShurikenStings() are lifted and the next
    // throw can spin again. This repeats on each fixed step while the star is held.
    if (star->throwableState() == IThrowableObject::ThrowableState::Grabbed) {
        stuck_ = false;
        body->SetConstraints(engine::RigidbodyConstraints::None);
    } else if (star->throwableState() == IThrowableObject::ThrowableState::Thrown && !stuck_) {
        // The torque is applied again on each step of the flight, so the spin builds up until
        // stuck_ stops it.
        body->AddTorque(torque, engine::ForceMode::VelocityChange);
    }
}

void ShurikenController::ShurikenStings() {
    ThrowableObject* star = throwable ? throwable.Get() : GetComponent<ThrowableObject>();
    // A star in the hand must stay free to move, so a touch while it is held changes nothing.
    // Without a ThrowableObject this test is passed over and the body is frozen.
    if (star && star->throwableState() == IThrowableObject::ThrowableState::Grabbed) return;
    engine::RigidBody* body = GetComponent<engine::RigidBody>();
    if (!body) return;
    // Setting stuck_ keeps FixedUpdate() from adding torque while the state still reads Thrown.
    stuck_ = true;
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity({0, 0, 0});
    body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
}

// The flags such as opened_ and stuck_ are left out of the registered fields, as they are run
// state and not settings.
void RegisterBreakPropsTypes() {
    using engine::TypeBuilder;
    TypeBuilder<HitableChest>("HitableChest")
        .Field("lid", &HitableChest::lid)
        .Field("content", &HitableChest::content)
        .Field("lidRotation", &HitableChest::lidRotation)
        .Field("liftOffset", &HitableChest::liftOffset)
        .Field("duration", &HitableChest::duration)
        .Method("OnHit", &HitableChest::OnHit);
    TypeBuilder<BreakableGlass>("BreakableGlass")
        .Field("pane", &BreakableGlass::pane)
        .Field("audioSource", &BreakableGlass::audioSource)
        .Field("debris", &BreakableGlass::debris)
        .Method("GlassBroken", &BreakableGlass::GlassBroken);
    // GlassBroken is inherited, so the member pointer is that of BreakableGlass.
    TypeBuilder<TVglass>("TVglass").Base<BreakableGlass>().Method("GlassBroken",
                                                                  &BreakableGlass::GlassBroken);
    TypeBuilder<GatlingBullet>("GatlingBullet")
        .Field("destroyTime", &GatlingBullet::destroyTime)
        .Field("explosive", &GatlingBullet::explosive)
        .Field("hitEffect", &GatlingBullet::hitEffect);
    TypeBuilder<FireIgnition>("FireIgnition")
        .Field("moveDistance", &FireIgnition::moveDistance)
        .Field("downTime", &FireIgnition::downTime)
        .Field("fire", &FireIgnition::fire)
        .Field("explosive", &FireIgnition::explosive);
    TypeBuilder<ShurikenController>("ShurikenController")
        .Field("torque", &ShurikenController::torque)
        .Field("throwable", &ShurikenController::throwable)
        .Method("ShurikenStings", &ShurikenController::ShurikenStings);
}

}  // namespace game
