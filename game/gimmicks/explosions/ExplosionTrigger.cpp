/*
 * Raises its event only if the entering collider's object carries an Explosion; other entries are
 * merely logged, and that only in development.
 */
#include "game/gimmicks/explosions/ExplosionTrigger.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/gimmicks/explosions/Explosion.h"

namespace game {

void ExplosionTrigger::OnTriggerEnter(engine::Collider& other) {
    if (engine::App::IsDevelopment()) engine::Log::Info("TriggerEnter : " + other.Object().Name());
    if (other.Object().GetComponent<Explosion>()) onCaughtUpInExplosion.Invoke(&other);
}

}  // namespace game
