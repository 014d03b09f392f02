/*
 * Runs a timed blast, and separately a delayed reveal of the pink effects. HitReaction::Start
 * launches two independent routines, one that ends the blast by disabling the trigger and one that
 * destroys the object. While the trigger is on, OnTriggerStay pushes bodies and schedules a
 * delayed kill for each living enemy it meets, so those kills land after the trigger has gone off.
 */
#include "game/enemies/reactions/HitReaction.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/services/CameraImpulse.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/Enemy.h"

namespace game {

void HitReaction::Start() {
    StartCoroutine(CoDestroyAfter(5));
    StartCoroutine(CoBlast());
}

engine::Routine HitReaction::CoDestroyAfter(float seconds) {
    co_yield engine::WaitForSeconds{seconds};
    GetScene().Destroy(&Object());
}

engine::Routine HitReaction::CoBlast() {
    if (isDelayExplosion)
        co_yield engine::WaitForSeconds{0.1f};
    else
        co_yield engine::WaitForFixedUpdate{};
    // Disabling the trigger is what ends the pushing; the object itself stays, so kills already
    // scheduled can still run.
    if (collider) collider->SetEnabled(false);
    if (impulse) impulse->GenerateImpulse();
}

void HitReaction::OnTriggerStay(engine::Collider& other) {
    auto* body = other.Object().GetComponent<engine::RigidBody>();
    if (!body) return;
    // Despite its name this vector points from the body to the centre, and the minus sign below
    // turns it round. With the centre at x = 0 and a body at x = 2, dir is -1 and the impulse is
    // -1 * -10 = +10, outwards.
    glm::vec3 away = GetTransform().Position() - body->GetTransform().Position();
    float length = glm::length(away);
    // A body exactly at the centre has no direction, so it gets a zero impulse instead of a
    // division by zero.
    glm::vec3 dir = length > 0.00001f ? away / length : glm::vec3(0);
    body->AddForce(dir * -force, engine::ForceMode::Impulse);
    // Every step of overlap schedules its own kill; the enemy's guard turns the later ones into a
    // replay of the death sound.
    if (auto* enemy = other.Object().GetComponent<Enemy>(); enemy && !enemy->killed)
        StartCoroutine(CoKillLater(enemy));
}

engine::Routine HitReaction::CoKillLater(engine::Ref<engine::Component> target) {
    co_yield engine::WaitForSecondsRealtime{0.2f};
    // The target is looked up again after the wait, and an empty reference simply ends the
    // routine.
    if (auto* enemy = dynamic_cast<Enemy*>(target.Get())) {
        // The cause is credited before Kill, so it is already recorded when the death starts.
        enemy->CreditKill(KillCause::Explosion, this);
        enemy->Kill(Enemy::KillType::Power, glm::vec3(0), glm::vec3(0), 0);
    }
}

void PinkHitReaction::Start() { StartCoroutine(CoShow()); }

engine::Routine PinkHitReaction::CoShow() {
    co_yield engine::WaitForSecondsRealtime{duration};
    if (pinkParticle) {
        pinkParticle->SetActive(true);
        engine::Transform& t = pinkParticle->GetTransform();
        // Only y is animated, up to the x scale read at this moment: a scale of (2, 0, 2) becomes
        // (2, 2, 2) in 0.3 s. The setter reads x and z afresh and leaves them as they are.
        engine::Tweens::To(
            *pinkParticle, [&t] { return t.LocalScale().y; },
            [&t](float y) {
                glm::vec3 s = t.LocalScale();
                t.SetLocalScale({s.x, y, s.z});
            },
            t.LocalScale().x, 0.3f)
            .SetEase(engine::Ease::InSine);
    }
    if (pinkZone) pinkZone->SetActive(true);
}

}  // namespace game
