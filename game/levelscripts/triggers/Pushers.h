#pragma once
// Scripts that shove enemies: a bull that charges whoever enters its ring (BullFight) and a truck
// that pushes the enemies it runs into (TruckGimmick).

#include <glm/glm.hpp>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

namespace game {

class Enemy;
class ObjectHitEffect;

/// Counts the colliders of each enemy inside a trigger, so an enemy of many parts enters once and
/// enters again only after all of them have left.
class EnemyEntries {
  public:
    /// The enemy of `collider` when this is the first of its colliders inside, else null.
    Enemy* Enter(engine::Collider& collider);
    void Exit(engine::Collider& collider);
    /// Colliders of `enemy` inside now.
    int Inside(const Enemy& enemy) const;

  private:
    struct Count {
        engine::Ref<Enemy> enemy;  // a destroyed enemy's address may be reused by a new one
        int colliders = 0;
    };
    std::unordered_map<const Enemy*, Count> inside_;
};

/// When an enemy enters its trigger (once per enemy until all its colliders have left): pushes every
/// ragdoll body by `attackForceDir` normalised × `forceValue` and fires the animator trigger
/// "isAttacking".
class BullFight : public engine::Typed<BullFight, engine::Component> {
  public:
    glm::vec3 attackForceDir{0, 0, 1};
    /// Impulse per ragdoll body, N·s.
    float forceValue = 10;
    /// The bull's state machine; its own when not set.
    engine::Ref<engine::Animator> animator;

    /// Charges made so far.
    int Attacks() const { return attacks_; }
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

  private:
    EnemyEntries entries_;
    int attacks_ = 0;
};

/// ProcessTriggerEnter(other), bound to a trigger event: an enemy in the collider's parents is pushed
/// by `pushDir` normalised × `forceValue` with a hit sound (pitch 1–1.05) and the hit effect at the
/// collider, pointing up.
class TruckGimmick : public engine::Typed<TruckGimmick, engine::Component> {
  public:
    glm::vec3 pushDir{0, 0, 1};
    /// Impulse per ragdoll body, N·s.
    float forceValue = 10;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<ObjectHitEffect> hitEffect;

    static constexpr float kMinPitch = 1, kMaxPitch = 1.05f;

    void ProcessTriggerEnter(engine::Collider* other);
};

}  // namespace game
