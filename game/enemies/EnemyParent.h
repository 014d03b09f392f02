#pragma once
// EnemyParent: a level's enemy group, counting its kills into the level.
//
// Minimal for now: no enemies exist yet, so no kill is ever counted and the group never reports all
// killed; the enemy work fills in the group's members and counting.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class Level;

class EnemyParent : public engine::Component {
  public:
    const engine::TypeInfo* Type() const override;

    /// Called by the level's initialisation.
    void Init(Level& level) { level_ = &level; }
    /// True once every enemy of the group has been counted dead.
    bool IsAllKilled() const { return allKilled_; }

  private:
    engine::Ref<Level> level_;
    bool allKilled_ = false;
};

void RegisterEnemyTypes();

}  // namespace game
