#pragma once
// ABTestHitReaction: the hit-reaction test on an enemy. The colour of the enemy's body material (the
// second '_' piece of its name) picks one of six colour reactions: an effect on the spine while the
// enemy is held, and a burst at the chest 0.2 s after it dies.

#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

namespace game {

class BlackReaction;
class BlueReaction;
class Enemy;
class EnemyParent;
class GreenReaction;
class IReaction;
class LevelServices;
class PinkReaction;
class PurpleReaction;
class RedReaction;

class ABTestHitReaction : public engine::Typed<ABTestHitReaction, engine::Component> {
  public:
    /// The uncoloured default body material's name: it has no reaction.
    static constexpr const char* enemyName = "Enemy";

    // Template fields.
    /// Holds the grab effects.
    engine::Ref<engine::SceneObject> spine;
    engine::Ref<RedReaction> redReaction;
    engine::Ref<PinkReaction> pinkReaction;
    engine::Ref<BlueReaction> blueReaction;
    engine::Ref<BlackReaction> blackReaction;
    engine::Ref<GreenReaction> greenReaction;
    engine::Ref<PurpleReaction> purpleReaction;

    /// Stores the group and the enemy and builds the colour table. The level is not kept.
    void Init(EnemyParent& ep, LevelServices& level, Enemy& enemy);
    /// True for every body material other than the uncoloured "Enemy".
    bool TryHitAction(const std::shared_ptr<const engine::Material>& bodyMaterial) const;
    /// Waits 0.2 s, runs the colour's death reaction at `body` (if any) and sets Reacted.
    engine::Routine ApplyABTestHitReaction(engine::Ref<engine::SceneObject> body,
                                           std::shared_ptr<const engine::Material> bodyMaterial);
    void GrabbedEnemy(const std::shared_ptr<const engine::Material>& bodyMaterial);
    void Throw(const std::shared_ptr<const engine::Material>& bodyMaterial);

    /// Set once the death reaction has run (also when the colour has none).
    bool Reacted() const { return reacted_; }
    /// Set when ApplyABTestHitReaction starts: a death reaction runs at most once per enemy.
    bool ReactionStarted() const { return started_; }
    EnemyParent* GetEnemyParent() const { return enemyParent_.Get(); }
    Enemy* GetEnemy() const { return enemy_.Get(); }

    /// The colour of a material name: its second '_' piece ("Enemy_Red_2" gives "Red"); empty without '_'.
    static std::string ColorOf(const std::string& materialName);
    /// The colour's reaction, or null when the colour has no entry or the entry no component.
    IReaction* ReactionFor(const engine::Material* bodyMaterial) const;

  private:
    std::map<std::string, IReaction*> reactionDictionary_;
    std::map<std::string, engine::Ref<engine::Component>> reactionOwners_;  // keeps the table safe
    engine::Ref<EnemyParent> enemyParent_;
    engine::Ref<Enemy> enemy_;
    bool reacted_ = false;
    bool started_ = false;
};

}  // namespace game
