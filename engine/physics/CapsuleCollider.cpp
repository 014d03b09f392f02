/*
 * Keeps a capsule's radius, full height and axis, and derives both the Bullet shape and the volume
 * from the same scaled radius and height. Setters refuse unusable values before storing them and
 * then mark the shape as changed.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine {
namespace {
// Radius scales with the larger of the two cross axes, length with the capsule's own axis.
void Scaled(float radius, float height, int axis, glm::vec3 scale, float& r, float& h) {
    glm::vec3 s = glm::abs(scale);
    // With axis 1, radius 0.5, height 2 and scale (1, 3, 2), cross is 2, so r is 1 and h is 6.
    float cross = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    r = std::abs(radius) * cross;
    h = std::abs(height) * s[axis];
}
}  // namespace

void CapsuleCollider::SetRadius(float radius) {
    if (!CheckFinite("CapsuleCollider.radius", radius)) return;
    radius_ = radius;
    ShapeChanged();
}
void CapsuleCollider::SetHeight(float height) {
    if (!CheckFinite("CapsuleCollider.height", height)) return;
    height_ = height;
    ShapeChanged();
}
void CapsuleCollider::SetDirection(int axis) {
    // The stored axis later indexes a glm vector in Scaled, so it must stay within 0 to 2.
    if (axis < 0 || axis > 2) {
        Log::Error("CapsuleCollider.direction: " + std::to_string(axis) + " on '" + Object().Path() +
                   "' is not an axis; use 0 (X), 1 (Y) or 2 (Z)");
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

btCollisionShape* CapsuleCollider::BuildShape(glm::vec3 scale, std::string& error) const {
    float r, h;
    Scaled(radius_, height_, direction_, scale, r, h);
    if (!std::isfinite(r) || !std::isfinite(h)) {
        error = "radius, height or scale is not finite";
        return nullptr;
    }
    r = std::max(r, 1e-4f);
    // Bullet wants the length between the cap centres, not the full height: h 6 and r 1 leave 4. A
    // height below two radii leaves 0, a sphere.
    float cylinder = std::max(0.0f, h - 2 * r);
    if (direction_ == 0) return new btCapsuleShapeX(r, cylinder);
    if (direction_ == 2) return new btCapsuleShapeZ(r, cylinder);
    return new btCapsuleShape(r, cylinder);
}

float CapsuleCollider::Volume(glm::vec3 scale) const {
    float r, h;
    Scaled(radius_, height_, direction_, scale, r, h);
    float cylinder = std::max(0.0f, h - 2 * r);
    return 3.14159265f * r * r * cylinder + 4.18879f * r * r * r;
}

}  // namespace engine
