/*
 * Turns the colour in a body material's name into one of six reaction components and runs it when
 * the enemy is grabbed, thrown or killed. Init must come first: it fills the colour table, and
 * until then ReactionFor returns null and the three entry points play nothing. The grab and throw
 * calls act at once, while the death reaction is a routine that waits and then records that it has
 * finished.
 */
#include "game/enemies/ABTestHitReaction.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Material.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyParent.h"
#include "game/enemies/reactions/IReaction.h"

namespace game {

std::string ABTestHitReaction::ColorOf(const std::string& materialName) {
    size_t first = materialName.find('_');
    if (first == std::string::npos) return {};
    // For "Enemy_Red_2" the underscores are at 5 and 9, so three characters from 6 give "Red".
    // "Enemy_Red" has no second underscore and yields the rest of the name.
    size_t second = materialName.find('_', first + 1);
    return materialName.substr(first + 1,
                               second == std::string::npos ? std::string::npos : second - first - 1);
}

void ABTestHitReaction::Init(EnemyParent& ep, LevelServices&, Enemy& enemy) {
    enemyParent_ = &ep;
    enemy_ = &enemy;
    reactionDictionary_.clear();
    reactionOwners_.clear();
    // An unset field is stored as null under its colour, and ReactionFor treats that as no
    // reaction.
    auto add = [this](const char* colour, engine::Component* owner, IReaction* reaction) {
        reactionDictionary_[colour] = reaction;
        reactionOwners_[colour] = owner;
    };
    add("Red", redReaction.Get(), redReaction.Get());
    add("Pink", pinkReaction.Get(), pinkReaction.Get());
    add("Blue", blueReaction.Get(), blueReaction.Get());
    add("Black", blackReaction.Get(), blackReaction.Get());
    add("Green", greenReaction.Get(), greenReaction.Get());
    add("Purple", purpleReaction.Get(), purpleReaction.Get());
}

IReaction* ABTestHitReaction::ReactionFor(const engine::Material* bodyMaterial) const {
    if (!bodyMaterial) return nullptr;
    std::string colour = ColorOf(bodyMaterial->name);
    auto it = reactionDictionary_.find(colour);
    if (it == reactionDictionary_.end() || !it->second) return nullptr;
    // A reaction component destroyed since Init counts as none.
    auto owner = reactionOwners_.find(colour);
    if (owner == reactionOwners_.end() || !owner->second) return nullptr;
    return it->second;
}

bool ABTestHitReaction::TryHitAction(const std::shared_ptr<const engine::Material>& bodyMaterial) const {
    return bodyMaterial && bodyMaterial->name != enemyName;
}

void ABTestHitReaction::GrabbedEnemy(const std::shared_ptr<const engine::Material>& bodyMaterial) {
    if (IReaction* r = ReactionFor(bodyMaterial.get()); r && spine) r->GrabReaction(spine->GetTransform());
}

void ABTestHitReaction::Throw(const std::shared_ptr<const engine::Material>& bodyMaterial) {
    if (IReaction* r = ReactionFor(bodyMaterial.get())) r->ThrowReaction();
}

engine::Routine ABTestHitReaction::ApplyABTestHitReaction(
    engine::Ref<engine::SceneObject> body, std::shared_ptr<const engine::Material> bodyMaterial) {
    // Set before the wait, so a second Enemy::SetDead within the 0.2 s sees the reaction as
    // already started.
    started_ = true;
    co_yield engine::WaitForSeconds{0.2f};
    // Looked up after the wait, so a body or reaction destroyed in the meantime is skipped.
    if (IReaction* r = ReactionFor(bodyMaterial.get()); r && body)
        r->HitReaction(body->GetTransform(), *this);
    reacted_ = true;
}

}  // namespace game
