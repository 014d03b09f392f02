/*
 * Builds a Bullet sphere and computes its volume, both from the absolute radius times the largest
 * absolute scale axis.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/internal/WorldImpl.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
    if (!CheckFinite("SphereCollider.radius", radius)) return;
    radius_ = radius;
    ShapeChanged();
}

btCollisionShape* SphereCollider::BuildShape(glm::vec3 scale, std::string& error) const {
    // Radius 0.5 at scale (1,-3,2) gives 1.5; mirrored axes count by size.
    float r = std::abs(radius_) * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    if (!std::isfinite(r)) {
        error = "radius or scale is not finite";
        return nullptr;
    }
    // The floor keeps a zero radius from making a degenerate shape.
    return new btSphereShape(std::max(r, 1e-4f));
}

float SphereCollider::Volume(glm::vec3 scale) const {
    float r = std::abs(radius_) * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    // The factor is 4/3 π.
    return 4.18879f * r * r * r;
}

}  // namespace engine
