/*
 * Watches a trigger volume and calls the level's Death when one of that level's enemies enters it.
 * Start has to find the Level through the parents first; without one, each contact is ignored.
 */
#include "game/flow/EnemyEscapeZone.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyParent.h"
#include "game/flow/Level.h"

namespace game {

void EnemyEscapeZone::Start() { level_ = GetComponentInParent<Level>(); }

void EnemyEscapeZone::OnTriggerEnter(engine::Collider& other) {
    if (escaped_ || !level_ || level_->Completed() || level_->Dead() || !level_->enemyParent) return;
    // Only the body capsule of a living enemy of this level counts: thrown ragdolls and props do not.
    Enemy* enemy = other.Object().GetComponent<Enemy>();
    if (!enemy || enemy->killed || enemy->isGrabbed() || enemy->collider.Get() != &other) return;
    const auto& group = level_->enemyParent->enemies;
    if (std::none_of(group.begin(), group.end(), [enemy](const auto& e) { return e.Get() == enemy; })) return;
    // Set before Death is called and not cleared in this class, so a second enemy that enters
    // later cannot fail the level again.
    escaped_ = true;
    engine::Log::Info("EnemyEscapeZone: '" + enemy->Object().Name() + "' got away; the level is failed");
    level_->Death();
}

}  // namespace game
