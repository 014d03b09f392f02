/*
 * Spawns the effects that accompany an enemy's death, grab and throw. The death effect comes from
 * SpawnHitReaction, which the pink and black variants call first and then extend: pink makes the
 * enemy parent react, black lifts the spawned object and starts its black hole. The grab effect is
 * remembered in grabParticle so that a later throw can switch it off.
 */
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/Tweens.h"
#include "game/core/GimmickContracts.h"
#include "game/enemies/ABTestHitReaction.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyParent.h"
#include "game/enemies/reactions/IReaction.h"

namespace game {

engine::SceneObject* ColorReaction::SpawnHitReaction(engine::Transform& body, ABTestHitReaction& ab) {
    if (!hitReaction) return nullptr;
    Enemy* enemy = ab.GetEnemy();
    // The effect becomes a sibling of the enemy, not its child, so it does not follow the enemy's
    // own transform. Without an enemy the parent passed on is null.
    engine::Transform* parent = enemy ? enemy->GetTransform().Parent() : nullptr;
    engine::SceneObject* spawned = engine::Templates::Instantiate(*hitReaction, parent);
    if (!spawned) return nullptr;
    // The pose is set in world space after parenting, and the quaternion (w = 1) is the identity,
    // so the chest's tilt is not passed on.
    spawned->GetTransform().SetPositionAndRotation(body.Position(), glm::quat(1, 0, 0, 0));
    return spawned;
}

void ColorReaction::HitReaction(engine::Transform& body, ABTestHitReaction& ab) {
    SpawnHitReaction(body, ab);
}

void ColorReaction::GrabReaction(engine::Transform& spine) {
    if (!grabReaction) return;
    grabParticle = engine::Templates::Instantiate(*grabReaction, &spine);
}

void ColorReaction::ThrowReaction() {
    // The reference is empty when nothing was grabbed or no grab template is set.
    if (grabParticle) grabParticle->SetActive(false);
}

void PinkReaction::HitReaction(engine::Transform& body, ABTestHitReaction& ab) {
    SpawnHitReaction(body, ab);
    // This runs even when no death template is set, since the result of the spawn is not needed
    // here.
    if (ab.GetEnemyParent() && ab.GetEnemy()) ab.GetEnemyParent()->LookPinkEnemy(*ab.GetEnemy(), body);
}

void BlackReaction::HitReaction(engine::Transform& body, ABTestHitReaction& ab) {
    engine::SceneObject* spawned = SpawnHitReaction(body, ab);
    if (!spawned) return;
    // The black hole lives with the gimmicks; it is reached through its contract in game/core.
    IBlackHole* blackHole = nullptr;
    // Only components on the spawned object itself are searched, not those of its children.
    for (auto& c : spawned->Components())
        if (auto* hole = dynamic_cast<IBlackHole*>(c.get())) blackHole = hole;
    // Shared by all black reactions, so the warning appears once per run of the program.
    static bool warned = false;
    if (!blackHole && !warned) {
        warned = true;
        engine::Log::Warning("BlackReaction: '" + spawned->Name() +
                             "' carries no BlackHole; it rises without swallowing anything. Add a BlackHole "
                             "component to the black hit-reaction template.");
    }
    // The end point is fixed now: a chest at height 1 gives 2.5, wherever the body goes
    // afterwards.
    engine::Tweens::Move(spawned->GetTransform(), body.Position() + glm::vec3(0, 1.5f, 0), 0.2f)
        .SetEase(engine::Ease::Linear);
    if (blackHole) blackHole->Init();
}

}  // namespace game
