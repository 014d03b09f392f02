#pragma once
// Stage machinery played by tweens: curtains that swing open and shut (CartainBehavior) and a claw
// crane that grabs whichever enemy walks under it and drops it aside (CraneBehavior).

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class SceneObject;
}

namespace game {

class Enemy;

/// SetCurtain() swings the curtain parts in turn: forward, part i turns to ±180° about its y axis (the
/// sign alternating, the last part ±90°), each starting `delayAddAmount` after the one before;
/// backward, the parts turn back to 0 from the last to the first. Each call flips the mode.
class CartainBehavior : public engine::Typed<CartainBehavior, engine::Component> {
  public:
    std::vector<engine::Ref<engine::SceneObject>> curtains;
    /// Seconds each part takes to turn.
    float duration = 1;
    float delayAddAmount = 0.2f;
    bool isSetOnStart = false;
    /// Raised by templates or animations: swings the curtains at the next frame when they are still.
    bool set = false;
    bool isForward = true;
    bool isMoving = false;

    /// Angle, degrees about y, that part `index` of `count` reaches in the forward mode.
    static float ForwardAngle(int index, int count);

    void Awake() override;
    void Start() override;
    void Update() override;
    void SetCurtain();

  private:
    std::vector<float> angles_;
    std::vector<glm::quat> rest_;
    std::vector<engine::Tween> tweens_;
    int running_ = 0;
};

/// A claw crane played as a loop of tweens: the arm goes down, the pinches close, the enemy that entered
/// the claw's trigger is held (kinematic, "Idle"), the arm rises and moves aside, lets go and opens.
class CraneBehavior : public engine::Typed<CraneBehavior, engine::Component> {
  public:
    static constexpr float kClosedAngle = 10;
    static constexpr float kOpenAngle = 45;
    static constexpr float kOpenSeconds = 0.1f;
    engine::Ref<engine::SceneObject> arm;
    std::vector<engine::Ref<engine::SceneObject>> pinches;
    /// The point a held enemy follows.
    engine::Ref<engine::SceneObject> setTargetTransform;
    float armDownAmount = 2;
    float armHorizontalMoveAmount = 2;
    /// Seconds of each arm move.
    float moveDuration = 1;
    /// Seconds the pinches take to close.
    float pinchDuration = 0.3f;
    bool isLoop = true;

    Enemy* Target() const { return target_.Get(); }
    bool IsGrabbing() const { return grabbing_; }

    void Start() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;

  private:
    void PlayCycle();
    void Grab();
    void Release();

    engine::Ref<Enemy> target_;
    bool grabbing_ = false;
    float direction_ = 1;
    float targetStartY_ = 0;
    engine::Sequence sequence_;
};

}  // namespace game
