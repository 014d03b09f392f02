#pragma once
// Movers that start by themselves when first enabled: a back-and-forth move, an endless spin, a
// scale pulse, a one-off turn, and EnemyRotator (a marker with no behaviour). Objects with a
// kinematic body move through the body, so what they carry and hit feels the motion's real speed.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace game {

class SimpleMoveLoop : public engine::Typed<SimpleMoveLoop, engine::Component> {
  public:
    bool loop = true;
    /// Offset of the far end, metres.
    glm::vec3 _move{0};
    float _duration = 1;
    float startDelay = 0, delay1 = 0, delay2 = 0;
    engine::Ease _ease = engine::Ease::InOutSine;
    glm::vec3 startPos{0}, pos{0};
    engine::Tween tween;

    void Start() override;
    /// Stops the current leg and removes the mover.
    void Kill();

  private:
    engine::Routine CoStart();
    void Leg(bool outward);
};

class SimpleRotation : public engine::Typed<SimpleRotation, engine::Component> {
  public:
    /// Local Euler target, degrees; past 360 turns the long way ((0, 360, 0) is one full turn).
    glm::vec3 _rotation{0, 360, 0};
    float _duration = 2;
    float delay = 0;
    engine::Ease _ease = engine::Ease::Linear;
    engine::Tween tween;

    void Start() override;
    void Kill();
};

class ScaleAnimation : public engine::Typed<ScaleAnimation, engine::Component> {
  public:
    float targetScale = 1.2f;
    float animationDuration = 0.5f;
    engine::Ease animationEase = engine::Ease::InOutSine;
    bool isLoop = true;
    engine::LoopType loopType = engine::LoopType::Yoyo;
    void Start() override;
};

class RotateTween : public engine::Typed<RotateTween, engine::Component> {
  public:
    float openDuration = 1;
    float rotateAmount = 90;
    glm::vec3 targetAxisVector{0, 1, 0};
    bool isKeepDefaultRotation = true;
    float delayTime = 0;
    void Start() override;
};

class EnemyRotator : public engine::Typed<EnemyRotator, engine::Component> {
  public:
};

}  // namespace game
