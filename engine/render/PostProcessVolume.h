#pragma once
// PostProcessVolume: a full-screen colour grade applied to the screen cameras' image while the
// volume is enabled (the last enabled volume wins). Disabling it is the on/off switch levels use.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Registered.h"

namespace engine {

class PostProcessVolume : public engine::Typed<PostProcessVolume, Component>,
                          public Registered<PostProcessVolume> {
  public:
    /// 0 = no effect, 1 = full grade.
    float weight = 1;
    /// Exposure in stops (0 = unchanged).
    float exposure = 0;
    float contrast = 1;
    float saturation = 1;
    /// Multiplied into the image.
    glm::vec4 colorFilter{1, 1, 1, 1};
    /// Darkens the corners: 0 = none, 1 = strong.
    float vignette = 0;

    /// The volume in force, or null.
    static PostProcessVolume* Active();
};

}  // namespace engine
