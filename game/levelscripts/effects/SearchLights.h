#pragma once
// Search lights that chase the player's aim, drawn by the materials of the things they sweep over
// (the toon shader's spot-light arrays) and by their own cones.

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Light;
class Renderer;
}  // namespace engine

namespace game {

class Enemy;
class EnemyEyeRenderersCache;

class SearchLight : public engine::Typed<SearchLight, engine::Component> {
  public:
    static constexpr int LOOK_TARGET_LAYER_ID = 1;
    static constexpr float kRayLength = 10000;

    /// Colour, intensity, range and cone angle of the light (a spot Light on this object).
    engine::Ref<engine::Light> spotLight;
    /// The visible cone: its apex at this object, opening along +Z.
    engine::Ref<engine::SceneObject> cone;
    engine::Ref<engine::Renderer> coneRenderer;
    /// Aim at the target itself; off: at what the camera sees through it.
    bool lookRagdollPartsEnabled = true;
    float rotationSlerpRate = 0.1f;
    float minDistanceForAutoScale = 4;
    /// Inner edge of the soft border, as a share of the cone's half angle.
    float penumbraRatio = 0.8f;

    /// Turns towards the target (fully when `immediately`), scales the cone and colours it.
    void Aim(bool immediately);
    /// Cone scale factor for a target `distance` away.
    static float ConeScale(float distance, float minDistance);
    /// The point to turn to; none while the player aims at nothing.
    std::optional<glm::vec3> AimPoint() const;

    glm::vec4 Color() const;
    float Intensity() const;
    float Range() const;
    float ConeCos() const;
    float PenumbraCos() const;

  private:
    bool baseScaleKnown_ = false;
    glm::vec3 baseScale_{1};
};

class SearchLightVisualManager : public engine::Typed<SearchLightVisualManager, engine::Component> {
  public:
    /// The toon shader draws this many spot lights; later ones are left out.
    static constexpr size_t kMaxLights = 4;
    std::vector<engine::Ref<SearchLight>> searchLights;
    std::vector<engine::Ref<engine::Renderer>> renderers;
    std::vector<engine::Ref<Enemy>> enemies;
    std::vector<engine::Ref<EnemyEyeRenderersCache>> enemyEyeRenderersCaches;

    void Start() override;
    void Update() override;

  private:
    void Write();
};

}  // namespace game
