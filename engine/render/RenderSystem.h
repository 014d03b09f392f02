#pragma once
// RenderSystem: the scene's renderer. In the Render phase it draws every enabled camera (lowest
// depth first): shadow map for the main directional light, opaque meshes (instanced by mesh and
// material), sky, then transparent meshes and particles, trails and lines back to front.

#include "engine/core/Scene.h"

namespace engine {

class Camera;

class RenderSystem : public SceneSystem {
  public:
    explicit RenderSystem(Scene& scene);
    ~RenderSystem() override;
    int Order() const override { return 100; }
    void Render() override;

    /// Draws one camera now (the Render phase calls it for each camera).
    void RenderCamera(Camera& camera);

    /// Makes sure a scene with cameras renders (cameras call it when they wake).
    static void Ensure(Scene& scene) { scene.GetSystem<RenderSystem>(); }
};

/// Registers the render component types and asset loaders (materials, meshes, textures, sprites).
void RegisterRenderTypes();

}  // namespace engine
