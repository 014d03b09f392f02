/*
 * Turns an enemy's body material into a colour name and passes it to whichever hooks are
 * installed. Init stores the enemy, without which the grab and throw hooks stay silent.
 * TryHitAction asks whether a colour has a show, and ApplyABTestHitReaction plays it.
 */
#include "game/enemies/ABTestHitReaction.h"

#include "engine/core/TypeInfo.h"
#include "engine/render/Material.h"
#include "game/core/LevelServices.h"
#include "game/enemies/Enemy.h"

namespace game {

const engine::TypeInfo* ABTestHitReaction::Type() const { return engine::TypeOf<ABTestHitReaction>(); }

// "Enemy_Red_Dark" gives "Red": the text after the prefix is cut at the next underscore, or kept
// whole when there is none.
std::string ABTestHitReaction::ColorOf(const engine::Material* bodyMaterial) {
    if (!bodyMaterial) return {};
    const std::string& name = bodyMaterial->name;
    const std::string prefix = "Enemy_";
    auto at = name.find(prefix);
    if (at == std::string::npos) return {};
    std::string rest = name.substr(at + prefix.size());
    return rest.substr(0, rest.find('_'));
}

void ABTestHitReaction::Init(EnemyParent&, LevelServices& level, Enemy& enemy) {
    level_ = &level;
    enemy_ = &enemy;
}

void ABTestHitReaction::GrabbedEnemy(const std::shared_ptr<const engine::Material>& bodyMaterial) {
    if (onGrabbed && enemy_) onGrabbed(ColorOf(bodyMaterial.get()), *enemy_);
}

void ABTestHitReaction::Throw(const std::shared_ptr<const engine::Material>& bodyMaterial) {
    if (onThrown && enemy_) onThrown(ColorOf(bodyMaterial.get()), *enemy_);
}

bool ABTestHitReaction::TryHitAction(const std::shared_ptr<const engine::Material>& bodyMaterial) {
    std::string color = ColorOf(bodyMaterial.get());
    // A material without a colour is refused before the hook is asked.
    return !color.empty() && hasReaction && hasReaction(color);
}

engine::Routine ABTestHitReaction::ApplyABTestHitReaction(
    engine::Transform& chest, const std::shared_ptr<const engine::Material>& bodyMaterial) {
    std::string color = ColorOf(bodyMaterial.get());
    if (playReaction) playReaction(color, chest);
    co_return;
}

}  // namespace game
