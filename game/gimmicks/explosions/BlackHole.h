#pragma once
// BlackHole: pulls every body it ever listed towards its core; enemies and loose parts that reach the
// core vanish. BlackHoleRange (the outer sphere) lists the bodies and ends the level 5 s after the
// first enemy reaches it.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GimmickContracts.h"

namespace engine {
class RigidBody;
class SphereCollider;
}  // namespace engine

namespace game {

class LevelServices;

class BlackHole : public engine::Typed<BlackHole, engine::Component>, public IBlackHole {
  public:
    /// Listed bodies (a body may be listed more than once); destroyed ones are skipped.
    std::vector<engine::Ref<engine::RigidBody>> rbs;
    /// m/s² towards the core.
    float power = 10;
    /// The core (own sphere, a trigger).
    engine::Ref<engine::SphereCollider> col;
    /// The outer sphere, carrying the BlackHoleRange.
    engine::Ref<engine::SphereCollider> range;
    /// Range radius − core radius, set by Init.
    float maxDist = 0;
    int enemyLayer = -1;
    int partsLayer = -1;

    /// Takes its own sphere as the core and looks up the layers; called by whoever spawns it, or at
    /// creation when nobody did.
    void Init() override;
    void AddRigidbodyToList(engine::RigidBody* item);

    /// The pull on a body at `p` moving with `velocity`; `killVelocity` when it moves away or rests.
    static glm::vec3 Pull(glm::vec3 hole, glm::vec3 p, glm::vec3 velocity, float power, bool& killVelocity);

    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    bool initialized_ = false;
};

class BlackHoleRange : public engine::Typed<BlackHoleRange, engine::Component> {
  public:
    engine::Ref<BlackHole> origin;
    /// The level of the first enemy caught (set at run time).
    engine::Ref<LevelServices> level;
    /// Seconds from an enemy reaching the range to the level's completion and to that enemy's death.
    static constexpr float kSwallowSeconds = 5.0f;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

  private:
    engine::Routine CoComplete();
    engine::Routine CoDelayedDeath(engine::Ref<class Enemy> enemy);
    bool completing_ = false;
};

}  // namespace game
