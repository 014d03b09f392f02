#pragma once
// Suction cups on the fist: the manager keeps one cup riding the hand's body; the cup sticks to the
// first thing it touches (an enemy: its nearest ragdoll part) and a new one comes with the next grab.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Collider;
struct Template;
}  // namespace engine

namespace game {

class Enemy;
class Hand;
class Player;
class qe_6_RubberCupManager;

class qe_6_RubberCup : public engine::Typed<qe_6_RubberCup, engine::Component> {
  public:
    engine::Ref<engine::AudioSource> audioSource;
    /// Switched on when the cup sticks (its wobble).
    engine::Ref<engine::Component> jiggleBone;
    /// Set by the manager that spawned it.
    engine::Ref<qe_6_RubberCupManager> manager;

    bool Stuck() const { return stuck_; }
    /// What a touch of `other` does: nothing, stick to it, or stick to its enemy after the updates.
    void Touch(engine::Collider& other);

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void LateUpdate() override;

  private:
    void StickTo(engine::Transform& target);
    bool stuck_ = false;
    engine::Ref<Enemy> pendingEnemy_;
};

class qe_6_RubberCupManager : public engine::Typed<qe_6_RubberCupManager, engine::Component> {
  public:
    std::shared_ptr<const engine::Template> cupTemplate;
    /// The cup on the fist, null once it has stuck somewhere (run time).
    engine::Ref<qe_6_RubberCup> heldCup;

    int SpawnCount() const { return spawnCount_; }
    /// A cup tells its manager it has stuck and is no longer held.
    void OnCupReleased(qe_6_RubberCup& cup);
    void SpawnCup();

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    /// Follows the player's current hand (a new hand skin replaces the hand object).
    void Subscribe();
    engine::Ref<Player> player_;
    engine::Ref<Hand> hand_;
    int subscription_ = 0;
    int spawnCount_ = 0;
};

}  // namespace game
