/*
 * Starts and stops tweens that move enemies and path followers. An EnemyTweener calls SetTween at
 * start, unless told not to, and UnSetTween once after its enemy is killed. A PathMover instead
 * hides its followers, then gives each a path and calls SetTween when its departure is due. Tweens
 * run on the setter's own transform, and UnSetTween stops them through that transform, so no
 * handle is kept.
 */
#include "game/gimmicks/movers/TweenSetter.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/Enemy.h"
#include "game/gimmicks/movers/TweenBase.h"

namespace game {

void PathFollowTween::Awake() {
    for (auto& p : _pathes)
        if (p) pathes.push_back(p->GetTransform().Position());
}

void PathFollowTween::SetTween() {
    engine::Log::Info("SetPath");
    if (pathes.size() < 2) {
        engine::Log::Warning("PathFollowTween on '" + Object().Path() +
                             "': a path needs two points or more.");
        return;
    }
    engine::Tweens::Path(GetTransform(), pathes, moveSpeed, engine::PathType::CatmullRom, 10)
        .SetClosedPath()
        .SetLoops(-1, engine::LoopType::Restart)
        .SetEase(engine::Ease::Linear)
        .SetLookAt(0.1f, lookAtVector)
        .SetUpdate(engine::UpdateType::Fixed);
}

void PathFollowTween::UnSetTween() { engine::Tweens::Kill(GetTransform()); }

void SlowDownTween::SetTween() {
    // The body goes kinematic first, so physics does not pull against the tween.
    if (_rigidbody) _rigidbody->SetKinematic(true);
    engine::Transform& t = GetTransform();
    // The target height is fixed from the position at this call: at y = 2 with moveYAmount 1 the
    // object ends at y = 3.
    engine::Tweens::MoveY(t, t.Position().y + moveYAmount, moveDuration)
        .SetEase(ease)
        .SetUpdate(engine::UpdateType::Fixed);
}

void SlowDownTween::UnSetTween() {
    engine::Tweens::Kill(GetTransform());
    if (feathers) feathers->Play();
}

void WingFlyingTween::SetTween() {
    engine::Transform& t = GetTransform();
    engine::Tweens::MoveY(t, t.Position().y + moveYAmount, moveDuration)
        .SetEase(ease)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUpdate(engine::UpdateType::Fixed);
}

void WingFlyingTween::UnSetTween() {
    engine::Tweens::Kill(GetTransform());
    if (feathers) feathers->Play();
}

void EnemyTweener::Start() {
    _enemy = GetComponent<Enemy>();
    if (tween && !isNotSetOnAwake) tween->SetTween();
}

void EnemyTweener::Update() {
    if (!_enemy || !_enemy->killed || isUnsetTween) return;
    if (tween) tween->UnSetTween();
    // The setter may sit on another object and kills tweens on its own transform, so those on this
    // one are killed separately.
    engine::Tweens::Kill(GetTransform());
    isUnsetTween = true;
}

void PathMover::Awake() {
    pathes.clear();
    for (auto& parent : pathParents)
        if (parent) pathes.push_back(CollectPath(*parent));
    for (auto& target : targets) {
        if (!target) continue;
        if (!pathes.empty() && !pathes[0].empty()) target->GetTransform().SetPosition(pathes[0][0]);
        target->Object().SetActive(false);
    }
}

void PathMover::Start() {
    delayAmount = 0;
    for (auto& target : targets) {
        // The delay grows even for a null target, which leaves a gap: with delayTime 1, three
        // targets leave at 0, 1 and 2 seconds.
        StartCoroutine(CoDepart(target, delayAmount));
        delayAmount += delayTime;
    }
}

engine::Routine PathMover::CoDepart(engine::Ref<PathFollowTween> target, float delay) {
    if (delay > 0) co_yield engine::WaitForSeconds{delay};
    if (!target || pathes.empty()) co_return;
    target->Object().SetActive(true);
    // Replaces the points the follower gathered from its own _pathes.
    target->pathes = pathes[static_cast<size_t>(pathIndex)];
    target->moveSpeed = moveDuration;
    target->SetTween();
    // The index moves on at departure, so null targets use up no path. With two paths, three valid
    // targets get paths 0, 1 and 0.
    pathIndex = (pathIndex + 1) % static_cast<int>(pathes.size());
}

}  // namespace game
