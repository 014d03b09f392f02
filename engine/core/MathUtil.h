#pragma once
// Small vector and rotation helpers used across the engine and the game.

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

/// True when no component is NaN or infinite.
inline bool IsFinite(float v) { return std::isfinite(v); }
inline bool IsFinite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline bool IsFinite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool IsFinite(glm::vec4 v) { return IsFinite(glm::vec3(v)) && std::isfinite(v.w); }
inline bool IsFinite(glm::quat q) { return IsFinite(glm::vec3(q.x, q.y, q.z)) && std::isfinite(q.w); }

/// The rotation that turns +Z to `forward` and +Y as near `up` as it can (+X = up × forward, the
/// left-handed basis Transform::LookAt uses). When `forward` is (nearly) parallel to `up` another up is
/// taken (world +Z, or +Y when forward lies along Z); a zero or non-finite `forward` gives identity.
inline glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = glm::vec3(0, 1, 0)) {
    float length = glm::length(forward);
    if (!(length > 1e-6f) || !IsFinite(forward)) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = forward / length;
    float upLength = glm::length(up);
    glm::vec3 u = upLength > 1e-6f && IsFinite(up) ? up / upLength : glm::vec3(0, 1, 0);
    if (std::abs(glm::dot(f, u)) > 0.9999f)
        u = std::abs(f.z) > 0.9999f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    return glm::quatLookAtLH(f, u);
}

}  // namespace engine
