#pragma once
// Step tweens: one motion of their own object that a TweensHandler starts, reverses or kills, and
// that reports when the step is finished. Each starts by itself when first enabled if isUseOnStart.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/core/GimmickContracts.h"

namespace game {

class TweenBase : public engine::Typed<TweenBase, engine::Component>, public IStepTween {
  public:
    /// true: targetVector is an offset from the current value; false: an absolute value.
    bool isUseDefaultValue = true;
    /// Target position, or target local Euler angles in degrees.
    glm::vec3 targetVector{0};
    /// Seconds.
    float behaveDuration = 1;
    float delayDuration = 0;
    bool isUseOnStart = false;
    engine::Ease _ease = engine::Ease::OutQuad;
    /// −1 is endless.
    int loopAmount = 1;
    engine::LoopType _loopType = engine::LoopType::Restart;
    engine::UpdateType _updateType = engine::UpdateType::Normal;
    bool _isBehaviorFinished = false;

    bool isBehaviorFinished() const { return _isBehaviorFinished; }
    void StartTween() override {}
    TweenMotion Motion() const override { return TweenMotion::Other; }
    virtual void ReverseTween() {}
    virtual void KillTweenBehavior() {}

    void Start() override;

  protected:
    engine::Tween tween_;
};

/// Moves its world position to targetVector (or by it); the reverse goes back.
class SimpleMove : public engine::Typed<SimpleMove, TweenBase> {
  public:
    TweenMotion Motion() const override { return TweenMotion::Move; }
    void StartTween() override;
    /// Offset mode: back by targetVector. Absolute mode: back to where the last forward move began
    /// (to −targetVector when none ran yet).
    void ReverseTween() override;
    void KillTweenBehavior() override;

  private:
    glm::vec3 forwardStart_{0};
    bool movedForward_ = false;
};

/// Turns its local Euler angles to targetVector (or by it), the shortest way; the reverse turns back.
class SimpleRotate : public engine::Typed<SimpleRotate, TweenBase> {
  public:
    TweenMotion Motion() const override { return TweenMotion::Rotate; }
    void StartTween() override;
    void ReverseTween() override;
    void KillTweenBehavior() override;

  private:
    glm::vec3 forwardStart_{0};
    bool movedForward_ = false;
};

/// Shakes its position; never reports finished (a handler waits on it for ever).
class SimpleShake : public engine::Typed<SimpleShake, TweenBase> {
  public:
    TweenMotion Motion() const override { return TweenMotion::Shake; }
    float strength = 0.3f;
    int vibrato = 10;
    float randomness = 90;
    bool isFade = true;
    void StartTween() override;
    /// Stops the shake where it is.
    void KillTweenBehavior() override;
};

/// Follows the points below `pathParent` (collected at creation) from the first point. The finished
/// flag is set on completion and not cleared at the start, so a second run reports finished at once.
class SimplePathFollowTween : public engine::Typed<SimplePathFollowTween, TweenBase> {
  public:
    engine::Ref<engine::SceneObject> pathParent;
    engine::PathType _pathType = engine::PathType::Linear;
    bool isSetLookAt = true;
    float lookAtForwardTime = 0.05f;
    glm::vec3 lookAtTargetAxis{0, 0, 1};
    std::vector<glm::vec3> path;

    void Awake() override;
    void StartTween() override;
    /// Follows the path from its last point back to its first.
    void ReverseTween() override;

  private:
    void Follow(std::vector<glm::vec3> points);
};

/// World positions of every transform below `parent` in hierarchy order (the parent excluded).
std::vector<glm::vec3> CollectPath(const engine::SceneObject& parent);

}  // namespace game
