#pragma once
// Small actions that templates bind to gimmick events or place as volumes: traps that kill, removal of
// objects, a fireball's detonation, a heart stolen from an enemy, a trigger that makes enemies vanish.

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Collider;
class ParticleSystem;
struct Template;
}  // namespace engine

namespace game {

class Enemy;
class Explosive;

/// Marks a trap surface (spikes, lava). It kills nothing itself: the trap's own kill volume (a
/// KillOnTrigger) does, so a template can mark a trap without making it deadly.
class DeathTrigger : public engine::Typed<DeathTrigger, engine::Component> {};

class RemoveObject : public engine::Typed<RemoveObject, engine::Component> {
  public:
    /// Destroys the other object of the contact.
    void RemoveObjectOnCollision(const engine::Collision& collision);
    /// Destroys the collider's object.
    void RemoveObjectOnTrigger(engine::Collider* otherCollider);
};

class FireBallGimmick : public engine::Typed<FireBallGimmick, engine::Component> {
  public:
    engine::Ref<Explosive> explosive;
    std::vector<engine::Ref<engine::ParticleSystem>> fireBallParticleList;
    std::vector<engine::Ref<engine::Collider>> colliderToDestroyList;
    /// Seconds from Explode to the destruction of this object.
    float selfDestructDelay = 1;
    /// Detonates the explosive, stops the flames, drops the listed colliders and later itself.
    void Explode();

  private:
    engine::Routine CoSelfDestruct();
};

class HeartSteal : public engine::Typed<HeartSteal, engine::Component> {
  public:
    engine::Ref<Enemy> enemy;
    std::string animationName;
    std::vector<engine::Ref<engine::SceneObject>> normalEyeList;
    std::vector<engine::Ref<engine::SceneObject>> heartEyeList;
    engine::Ref<engine::SceneObject> heartParticle;
    engine::Ref<engine::SceneObject> heart;
    /// The heart goes to the held layer while it is still jointed to the enemy.
    void EnemyGrabbed();
    /// Heart eyes on, the heart particle on, the enemy stops looking and plays `animationName`.
    void HeartStolen();
};

/// Enemies entering vanish with an effect: switched off, neither killed nor counted.
class EnemyRemoveTrigger : public engine::Typed<EnemyRemoveTrigger, engine::Component> {
  public:
    /// Effect template; its name selects the pooled effect.
    std::shared_ptr<const engine::Template> _particleTemplate;
    engine::Ref<engine::AudioSource> audioSource;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
