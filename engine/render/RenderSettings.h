#pragma once
// RenderSettings: process-wide look and quality. Quality values change at run time without
// recreating the window; the renderer resizes its targets on the next frame.

#include <glm/glm.hpp>
#include <memory>

namespace engine {

class Material;

class RenderSettings {
  public:
    /// The sky drawn by cameras that clear to sky (a camera's Skybox component overrides it).
    static std::shared_ptr<const Material> Skybox();
    static void SetSkybox(std::shared_ptr<const Material> material);
    /// Light added to every lit surface.
    static glm::vec4 AmbientLight() { return ambient_; }
    static void SetAmbientLight(glm::vec4 c) { ambient_ = c; }

    /// Scale of the 3D render target against the screen, 0.25..2 (UI always draws at screen size).
    static float RenderScale() { return renderScale_; }
    static void SetRenderScale(float scale);
    /// Multisample count of the 3D target: 1, 2 or 4. Other values are applied as 1, with a warning.
    static int Msaa() { return msaa_; }
    static void SetMsaa(int samples);
    /// Shadow cascades: 1 or 2 (0 switches shadows off).
    static int ShadowCascades() { return cascades_; }
    static void SetShadowCascades(int count);
    /// Distance from the camera, in world units, up to which shadows are drawn.
    static float ShadowDistance() { return shadowDistance_; }
    static void SetShadowDistance(float distance);
    /// Pixels per side of one cascade's shadow map, 128..4096 (rounded to a power of two).
    static int ShadowMapSize() { return shadowMapSize_; }
    static void SetShadowMapSize(int size);

    /// Back to the start-up values (tests).
    static void Reset();

  private:
    static inline glm::vec4 ambient_{0.42f, 0.45f, 0.55f, 1};
    static inline float renderScale_ = 1;
    static inline int msaa_ = 1;
    static inline int cascades_ = 1;
    static inline float shadowDistance_ = 64;
    static inline int shadowMapSize_ = 1024;
};

}  // namespace engine
