/*
 * Runs a staged brawl and offers two helpers for starting step tweens. Awake hides the particles,
 * and Start launches a coroutine that shows them one by one, each with a shake and a separate
 * coroutine to hide it again. After the last puff both fighters are moved to their target
 * positions by tweens, and on arrival their own rotate and move tweens begin. Update runs
 * independently of this and watches for a death.
 */
#include "game/enemies/behaviours/Fight.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/core/GimmickContracts.h"
#include "game/enemies/Enemy.h"

namespace game {

bool StartStepTween(engine::Component* tween) {
    if (!tween) return false;
    auto* step = dynamic_cast<IStepTween*>(tween);
    static bool warned = false;
    // std::exchange returns the old flag while setting it, so the first failure warns and later
    // ones stay silent. The flag is shared by all callers.
    if (!step && !std::exchange(warned, true))
        engine::Log::Warning("'" + tween->Object().Path() + "': " + tween->TypeName() +
                             " is not a step tween, so nothing shakes; point the field at a SimpleShake "
                             "(or another step tween) in the template.");
    if (!step) return false;
    step->StartTween();
    return true;
}

int StartStepTweens(engine::SceneObject& object, TweenMotion motion) {
    int started = 0;
    for (auto& c : object.Components())
        if (auto* step = dynamic_cast<IStepTween*>(c.get()); step && step->Motion() == motion) {
            step->StartTween();
            ++started;
        }
    return started;
}

void Fight::Awake() {
    for (auto& p : _particles)
        if (p) p->Object().SetActive(false);
}

void Fight::Start() { StartCoroutine(CoPuffs()); }

engine::Routine Fight::CoPuffs() {
    while (index < static_cast<int>(_particles.size())) {
        // With the defaults, puffs start at about 0.4, 0.8 and 1.2 s, and the first ends at about
        // 1.0 s, so neighbours overlap. An empty slot still takes its interval.
        co_yield engine::WaitForSeconds{particleSetInterval};
        if (auto& p = _particles[static_cast<size_t>(index)]) {
            p->Object().SetActive(true);
            p->Play();
            StartStepTween(_simpleShake.Get());
            // Hiding runs in its own coroutine so that the wait does not hold up the next puff.
            StartCoroutine(CoUnset(&p->Object()));
        }
        ++index;
    }
    // Reached straight after the last puff starts, without waiting for it to be hidden. A fighter
    // without a target position stays where it is.
    if (rightEnemy && rightEnemyPos) MoveIntoView(*rightEnemy, *rightEnemyPos);
    if (leftEnemy && leftEnemyPos) MoveIntoView(*leftEnemy, *leftEnemyPos);
}

engine::Routine Fight::CoUnset(engine::Ref<engine::SceneObject> particle) {
    co_yield engine::WaitForSeconds{particleUnsetDuration};
    if (particle) particle->SetActive(false);
}

void Fight::MoveIntoView(Enemy& enemy, engine::SceneObject& to) {
    // The callbacks run later, when the enemy may be gone, so they hold a Ref and test it.
    engine::Ref<Enemy> who = &enemy;
    engine::Transform& t = enemy.GetTransform();
    engine::Tween move = engine::Tweens::Move(t, to.GetTransform().Position(), moveEnemiesIntoCameraDuration)
                             .SetDelay(delayEnemiesIntoCameraDuration)
                             .SetUpdate(engine::UpdateType::Fixed);
    // The callback keeps its own copy of the tween handle so that it can stop the tween from
    // inside.
    move.OnUpdate([who, move]() mutable {
            // The hand or death takes over the body: stop walking it.
            if (!who || who->killed || who->isGrabbed()) move.Kill();
        })
        .OnComplete([who] {
            if (!who || who->killed || who->isGrabbed()) return;
            StartStepTweens(who->Object(), TweenMotion::Rotate);
            StartStepTweens(who->Object(), TweenMotion::Move);
        });
}

void Fight::Update() {
    // Set again every frame after the death, which is harmless as the value stays true.
    if (rightEnemy && rightEnemy->killed && leftEnemy) leftEnemy->look = true;
    if (leftEnemy && leftEnemy->killed && rightEnemy) rightEnemy->look = true;
}

}  // namespace game
