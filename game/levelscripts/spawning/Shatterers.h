#pragma once
// Things that burst: glass that shatters when the hand touches it, a fire pit that sets off explosives,
// a pool that splashes round whatever falls in, ice blocks round enemies and a window wall made of
// prepared pieces.

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Collider;
class Renderer;
class RigidBody;
struct Template;
}  // namespace engine

namespace game {

class CollisionEventHandlersBroadcast;
class Enemy;
class EnemyAlivingParticleController;
class HandEventHandlersBroadcast;

/// Shatters its own object when the hand (an object tagged "Player", or below the Hand) touches it.
class Break : public engine::Typed<Break, engine::Component> {
  public:
    void OnCollisionEnter(const engine::Collision& collision) override;
};

/// Detonates every explosive that stays in its trigger.
class FireTrigger1 : public engine::Typed<FireTrigger1, engine::Component> {
  public:
    void OnTriggerStay(engine::Collider& other) override;
};

/// Registered as "FountainSplash": a copy of `particle` at every collider that enters, as its child.
class Fountain : public engine::Typed<Fountain, engine::Component> {
  public:
    std::shared_ptr<const engine::Template> particle;
    void OnTriggerEnter(engine::Collider& other) override;
};

/// Ice round enemies: breaks once, when the hand enters it or when one of its enemies dies.
class IceController : public engine::Typed<IceController, engine::Component> {
  public:
    static constexpr int HAND_LAYER_ID = 7;

    /// The ice shown until it breaks; shattered into fragments.
    engine::Ref<engine::SceneObject> ice;
    engine::Ref<EnemyAlivingParticleController> particleController;
    engine::Ref<engine::AudioSource> breakAudioSource;
    engine::Ref<CollisionEventHandlersBroadcast> collisionEventHandlersBroadcast;
    std::vector<engine::Ref<Enemy>> enemies;

    bool Broken() const { return broken_; }
    /// Shatters the ice, hides the particles and plays the sound; only the first call acts.
    void BreakIce();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    bool broken_ = false;
    int triggerSubscription_ = 0, collisionSubscription_ = 0;
};

/// A window wall of prepared pieces that bursts at the hand's first touch.
class WindowWallController : public engine::Typed<WindowWallController, engine::Component> {
  public:
    std::vector<engine::Ref<engine::SceneObject>> _intactObjects;
    std::vector<engine::Ref<engine::SceneObject>> _fractureRoots;
    engine::Ref<HandEventHandlersBroadcast> _handEventHandlersBroadcast;
    float _fakeImpulsePower = 10;
    float _fakeImpulseRadius = 10;
    float _fakeImpulseUpwardsModifier = 10;
    float _fakeManuallyImpulsePower = 100;

    bool Broken() const { return broken_; }
    void BreakWall();

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

  private:
    void PushPieces();
    /// Steps until the pieces are pushed: a body made dynamic takes its mass at the next step's
    /// sync, and an impulse given before that is lost.
    int pushIn_ = 0;
    std::vector<engine::Ref<engine::RigidBody>> bodies_;
    std::vector<engine::Ref<engine::Collider>> colliders_;
    std::vector<engine::Ref<engine::Renderer>> renderers_;
    bool broken_ = false;
    int subscription_ = 0;
};

}  // namespace game
