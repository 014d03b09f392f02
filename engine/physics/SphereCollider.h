#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A sphere of `Radius()` around `Center()`; the largest axis of the world scale scales the radius.
class SphereCollider : public engine::Typed<SphereCollider, Collider> {
  public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    btCollisionShape* BuildShape(glm::vec3 lossyScale, std::string& error) const override;
    float Volume(glm::vec3 lossyScale) const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace engine
