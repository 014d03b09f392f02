/*
 * Makes the mover components known to the engine's reflection, with one builder chain per type. A
 * chain ties a string to a C++ type, then further strings to pointers to its fields and to the
 * methods that can be called by name. Types that share settings name their parent through Base and
 * list only what they add. The strings are independent of the C++ identifiers, so renaming a
 * member in code leaves its registered name as it was.
 */
#include "engine/anim/Animator.h"
#include "engine/assets/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenReflection.h"
#include "game/enemies/Enemy.h"
#include "game/gimmicks/GimmickTypes.h"
#include "game/gimmicks/movers/ConeWalkTween.h"
#include "game/gimmicks/movers/MandaraMover.h"
#include "game/gimmicks/movers/SelfMovers.h"
#include "game/gimmicks/movers/TweenBase.h"
#include "game/gimmicks/movers/TweenSetter.h"
#include "game/gimmicks/movers/TweensHandler.h"

namespace game {

using engine::TypeOf;

// TweenBase and TweenSetter come before the types that name them in Base; keep a new base ahead of
// its derived types too. Whatever looks up a type or member by name uses these strings, so
// changing one breaks such lookups.
void RegisterMoverTypes() {
    using engine::TypeBuilder;
    // The three methods are bound once, here. A pointer to a virtual member calls the override of
    // the object it is used on, so a SimpleMove started by name runs its own StartTween and the
    // derived chains need not repeat the methods.
    TypeBuilder<TweenBase>("TweenBase")
        .Field("isUseDefaultValue", &TweenBase::isUseDefaultValue)
        .Field("targetVector", &TweenBase::targetVector)
        .Field("behaveDuration", &TweenBase::behaveDuration)
        .Field("delayDuration", &TweenBase::delayDuration)
        .Field("isUseOnStart", &TweenBase::isUseOnStart)
        .Field("_ease", &TweenBase::_ease)
        .Field("loopAmount", &TweenBase::loopAmount)
        .Field("_loopType", &TweenBase::_loopType)
        .Field("_updateType", &TweenBase::_updateType)
        .Method("StartTween", &TweenBase::StartTween)
        .Method("ReverseTween", &TweenBase::ReverseTween)
        .Method("KillTweenBehavior", &TweenBase::KillTweenBehavior);
    // Adds no fields of its own. The inherited targetVector is an offset when isUseDefaultValue is
    // set and a world position otherwise.
    TypeBuilder<SimpleMove>("SimpleMove").Base<TweenBase>();
    // Here the inherited targetVector holds local Euler angles, not a position.
    TypeBuilder<SimpleRotate>("SimpleRotate").Base<TweenBase>();
    // Duration, delay, ease and loop count come from the base, but the size of the shake comes
    // from strength, so targetVector has no effect on it.
    TypeBuilder<SimpleShake>("SimpleShake")
        .Base<TweenBase>()
        .Field("strength", &SimpleShake::strength)
        .Field("vibrato", &SimpleShake::vibrato)
        .Field("randomness", &SimpleShake::randomness)
        .Field("isFade", &SimpleShake::isFade);
    // The parent object is exposed and the list of points is not, because Awake builds that list
    // from the parent's descendants. Of the inherited settings, _updateType reaches the tween
    // while targetVector is not used.
    TypeBuilder<SimplePathFollowTween>("SimplePathFollowTween")
        .Base<TweenBase>()
        .Field("pathParent", &SimplePathFollowTween::pathParent)
        .Field("_pathType", &SimplePathFollowTween::_pathType)
        .Field("isSetLookAt", &SimplePathFollowTween::isSetLookAt)
        .Field("lookAtForwardTime", &SimplePathFollowTween::lookAtForwardTime)
        .Field("lookAtTargetAxis", &SimplePathFollowTween::lookAtTargetAxis);
    TypeBuilder<TweensHandler>("TweensHandler")
        .Field("Tweens", &TweensHandler::Tweens)
        .Field("isLoop", &TweensHandler::isLoop);
    // Names no Base, so it lists Tweens and isLoop itself although TweensHandler has fields of the
    // same names. A field added to one chain does not appear in the other.
    TypeBuilder<CupTweensHandler>("CupTweensHandler")
        .Field("Tweens", &CupTweensHandler::Tweens)
        .Field("isLoop", &CupTweensHandler::isLoop);
    // Carries methods only; the three chains below that name it as Base get SetTween and
    // UnSetTween from here.
    TypeBuilder<TweenSetter>("TweenSetter")
        .Method("SetTween", &TweenSetter::SetTween)
        .Method("UnSetTween", &TweenSetter::UnSetTween);
    TypeBuilder<PathFollowTween>("PathFollowTween")
        .Base<TweenSetter>()
        .Field("_pathes", &PathFollowTween::_pathes)
        .Field("lookAtVector", &PathFollowTween::lookAtVector)
        .Field("moveSpeed", &PathFollowTween::moveSpeed);
    TypeBuilder<SlowDownTween>("SlowDownTween")
        .Base<TweenSetter>()
        .Field("_rigidbody", &SlowDownTween::_rigidbody)
        .Field("moveYAmount", &SlowDownTween::moveYAmount)
        .Field("moveDuration", &SlowDownTween::moveDuration)
        .Field("ease", &SlowDownTween::ease)
        .Field("feathers", &SlowDownTween::feathers);
    // Repeats four names from SlowDownTween, since both derive from TweenSetter and neither chain
    // builds on the other.
    TypeBuilder<WingFlyingTween>("WingFlyingTween")
        .Base<TweenSetter>()
        .Field("moveYAmount", &WingFlyingTween::moveYAmount)
        .Field("moveDuration", &WingFlyingTween::moveDuration)
        .Field("ease", &WingFlyingTween::ease)
        .Field("feathers", &WingFlyingTween::feathers);
    TypeBuilder<EnemyTweener>("EnemyTweener")
        .Field("tween", &EnemyTweener::tween)
        .Field("isNotSetOnAwake", &EnemyTweener::isNotSetOnAwake);
    TypeBuilder<PathMover>("PathMover")
        .Field("pathParents", &PathMover::pathParents)
        .Field("targets", &PathMover::targets)
        .Field("delayTime", &PathMover::delayTime)
        .Field("moveDuration", &PathMover::moveDuration);
    // startPos, pos and tween stay out: Start works out both ends from the object's position and
    // _move, and each leg replaces the tween.
    TypeBuilder<SimpleMoveLoop>("SimpleMoveLoop")
        .Field("loop", &SimpleMoveLoop::loop)
        .Field("_move", &SimpleMoveLoop::_move)
        .Field("_duration", &SimpleMoveLoop::_duration)
        .Field("startDelay", &SimpleMoveLoop::startDelay)
        .Field("delay1", &SimpleMoveLoop::delay1)
        .Field("delay2", &SimpleMoveLoop::delay2)
        .Field("_ease", &SimpleMoveLoop::_ease)
        .Method("Kill", &SimpleMoveLoop::Kill);
    TypeBuilder<SimpleRotation>("SimpleRotation")
        .Field("_rotation", &SimpleRotation::_rotation)
        .Field("_duration", &SimpleRotation::_duration)
        .Field("delay", &SimpleRotation::delay)
        .Field("_ease", &SimpleRotation::_ease)
        .Method("Kill", &SimpleRotation::Kill);
    TypeBuilder<ScaleAnimation>("ScaleAnimation")
        .Field("targetScale", &ScaleAnimation::targetScale)
        .Field("animationDuration", &ScaleAnimation::animationDuration)
        .Field("animationEase", &ScaleAnimation::animationEase)
        .Field("isLoop", &ScaleAnimation::isLoop)
        .Field("loopType", &ScaleAnimation::loopType);
    TypeBuilder<RotateTween>("RotateTween")
        .Field("openDuration", &RotateTween::openDuration)
        .Field("rotateAmount", &RotateTween::rotateAmount)
        .Field("targetAxisVector", &RotateTween::targetAxisVector)
        .Field("isKeepDefaultRotation", &RotateTween::isKeepDefaultRotation)
        .Field("delayTime", &RotateTween::delayTime);
    // There are no members to bind, but the type still needs an entry to be found by name.
    TypeBuilder<EnemyRotator>("EnemyRotator");
    // The underscored references are public but not registered, since Awake looks them up on the
    // object and its cone. The indices and killed flags are run-time state that begins at its
    // in-class values.
    TypeBuilder<ConeWalkTween>("ConeWalkTween")
        .Field("ConeTransform", &ConeWalkTween::ConeTransform)
        .Field("movePositionList", &ConeWalkTween::movePositionList)
        .Field("moveDuration", &ConeWalkTween::moveDuration)
        .Field("isSetRandom", &ConeWalkTween::isSetRandom)
        .Field("delayDuration", &ConeWalkTween::delayDuration)
        .Method("KillConeTween", &ConeWalkTween::KillConeTween);
    // angleZ, the counter and the moving flags are left out because Start and FixedUpdate advance
    // them. defaultCenterPosition is taken from centerTransform in Awake, or stays at the origin
    // without one.
    TypeBuilder<MandaraMover>("MandaraMover")
        .Field("_targetRigidbodies", &MandaraMover::_targetRigidbodies)
        .Field("centerTransform", &MandaraMover::centerTransform)
        .Field("rotationSpeed", &MandaraMover::rotationSpeed)
        .Field("radius", &MandaraMover::radius)
        .Field("moveCenterInterval", &MandaraMover::moveCenterInterval)
        .Field("addAngleAmount", &MandaraMover::addAngleAmount)
        .Field("moveToCenterDuration", &MandaraMover::moveToCenterDuration)
        .Field("delayDuration", &MandaraMover::delayDuration);
}

}  // namespace game
