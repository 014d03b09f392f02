#pragma once
// What lower layers (enemies) call on gimmick components without depending on game/gimmicks: the
// gimmicks implement these, the callers find them with dynamic_cast on a component they were given.

namespace game {

/// The motion a step tween makes, so a caller can start only the kinds it wants.
enum class TweenMotion { Move, Rotate, Shake, Other };

/// A step tween a template places beside an enemy (SimpleMove, SimpleRotate, SimpleShake...).
class IStepTween {
  public:
    virtual ~IStepTween() = default;
    virtual void StartTween() = 0;
    virtual TweenMotion Motion() const = 0;
};

/// The black hole a black hit reaction spawns: Init() starts its pull.
class IBlackHole {
  public:
    virtual ~IBlackHole() = default;
    virtual void Init() = 0;
};

}  // namespace game
