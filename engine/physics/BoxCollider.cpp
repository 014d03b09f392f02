/*
 * Stores the box size and turns it, together with the world scale, into a Bullet box shape and a
 * volume; a size change only marks the shape for rebuilding.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/internal/WorldImpl.h"

namespace engine {

void BoxCollider::SetSize(glm::vec3 size) {
    if (!CheckFinite("BoxCollider.size", size)) return;
    size_ = size;
    ShapeChanged();
}

btCollisionShape* BoxCollider::BuildShape(glm::vec3 scale, std::string& error) const {
    glm::vec3 half = glm::abs(size_ * scale) * 0.5f;
    if (!internal::Finite(half)) {
        error = "size or scale is not finite";
        return nullptr;
    }
    // A flat box still needs thickness: a size of 0 on one axis gives a half extent of 1e-4 there.
    half = glm::max(half, glm::vec3(1e-4f));
    auto* shape = new btBoxShape(internal::ToBt(half));
    // Bullet keeps a margin inside the box; keep it below the thinnest half extent.
    shape->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
    return shape;
}

float BoxCollider::Volume(glm::vec3 scale) const {
    glm::vec3 s = glm::abs(size_ * scale);
    return s.x * s.y * s.z;
}

}  // namespace engine
