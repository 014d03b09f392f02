#include "game/enemies/behaviours/Fight.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/Enemy.h"

namespace game {

bool StartNamedTween(engine::Component* tween) {
    if (!tween || !tween->Type()) return false;
    const engine::MethodInfo* start = tween->Type()->FindMethod("StartTween");
    if (!start) return false;
    start->invoke(*tween, {});
    return true;
}

bool StartNamedTween(engine::SceneObject& object, const char* typeName) {
    for (auto& c : object.Components())
        if (c->Type() && c->Type()->name == typeName) return StartNamedTween(c.get());
    return false;
}

void Fight::Awake() {
    for (auto& p : _particles)
        if (p) p->Object().SetActive(false);
}

void Fight::Start() { StartCoroutine(CoPuffs()); }

engine::Routine Fight::CoPuffs() {
    while (index < static_cast<int>(_particles.size())) {
        co_yield engine::WaitForSeconds{particleSetInterval};
        if (auto& p = _particles[static_cast<size_t>(index)]) {
            p->Object().SetActive(true);
            p->Play();
            StartNamedTween(_simpleShake.Get());
            StartCoroutine(CoUnset(&p->Object()));
        }
        ++index;
    }
    if (rightEnemy && rightEnemyPos) MoveIntoView(*rightEnemy, *rightEnemyPos);
    if (leftEnemy && leftEnemyPos) MoveIntoView(*leftEnemy, *leftEnemyPos);
}

engine::Routine Fight::CoUnset(engine::Ref<engine::SceneObject> particle) {
    co_yield engine::WaitForSeconds{particleUnsetDuration};
    if (particle) particle->SetActive(false);
}

void Fight::MoveIntoView(Enemy& enemy, engine::SceneObject& to) {
    engine::Ref<Enemy> who = &enemy;
    engine::Transform& t = enemy.GetTransform();
    engine::Tween move = engine::Tweens::Move(t, to.GetTransform().Position(), moveEnemiesIntoCameraDuration)
                             .SetDelay(delayEnemiesIntoCameraDuration)
                             .SetUpdate(engine::UpdateType::Fixed);
    move.OnUpdate([who, move]() mutable {
            // The hand or death takes over the body: stop walking it.
            if (!who || who->killed || who->isGrabbed()) move.Kill();
        })
        .OnComplete([who] {
            if (!who || who->killed || who->isGrabbed()) return;
            StartNamedTween(who->Object(), "SimpleRotate");
            StartNamedTween(who->Object(), "SimpleMove");
        });
}

void Fight::Update() {
    if (rightEnemy && rightEnemy->killed && leftEnemy) leftEnemy->look = true;
    if (leftEnemy && leftEnemy->killed && rightEnemy) rightEnemy->look = true;
}

}  // namespace game
