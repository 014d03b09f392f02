#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A box of `Size()` (full edge lengths, local space) around `Center()`.
class BoxCollider : public engine::Typed<BoxCollider, Collider> {
  public:
    glm::vec3 Size() const { return size_; }
    void SetSize(glm::vec3 size);

    btCollisionShape* BuildShape(glm::vec3 lossyScale, std::string& error) const override;
    float Volume(glm::vec3 lossyScale) const override;

  private:
    glm::vec3 size_{1};
};

}  // namespace engine
