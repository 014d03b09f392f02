/*
 * Each Start here launches motion and leaves it to the tween system, so there is no per-frame
 * code. BigHead, UFO, Ring, xo_2_clock and TweenTest use tweens with a loop count of -1. Doge
 * instead chains single tweens: the end of one leg starts the opposite one, which lets it recheck
 * the body and pick the other delay. Where a tween handle is kept, Kill() stops the motion through
 * it.
 */
#include "game/levelscripts/motion/EndlessTweens.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/TweenReflection.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/Enemy.h"

namespace game {

using engine::LoopType;
using engine::RotateMode;
using engine::Tweens;
using engine::UpdateType;

void BigHead::Start() {
    for (auto [bone, to] :
         {std::pair{upperMouth.Get(), upperMouthRotation}, {lowerMouth.Get(), lowerMouthRotation}}) {
        // The jaws are independent: a missing bone is skipped and the other still moves.
        if (!bone) continue;
        Tweens::LocalRotate(bone->GetTransform(), to, animationDuration)
            .SetEase(ease)
            .SetLoops(-1, LoopType::Yoyo);
    }
}

void UFO::Start() {
    if (!lowerBody) return;
    // Relative, so the turn is added to the saucer's own starting angles. FastBeyond360 keeps 360
    // from being reduced to no turn at all, and linear easing with a restart after one whole turn
    // hides the seam between loops.
    Tweens::LocalRotate(lowerBody->GetTransform(), {0, 360, 0}, rotateSpeed, RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, LoopType::Restart);
}

void Ring::Start() {
    // The end angles are absolute, so a restart is seamless only if they match the starting pose
    // up to whole turns: from y = 0 to 360 it is, while from y = 30 the ring turns 330 degrees and
    // jumps back.
    tween = Tweens::LocalRotate(GetTransform(), _rotation, _duration, RotateMode::FastBeyond360)
                .SetEase(_ease)
                .SetLoops(-1, LoopType::Restart)
                .SetDelay(delay)
                .SetUpdate(UpdateType::Fixed);
}

void Ring::Kill() { tween.Kill(); }

void xo_2_clock::Start() {
    engine::Transform& hand = clockHand ? clockHand->GetTransform() : GetTransform();
    tween = Tweens::LocalRotate(hand, _rotation, _duration, RotateMode::FastBeyond360)
                .SetEase(_ease)
                .SetLoops(-1, LoopType::Restart);
}

void xo_2_clock::Kill() { tween.Kill(); }

void TweenTest::Start() {
    Tweens::Move(GetTransform(), GetTransform().Position() + kMove, kDuration)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo)
        .SetUpdate(UpdateType::Fixed);
}

void Doge::Start() {
    if (!_rigidbody) return;
    // Taken once, before the delay, so that errors do not add up over the loops: with start_.x = 5
    // and _move.x = 2 the legs aim at 7, 5, 7 and so on.
    start_ = _rigidbody->GetTransform().Position();
    StartCoroutine(CoStart());
}

engine::Routine Doge::CoStart() {
    if (startDelay > 0) co_yield engine::WaitForSeconds{startDelay};
    Leg(true);
}

void Doge::Leg(bool outward) {
    engine::RigidBody* body = _rigidbody.Get();
    if (!body || killed_) return;
    // A dodging enemy stops once it is killed: its ragdoll must fall, not keep sliding.
    if (auto* enemy = body->GetComponent<Enemy>(); enemy && enemy->killed) return;
    glm::vec3 to = outward ? start_ + _move : start_;
    // Chosen anew for each leg, so a body switched between kinematic and dynamic is moved the
    // matching way from the next leg on.
    engine::Tween leg = body->IsKinematic() ? Tweens::Move(*body, to, _duration)
                                            : Tweens::Move(body->GetTransform(), to, _duration);
    tween = leg.SetDelay(outward ? delay1 : delay2)
                .SetEase(_ease)
                .SetUpdate(UpdateType::Fixed)
                .OnComplete([this, outward] {
                    // Read when the leg ends: clearing loop midway still lets the current leg
                    // finish. Without loop the body stays at start_ + _move.
                    if (loop) Leg(!outward);
                });
}

// The leg may move another object's body: its completion must not call back into a destroyed script.
void Doge::OnDestroy() { tween.Kill(); }

void Doge::Kill() {
    // Killing the tween is not enough while CoStart is still waiting and no leg exists yet; the
    // flag makes a later Leg return at once.
    killed_ = true;
    tween.Kill();
    engine::Destroy(this);
}

void RegisterEndlessTweensTypes() {
    using engine::TypeBuilder;
    TypeBuilder<BigHead>("BigHead")
        .Field("upperMouth", &BigHead::upperMouth)
        .Field("lowerMouth", &BigHead::lowerMouth)
        .Field("upperMouthRotation", &BigHead::upperMouthRotation)
        .Field("lowerMouthRotation", &BigHead::lowerMouthRotation)
        .Field("animationDuration", &BigHead::animationDuration)
        .Field("ease", &BigHead::ease)
        .Field("eyeMoveZ", &BigHead::eyeMoveZ)
        .Field("isMoveEye", &BigHead::isMoveEye);
    TypeBuilder<UFO>("UFO").Field("lowerBody", &UFO::lowerBody).Field("rotateSpeed", &UFO::rotateSpeed);
    TypeBuilder<Ring>("Ring")
        .Field("_rotation", &Ring::_rotation)
        .Field("_duration", &Ring::_duration)
        .Field("_ease", &Ring::_ease)
        .Field("delay", &Ring::delay)
        .Method("Kill", &Ring::Kill);
    TypeBuilder<xo_2_clock>("xo_2_clock")
        .Field("clockHand", &xo_2_clock::clockHand)
        .Field("_rotation", &xo_2_clock::_rotation)
        .Field("_duration", &xo_2_clock::_duration)
        .Field("_ease", &xo_2_clock::_ease)
        .Method("Kill", &xo_2_clock::Kill);
    TypeBuilder<TweenTest>("TweenTest");
    TypeBuilder<Doge>("Doge")
        .Field("_rigidbody", &Doge::_rigidbody)
        .Field("loop", &Doge::loop)
        .Field("_move", &Doge::_move)
        .Field("_duration", &Doge::_duration)
        .Field("startDelay", &Doge::startDelay)
        .Field("delay1", &Doge::delay1)
        .Field("delay2", &Doge::delay2)
        .Field("_ease", &Doge::_ease)
        .Method("Kill", &Doge::Kill);
}

}  // namespace game
