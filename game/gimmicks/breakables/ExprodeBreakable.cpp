/*
 * Start launches one coroutine whose two waits add up: with the default delays the burst comes
 * after 1 s and the enemy's look after 1.5 s.
 */
#include "game/gimmicks/breakables/ExprodeBreakable.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/MeshShatter.h"
#include "game/enemies/Enemy.h"
#include "game/gimmicks/movers/TweenBase.h"

namespace game {

void ExprodeBreakable::Start() { StartCoroutine(CoBurst()); }

engine::Routine ExprodeBreakable::CoBurst() {
    co_yield engine::WaitForSeconds{explotionDelayDuration};
    // Destroyed or inactive entries are skipped, so an object already switched off does not
    // shatter.
    for (auto& b : breakables)
        if (b && b->ActiveInHierarchy()) engine::MeshShatter::Shatter(*b);
    if (playerShake) playerShake->StartTween();
    if (explosionParticle) explosionParticle->Play();
    co_yield engine::WaitForSeconds{setLookDelayDuration};
    if (_enemy) _enemy->look = true;
}

}  // namespace game
