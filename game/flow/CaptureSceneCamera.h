#pragma once
// CaptureSceneCamera: renders the scene from the main camera's viewpoint into a screen-sized texture
// every frame (what its own camera's culling mask lets through), for materials that show the scene
// behind an object. AttachSceneTextureToEnemy puts that texture on enemies.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class RenderTexture;
class Skybox;
}  // namespace engine

namespace game {

class Enemy;

class CaptureSceneCamera : public engine::Typed<CaptureSceneCamera, engine::Component> {
  public:
    /// Its own camera; it renders into RenderTexture().
    engine::Ref<engine::Camera> selfCamera;
    /// Its own sky (added when missing), a copy of the main camera's.
    engine::Ref<engine::Skybox> skybox;
    engine::Ref<engine::Camera> targetCamera;
    engine::Ref<engine::Skybox> targetSkybox;

    /// The capture, screen-sized; null before the first frame.
    std::shared_ptr<engine::RenderTexture> RenderTexture() const;

    void Awake() override;
    void LateUpdate() override;

  private:
    void FindTarget();
    bool skyboxSearched_ = false;
};

class AttachSceneTextureToEnemy : public engine::Typed<AttachSceneTextureToEnemy, engine::Component> {
  public:
    engine::Ref<CaptureSceneCamera> captureSceneCamera;
    std::vector<engine::Ref<Enemy>> enemies;
    /// How much of the captured scene shows through the enemies: 0 none, 1 only the scene.
    float blend = 0.8f;

    void LateUpdate() override;
};

}  // namespace game
