#pragma once
// Props that loop a tween for the whole level: a big head chewing, a UFO spinning its saucer, a
// wheel or ring turning, a clock hand sweeping, a crate bobbing, a body dodging back and forth.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
class RigidBody;
class SceneObject;
}  // namespace engine

namespace game {

/// Opens and closes a mouth: the upper and lower mouth bones turn to their local Euler angles and back,
/// endlessly.
class BigHead : public engine::Typed<BigHead, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> upperMouth;
    engine::Ref<engine::SceneObject> lowerMouth;
    /// Local Euler angles, degrees, of each bone with the mouth open.
    glm::vec3 upperMouthRotation{-20, 0, 0};
    glm::vec3 lowerMouthRotation{20, 0, 0};
    /// Seconds of one way.
    float animationDuration = 1;
    engine::Ease ease = engine::Ease::Linear;
    /// Kept for templates that set them; the eyes do not move.
    float eyeMoveZ = 0.1f;
    bool isMoveEye = true;
    void Start() override;
};

/// Spins `lowerBody` one full turn about its y axis every `rotateSpeed` seconds, endlessly.
class UFO : public engine::Typed<UFO, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> lowerBody;
    /// Seconds per turn.
    float rotateSpeed = 1;
    void Start() override;
};

/// Turns its own object to the local Euler angles `_rotation` (past 360 turns the long way) over
/// `_duration`, restarting endlessly, in physics steps. Kill() stops it.
class Ring : public engine::Typed<Ring, engine::Component> {
  public:
    glm::vec3 _rotation{0, 360, 0};
    float _duration = 2;
    engine::Ease _ease = engine::Ease::Linear;
    float delay = 0;
    engine::Tween tween;
    void Start() override;
    void Kill();
};

/// Sweeps a clock hand (its own object unless `clockHand` is set) to the local Euler angles
/// `_rotation` over `_duration`, restarting endlessly. Kill() stops it.
class xo_2_clock : public engine::Typed<xo_2_clock, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> clockHand;
    glm::vec3 _rotation{0, 0, -360};
    float _duration = 60;
    engine::Ease _ease = engine::Ease::Linear;
    engine::Tween tween;
    void Start() override;
    void Kill();
};

/// Moves itself by (3, 3, 3) and back, one second each way, endlessly, in physics steps.
class TweenTest : public engine::Typed<TweenTest, engine::Component> {
  public:
    static constexpr glm::vec3 kMove{3, 3, 3};
    static constexpr float kDuration = 1;
    void Start() override;
};

/// After `startDelay` moves `_rigidbody` to its start + `_move` (after `delay1`) and, when `loop`, back
/// (after `delay2`), endlessly, in physics steps. Kill() stops it and removes the component.
class Doge : public engine::Typed<Doge, engine::Component> {
  public:
    engine::Ref<engine::RigidBody> _rigidbody;
    bool loop = true;
    glm::vec3 _move{2, 0, 0};
    /// Seconds of one leg.
    float _duration = 1;
    float startDelay = 0, delay1 = 0, delay2 = 0;
    engine::Ease _ease = engine::Ease::InOutSine;
    engine::Tween tween;
    void Start() override;
    void OnDestroy() override;
    void Kill();

  private:
    engine::Routine CoStart();
    void Leg(bool outward);
    glm::vec3 start_{0};
    bool killed_ = false;
};

}  // namespace game
