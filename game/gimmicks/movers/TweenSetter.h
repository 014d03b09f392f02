#pragma once
// Enemy-bound tweens: a TweenSetter is set by the EnemyTweener on the same enemy at start and unset
// when that enemy dies. PathMover sends several PathFollowTween objects along shared paths in turn.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class ParticleSystem;
class RigidBody;
}  // namespace engine

namespace game {

class Enemy;

class TweenSetter : public engine::Typed<TweenSetter, engine::Component> {
  public:
    virtual void SetTween() {}
    virtual void UnSetTween() {}
};

/// Laps a closed Catmull-Rom path through `pathes` every `moveSpeed` seconds, looking ahead.
class PathFollowTween : public engine::Typed<PathFollowTween, TweenSetter> {
  public:
    /// Their world positions are appended to `pathes` at creation.
    std::vector<engine::Ref<engine::SceneObject>> _pathes;
    glm::vec3 lookAtVector{0, 0, 1};
    std::vector<glm::vec3> pathes;
    /// Seconds per lap.
    float moveSpeed = 5;

    void Awake() override;
    void SetTween() override;
    void UnSetTween() override;
};

/// Makes its body kinematic and rises by moveYAmount once; feathers fly when unset.
class SlowDownTween : public engine::Typed<SlowDownTween, TweenSetter> {
  public:
    engine::Ref<engine::RigidBody> _rigidbody;
    float moveYAmount = 1;
    float moveDuration = 1;
    engine::Ease ease = engine::Ease::OutQuad;
    engine::Ref<engine::ParticleSystem> feathers;
    void SetTween() override;
    void UnSetTween() override;
};

/// Bobs up and down by moveYAmount for ever; feathers fly when unset.
class WingFlyingTween : public engine::Typed<WingFlyingTween, TweenSetter> {
  public:
    float moveYAmount = 0.5f;
    float moveDuration = 1;
    engine::Ease ease = engine::Ease::InOutSine;
    engine::Ref<engine::ParticleSystem> feathers;
    void SetTween() override;
    void UnSetTween() override;
};

class EnemyTweener : public engine::Typed<EnemyTweener, engine::Component> {
  public:
    engine::Ref<TweenSetter> tween;
    bool isNotSetOnAwake = false;
    bool isUnsetTween = false;
    engine::Ref<Enemy> _enemy;
    void Start() override;
    void Update() override;
};

class PathMover : public engine::Typed<PathMover, engine::Component> {
  public:
    std::vector<engine::Ref<engine::SceneObject>> pathParents;
    std::vector<engine::Ref<PathFollowTween>> targets;
    /// Seconds between departures.
    float delayTime = 1;
    /// Lap seconds given to each target.
    float moveDuration = 5;
    std::vector<std::vector<glm::vec3>> pathes;
    float delayAmount = 0;
    int pathIndex = 0;

    void Awake() override;
    void Start() override;

  private:
    engine::Routine CoDepart(engine::Ref<PathFollowTween> target, float delay);
};

}  // namespace game
