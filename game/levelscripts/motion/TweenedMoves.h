#pragma once
// One-off tweened moves set off by something: a body sent to a point to swell there (Mover), a prop that
// moves once the level is won (OnCompleteMove), a train that rushes in when a corpse lands on the track
// (TriggerTrain), a car that keeps driving down its street (CarAccident), a push button
// (GimiicButtonPress) and a carried cone that falls off when hit (ConeBehavior).

#include <glm/glm.hpp>

#include "engine/assets/FieldTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class RigidBody;
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class ConeWalkTween;
class LevelServices;

/// Move(point) sends the object to the point over `duration` (Linear) while scaling it to 2 on every
/// axis (each axis keeps its sign), then pins its body there. The bindable Move() goes to `point`.
class Mover : public engine::Typed<Mover, engine::Component> {
  public:
    static constexpr float kScale = 2;
    float duration = 1;
    engine::Ref<engine::SceneObject> point;
    void Move(const engine::Transform& target);
    void Move();
    bool Pinned() const { return pinned_; }
    void FixedUpdate() override;

  private:
    bool pinned_ = false;
    glm::vec3 pinAt_{0};
};

/// Once the level is won, moves `target` to `goal` over `speed` seconds with `ease`.
class OnCompleteMove : public engine::Typed<OnCompleteMove, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> target;
    engine::Ref<engine::SceneObject> goal;
    /// Seconds of the move.
    float speed = 0.3f;
    engine::Ease ease = engine::Ease::Flash;
    void Start() override;
    void Update() override;

  private:
    engine::Ref<LevelServices> level_;
    bool moved_ = false;
};

/// When something on the dead-ragdoll layer touches it (or lies in its trigger), drives `train` to
/// x = 50 at `_speed` m/s (Linear), once.
class TriggerTrain : public engine::Typed<TriggerTrain, engine::Component> {
  public:
    static constexpr int kDeadRagdollLayer = 6;
    static constexpr float kGoalX = 50;
    engine::Ref<engine::SceneObject> train;
    float _speed = 30;
    bool Departed() const { return departed_; }
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

  private:
    void Touched(const engine::SceneObject* other);
    bool departed_ = false;
};

/// Drives `body` along z to the z of `goal` over `duration` with `ease`, again and again; 1.5 s into
/// each drive it writes an empty debug line.
class CarAccident : public engine::Typed<CarAccident, engine::Component> {
  public:
    static constexpr float kCallbackTime = 1.5f;
    engine::Ref<engine::RigidBody> body;
    engine::Ref<engine::SceneObject> goal;
    float duration = 2;
    engine::Ease ease = engine::Ease::Linear;
    engine::Sequence sequence;
    void Start() override;
    void OnDestroy() override;
};

/// OnPushed(): unless a push is under way, moves `buttonTop` onto `buttonBase` (0.1 s), raises
/// `onPushed` and moves the top back (0.2 s).
class GimiicButtonPress : public engine::Typed<GimiicButtonPress, engine::Component> {
  public:
    static constexpr float kDownSeconds = 0.1f;
    static constexpr float kUpSeconds = 0.2f;
    engine::Ref<engine::SceneObject> buttonTop;
    engine::Ref<engine::SceneObject> buttonBase;
    engine::EventList onPushed;
    bool IsPushing() const { return pushing_; }
    void Start() override;
    void OnPushed();

  private:
    bool pushing_ = false;
    glm::vec3 topStart_{0};
};

/// A cone carried by a ConeWalkTween: touched by the hand or by another cone it writes "hit" and
/// falls off (the walk's KillConeTween), once.
class ConeBehavior : public engine::Typed<ConeBehavior, engine::Component> {
  public:
    engine::Ref<ConeWalkTween> coneWalkTween;
    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    void Hit();
};

}  // namespace game
