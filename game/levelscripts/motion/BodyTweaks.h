#pragma once
// Small changes to a body or an enemy that levels bind to events or run at start.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class RigidBody;
}  // namespace engine

namespace game {

class Enemy;

/// UnlockConstraints() frees every axis of `body` (its own body when unset).
class ConstraintsUnlocker : public engine::Typed<ConstraintsUnlocker, engine::Component> {
  public:
    engine::Ref<engine::RigidBody> body;
    void UnlockConstraints();
};

/// SetGravityEnable() turns gravity on for `rb` (its own body when unset).
class LumoGravityEnableEvent : public engine::Typed<LumoGravityEnableEvent, engine::Component> {
  public:
    engine::Ref<engine::RigidBody> rb;
    void SetGravityEnable();
};

/// At start gives `animator` (its own when unset) a random speed in [_minSpeed, _maxSpeed], so a crowd
/// playing one clip does not move in step.
class AnimatorSpeedSetter : public engine::Typed<AnimatorSpeedSetter, engine::Component> {
  public:
    engine::Ref<engine::Animator> animator;
    float _minSpeed = 0.9f;
    float _maxSpeed = 1.1f;
    void Start() override;
};

/// Once `enemy` is killed, every frame schedules a shift of its body by +1 along world x half a
/// second later, so the corpse slides off the stage.
class GoodByeDeathPerson : public engine::Typed<GoodByeDeathPerson, engine::Component> {
  public:
    engine::Ref<Enemy> enemy;
    static constexpr float kDelay = 0.5f;
    static constexpr float kShift = 1;
    void Update() override;

  private:
    engine::Routine CoShift();
};

}  // namespace game
