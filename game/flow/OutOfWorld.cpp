/*
 * Decides the fate of a body by walking up its parents: first to the level's root, then to an
 * enemy, then to a player. The first match settles the outcome, and the returned action tells the
 * caller which branch ran.
 */
#include "game/flow/OutOfWorld.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "game/core/LevelReport.h"
#include "game/enemies/Enemy.h"
#include "game/flow/Level.h"
#include "game/player/Player.h"

namespace game {
namespace {

bool IsBelow(const engine::Transform& t, const engine::Transform& root) {
    // The walk starts at `t` itself, so the root counts as below itself.
    for (const engine::Transform* p = &t; p; p = p->Parent())
        if (p == &root) return true;
    return false;
}

}  // namespace

OutOfWorldAction ApplyOutOfWorldRule(Level& level, engine::RigidBody& body) {
    engine::SceneObject& object = body.Object();
    if (!IsBelow(object.GetTransform(), level.GetTransform())) return OutOfWorldAction::None;
    if (Enemy* enemy = object.GetComponentInParent<Enemy>()) {
        // Recorded before the killed test, so a corpse that falls out is reported too, with false
        // as the second argument, but earns no second kill.
        LevelRecord::Current().LostEnemy(*enemy, !enemy->killed);
        if (enemy->killed) return OutOfWorldAction::None;
        engine::Log::Info("Level: the enemy '" + enemy->Object().Path() +
                          "' fell out of the world; it is killed and counted");
        enemy->CreditKill(KillCause::Fall, nullptr);
        enemy->SetDead();
        return OutOfWorldAction::KillEnemy;
    }
    if (object.GetComponentInParent<Player>()) return OutOfWorldAction::None;
    // Destruction waits for the end of the frame, so an object can come here again while dying;
    // this keeps it from being counted twice.
    if (object.IsDestroying()) return OutOfWorldAction::None;
    engine::Log::Info("Level: '" + object.Path() + "' fell out of the world and is removed");
    LevelRecord::Current().LostObject();
    engine::Destroy(&object);
    return OutOfWorldAction::RemoveObject;
}

}  // namespace game
