/*
 * Carries out the actions that gimmick events and trigger volumes call for: destroying objects,
 * detonating a fireball, changing an enemy whose heart is taken, and making enemies vanish. The
 * classes are independent of each other and keep no progress of their own. Most references are
 * optional, and a missing one skips just its own part of the action.
 */
#include "game/gimmicks/triggers/TriggerActions.h"

#include "engine/assets/Template.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/EffectManager.h"
#include "game/core/LevelReport.h"
#include "game/core/LevelServices.h"
#include "game/enemies/Enemy.h"
#include "game/gimmicks/explosions/Explosive.h"

namespace game {

namespace {
constexpr int kLayerHeld = 12;
}

void RemoveObject::RemoveObjectOnCollision(const engine::Collision& collision) {
    if (collision.gameObject) engine::Destroy(collision.gameObject);
}

void RemoveObject::RemoveObjectOnTrigger(engine::Collider* otherCollider) {
    if (otherCollider) engine::Destroy(&otherCollider->Object());
}

void FireBallGimmick::Explode() {
    if (explosive) explosive->Explosion();
    for (auto& ps : fireBallParticleList)
        if (ps) ps->Stop();
    for (auto& c : colliderToDestroyList)
        if (c) engine::Destroy(c.Get());
    // The wait runs in a coroutine, so Explode returns at once and this object lives on for
    // selfDestructDelay seconds.
    StartCoroutine(CoSelfDestruct());
}

engine::Routine FireBallGimmick::CoSelfDestruct() {
    co_yield engine::WaitForSeconds{selfDestructDelay};
    engine::Destroy(&Object());
}

void HeartSteal::EnemyGrabbed() {
    // The joint is the sign that the heart is still attached; once it is gone, a grab leaves the
    // layer unchanged.
    if (heart && heart->GetComponent<engine::Joint>()) heart->SetLayer(kLayerHeld);
}

void HeartSteal::HeartStolen() {
    for (auto& eye : normalEyeList)
        if (eye) eye->SetActive(false);
    for (auto& eye : heartEyeList)
        if (eye) eye->SetActive(true);
    if (heartParticle) heartParticle->SetActive(true);
    // The eyes and particle change even when no enemy is set.
    if (enemy) {
        enemy->look = false;
        enemy->ChangeAnimation(animationName);
    }
}

void EnemyRemoveTrigger::OnTriggerEnter(engine::Collider& other) {
    Enemy* enemy = other.Object().GetComponentInParent<Enemy>();
    // An enemy can enter with several colliders. The first switches it off below, so later ones
    // stop here and the effect and sound are not repeated.
    if (!enemy || !enemy->Object().ActiveInHierarchy()) return;
    LevelServices* level = FindLevelServices(*this);
    // The effect appears at the collider that entered, which may be a limb away from the enemy's
    // root. Without a template, level or effect manager the enemy still vanishes, only with no
    // effect.
    if (_particleTemplate && level && level->Effect())
        level->Effect()->SetWorld(EffectManager::EffectName(*_particleTemplate),
                                  other.GetTransform().Position());
    enemy->Object().SetActive(false);
    LevelRecord::Current().Act(*this, Acted::Event);
    if (audioSource && audioSource->clip) {
        // The pitch is set before playing and varies by up to 5 percent, so repeated removals do
        // not sound identical.
        audioSource->pitch = engine::Random::Range(1.0f, 1.05f);
        audioSource->PlayOneShot(audioSource->clip);
    }
}

}  // namespace game
