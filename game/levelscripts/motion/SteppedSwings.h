#pragma once
// Motion stepped by the script itself rather than by the tween service: an enemy swaying in a routine
// it advances each frame (qe_10), and a symbol over a mouth that throbs and wiggles on two looping
// timers advanced each physics step (SymbolOnMouthController).

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "util/ManualCoroutine.h"
#include "util/ManualTimer.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine

namespace game {

class Enemy;

/// Sets `animator` to speed 2, then swings its own local rotation from `from` to `to` and back, 0.8 s
/// each way, until `enemy` is killed (for ever without one); stepped once per frame.
class qe_10 : public engine::Typed<qe_10, engine::Component> {
  public:
    static constexpr float kAnimatorSpeed = 2;
    static constexpr float kSwingSeconds = 0.8f;
    engine::Ref<Enemy> enemy;
    engine::Ref<engine::Animator> animator;
    /// Local Euler angles, degrees, of the two ends of the swing.
    glm::vec3 from{0, 150, 0};
    glm::vec3 to{0, 210, 0};
    void Start() override;
    void Update() override;
    bool Running() const { return routine_.has_value(); }

  private:
    engine::Routine CoSwing();
    bool EnemyAlive() const;
    std::optional<util::ManualCoroutine> routine_;
};

/// A value along a curve of (time, value) keys, linear between keys and flat outside them; an empty
/// curve is the straight line value = time.
float SampleKeyCurve(const std::vector<glm::vec2>& keys, float time);

/// Two looping timers drive `symbol` each physics step: its scale goes from its start scale to start ×
/// `scaleAnimationTargetScale` along `scaleAnimationCurve`; its rotation is Euler (0, 180, ±
/// `rotationAnimationAngle` × `rotationAnimationCurve`), the sign flipping after every rotation loop.
class SymbolOnMouthController : public engine::Typed<SymbolOnMouthController, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> symbol;
    float scaleAnimationTargetScale = 1.3f;
    float scaleAnimationDuration = 1;
    /// (time 0..1, weight 0..1) keys: 0 is the start scale, 1 the target scale.
    std::vector<glm::vec2> scaleAnimationCurve{{0, 0}, {0.5f, 1}, {1, 0}};
    /// Degrees at weight 1.
    float rotationAnimationAngle = 15;
    float rotationAnimationDuration = 1;
    std::vector<glm::vec2> rotationAnimationCurve{{0, 0}, {0.5f, 1}, {1, 0}};

    float RotationSign() const { return sign_; }
    void Start() override;
    void FixedUpdate() override;

  private:
    util::ManualTimer scaleTimer_{1};
    util::ManualTimer rotationTimer_{1};
    glm::vec3 startScale_{1};
    float sign_ = 1;
};

}  // namespace game
