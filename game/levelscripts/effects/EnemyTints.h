#pragma once
// Looks laid over enemies: blood when one dies, a colour that rises over an enemy from the feet,
// a screen colour (fixed or cycling through the hues) over everything that moves, and a box that
// keeps wrapping an enemy's body.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
class Renderer;
class Scene;
}  // namespace engine

namespace game {

class Enemy;
class EnemyEyeRenderersCache;

/// The renderers an effect colours: the listed ones, each enemy's body mesh, the eyes of each cache and
/// the current hand's renderers (skin, arm and cuff), without repeats.
std::vector<engine::Renderer*> CollectEffectRenderers(
    const std::vector<engine::Ref<engine::Renderer>>& renderers,
    const std::vector<engine::Ref<Enemy>>& enemies,
    const std::vector<engine::Ref<EnemyEyeRenderersCache>>& eyes, engine::Scene& scene);

/// Plays its particles once its enemy is killed.
class blood : public engine::Typed<blood, engine::Component> {
  public:
    engine::Ref<engine::ParticleSystem> _particleSystem;
    /// Found on this object or a parent when unset.
    engine::Ref<Enemy> _enemy;

    void Awake() override;
    void Update() override;

  private:
    bool played_ = false;
};

/// Covers its enemy from the top down with the material's ratio colour over TIME1 seconds, while its
/// head tracking blinks on and off every TIME2 / 2 seconds.
class Vend016Controller : public engine::Typed<Vend016Controller, engine::Component> {
  public:
    static constexpr float TIME1 = 10, TIME2 = 2;
    engine::Ref<Enemy> enemy;

    /// "_Ratio" with `remaining` seconds left: 1.5 at the start, −2 from the end on.
    static float Ratio(float remaining);
    /// Head tracking `elapsed` seconds after start: on for the first half of each TIME2.
    static bool LookAt(float elapsed);
    void Start() override;
    void Update() override;

  private:
    void Apply();
    float elapsed_ = 0;
};

/// Sets "_ScreenColor" every frame on the enemies, their eyes, the hand and listed renderers.
class MatrixEffectVisualManager : public engine::Typed<MatrixEffectVisualManager, engine::Component> {
  public:
    std::vector<engine::Ref<engine::Renderer>> renderers;
    std::vector<engine::Ref<Enemy>> enemies;
    std::vector<engine::Ref<EnemyEyeRenderersCache>> enemyEyeRenderersCaches;
    glm::vec4 screenColor{0, 1, 0, 0.5f};
    bool autoTransitionHSVEnabled = false;
    float transitionInitialHue = 0;
    float transitionHueSpeed = 1;
    float transitionSaturation = 1;
    float transitionValue = 1;

    /// The colour `elapsed` seconds after start; a cycling hue keeps screenColor's alpha.
    glm::vec4 ColorAt(float elapsed) const;
    static glm::vec3 HsvToRgb(float h, float s, float v);
    void Update() override;

  private:
    float elapsed_ = 0;
};

/// Keeps its own box fitted to the target enemy's body each frame, scaled by `boundsExpander`.
class PlaneCoveringEnemy : public engine::Typed<PlaneCoveringEnemy, engine::Component> {
  public:
    engine::Ref<Enemy> targetEnemy;
    glm::vec3 boundsExpander{1, 1, 1};
    void LateUpdate() override;
};

}  // namespace game
