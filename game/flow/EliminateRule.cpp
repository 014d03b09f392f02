/*
 * Takes the enemy group from the level in Init; with no group, or while reward data is pending,
 * IsCompleted stays false.
 */
#include "game/flow/EliminateRule.h"

#include "engine/assets/Reflection.h"
#include "game/enemies/EnemyParent.h"
#include "game/flow/Level.h"
#include "game/flow/Main.h"

namespace game {

void EliminateRule::Init(Level& level) { enemyParent = level.enemyParent; }

bool EliminateRule::IsCompleted() {
    return enemyParent && enemyParent->IsAllKilled() && !Main::game.rewardData.has_value();
}

}  // namespace game
