#pragma once
// Small vector helpers shared by the game folders.

#include <glm/glm.hpp>

namespace game {

/// `v` normalised, or zero when it is 1e-5 long or shorter.
inline glm::vec3 SafeNormalize(glm::vec3 v) {
    float len = glm::length(v);
    return len <= 1e-5f ? glm::vec3(0) : v / len;
}

}  // namespace game
