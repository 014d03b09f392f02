/*
 * Starts tweens on the component's own object as soon as it starts. SimpleMoveLoop chains single
 * legs, the end of one starting the opposite one, whereas the spin and the scale pulse leave
 * repetition to the tween's loop count of -1, which means endless. RotateTween plays once.
 */
#include "game/gimmicks/movers/SelfMovers.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {

/// A physics-step move of the object: through its kinematic body when it has one.
engine::Tween FixedMove(engine::Component& mover, glm::vec3 to, float duration) {
    auto* body = mover.GetComponent<engine::RigidBody>();
    if (body && body->IsKinematic()) return engine::Tweens::Move(*body, to, duration);
    return engine::Tweens::Move(mover.GetTransform(), to, duration).SetUpdate(engine::UpdateType::Fixed);
}

}  // namespace

void SimpleMoveLoop::Start() {
    // Both ends are fixed as world positions here, so repeated legs cannot drift: from y = 1 with
    // _move (0, 3, 0) they run between 1 and 4.
    startPos = GetTransform().Position();
    pos = startPos + _move;
    StartCoroutine(CoStart());
}

engine::Routine SimpleMoveLoop::CoStart() {
    if (startDelay > 0) co_yield engine::WaitForSeconds{startDelay};
    Leg(true);
}

void SimpleMoveLoop::Leg(bool outward) {
    // delay1 precedes the outward leg and delay2 the return. Storing each new leg in tween lets
    // Kill stop the one in progress.
    tween = FixedMove(*this, outward ? pos : startPos, _duration)
                .SetDelay(outward ? delay1 : delay2)
                .SetEase(_ease)
                .SetUpdate(engine::UpdateType::Fixed)
                .OnComplete([this, outward] {
                    if (loop) Leg(!outward);
                });
}

void SimpleMoveLoop::Kill() {
    // Stopped before the destroy, because the completion callback uses this component.
    tween.Kill();
    engine::Destroy(this);
}

void SimpleRotation::Start() {
    tween =
        engine::Tweens::LocalRotate(GetTransform(), _rotation, _duration, engine::RotateMode::FastBeyond360)
            .SetEase(_ease)
            .SetLoops(-1, engine::LoopType::Restart)
            .SetDelay(delay)
            .SetUpdate(engine::UpdateType::Fixed);
}

void SimpleRotation::Kill() {
    tween.Kill();
    engine::Destroy(this);
}

void ScaleAnimation::Start() {
    auto t = engine::Tweens::Scale(GetTransform(), targetScale, animationDuration).SetEase(animationEase);
    if (isLoop) t.SetLoops(-1, loopType);
}

void RotateTween::Start() {
    // The defaults give (0, 90, 0); added to a current local rotation of (0, 30, 0), the target is
    // (0, 120, 0).
    glm::vec3 to = targetAxisVector * rotateAmount;
    if (isKeepDefaultRotation) to += GetTransform().LocalEulerAngles();
    engine::Tweens::LocalRotate(GetTransform(), to, openDuration, engine::RotateMode::Fast)
        .SetDelay(delayTime);
}

}  // namespace game
