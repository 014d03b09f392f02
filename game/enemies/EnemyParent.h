#pragma once
// EnemyParent: a level's enemy group. It initialises the enemies below it, counts their kills into the
// level and answers whether all of them are dead.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace game {

class Enemy;
class LevelServices;

class EnemyParent : public engine::Typed<EnemyParent, engine::Component> {
  public:
    /// The group's enemies, in hierarchy order; spawners append the ones they create.
    std::vector<engine::Ref<Enemy>> enemies;

    /// Initialises every enemy below this object (inactive ones included) and lists it.
    void Init(LevelServices& level);
    /// True once a counted kill found every listed enemy dead (an empty group after any kill).
    bool IsAllKilled() const { return _isAllKilled; }
    /// Counts a kill on the level and refreshes IsAllKilled.
    void Kill(Enemy& target);
    /// Lists an enemy created during the level (initialised by the caller); a living one makes the
    /// group not all killed again, so the level is not won while it stands.
    void Join(Enemy& enemy);
    /// The other living enemies glance at `target`.
    void EnemyHit(Enemy& target);
    /// The living enemies other than `pink` glance at `body`.
    void LookPinkEnemy(Enemy& pink, engine::Transform& body);

  private:
    engine::Ref<LevelServices> level_;
    bool _isAllKilled = false;
};

}  // namespace game
