#pragma once
// Light: the scene's directional light (sun) casts the shadows; the renderer uses the brightest
// enabled directional light. Point and spot lights are data for scripts and custom shaders.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Registered.h"

namespace engine {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light : public engine::Typed<Light, Component>, public Registered<Light> {
  public:
    LightType type = LightType::Directional;
    glm::vec4 color{1, 0.96f, 0.9f, 1};
    float intensity = 1;
    LightShadows shadows = LightShadows::Soft;
    /// 0 = no darkening in shadow, 1 = full.
    float shadowStrength = 0.6f;
    /// Depth bias in world units, against shadow acne.
    float shadowBias = 0.05f;
    float range = 10;      // point and spot
    float spotAngle = 30;  // degrees, full cone

    /// Direction the light travels (its object's +Z).
    glm::vec3 Direction() const;
};

}  // namespace engine
