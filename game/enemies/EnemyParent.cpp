/*
 * Fills the enemy list at Init, then rescans it on each Kill for survivors, so an enemy's killed
 * flag must be set before Kill is called.
 */
#include "game/enemies/EnemyParent.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "game/core/LevelServices.h"
#include "game/enemies/Enemy.h"

namespace game {

void EnemyParent::Init(LevelServices& level) {
    level_ = &level;
    for (Enemy* enemy : Object().GetComponentsInChildren<Enemy>(true)) {
        enemy->Init(level, *this);
        enemies.push_back(enemy);
    }
}

void EnemyParent::Kill(Enemy&) {
    // No duplicate check: a second call for one enemy counts again.
    if (level_) level_->IncrementKillCount();
    bool all = true;
    // A cleared reference counts as dead, so a removed enemy cannot hold the flag at false.
    for (auto& e : enemies)
        if (e && !e->killed) all = false;
    _isAllKilled = all;
}

void EnemyParent::Join(Enemy& enemy) {
    enemies.emplace_back(&enemy);
    if (!enemy.killed) _isAllKilled = false;
}

void EnemyParent::EnemyHit(Enemy& target) {
    for (auto& e : enemies)
        if (e && !e->killed && e.Get() != &target) e->ForceLookAt(target.GetTransform());
}

void EnemyParent::LookPinkEnemy(Enemy& pink, engine::Transform& body) {
    for (auto& e : enemies)
        if (e && !e->killed && e.Get() != &pink) e->ForceLookAt(body);
}

}  // namespace game
