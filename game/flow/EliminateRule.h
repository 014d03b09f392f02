#pragma once
// EliminateRule: the default rule; the level is won when every enemy of its group is dead. A showcase
// level (a pending reward-hand offer) never completes this way.

#include "engine/core/Ref.h"
#include "game/flow/CompleteRule.h"

namespace game {

class EnemyParent;

class EliminateRule : public engine::Typed<EliminateRule, CompleteRule> {
  public:
    void Init(Level& level) override;
    bool IsCompleted() override;

    engine::Ref<EnemyParent> enemyParent;
};

}  // namespace game
