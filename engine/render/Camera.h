#pragma once
// Camera: a perspective (or orthographic) view. Cameras look down their object's +Z with +Y up.
// Screen points are in pixels of the camera's target, origin at the bottom-left; z is the distance
// along the camera's forward axis.

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ray.h"
#include "engine/render/Registered.h"

namespace engine {

class RenderTexture;
class Material;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public engine::Typed<Camera, Component>, public Registered<Camera> {
  public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    /// Half the view height in world units (orthographic only).
    float orthographicSize = 5;
    /// Lower depth renders first; the highest-depth camera draws on top.
    float depth = 0;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1};
    /// Layers drawn (bit per layer).
    uint32_t cullingMask = 0xFFFFFFFFu;
    /// When set, the camera renders into this texture instead of the screen.
    std::shared_ptr<RenderTexture> targetTexture;

    /// In the current scene: the enabled camera tagged "MainCamera"; else the first enabled camera
    /// drawing to the screen; null when there is none.
    static Camera* Main();

    /// Size in pixels of what the camera renders into (screen or target texture).
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    /// Ray from the camera through a screen pixel (z ignored). Perspective rays start at the camera.
    Ray ScreenPointToRay(glm::vec3 screenPoint) const;
    Ray ViewportPointToRay(glm::vec3 viewportPoint) const;
    /// World point to (pixel x, pixel y, distance along forward). Points behind have negative z.
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    /// (pixel x, pixel y, distance along forward) to a world point.
    glm::vec3 ScreenToWorldPoint(glm::vec3 screenPoint) const;
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewportPoint) const;
};

/// A sky material for one camera, overriding RenderSettings' sky.
class Skybox : public engine::Typed<Skybox, Component> {
  public:
    std::shared_ptr<const Material> material;
};

}  // namespace engine
