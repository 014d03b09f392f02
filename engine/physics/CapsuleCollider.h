#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A capsule along local axis `Direction()` (0 X, 1 Y, 2 Z); `Height()` is the full length including
/// both caps (a height below twice the radius makes a sphere).
class CapsuleCollider : public engine::Typed<CapsuleCollider, Collider> {
  public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    int Direction() const { return direction_; }
    /// 0, 1 or 2; anything else is refused with an error.
    void SetDirection(int axis);

    btCollisionShape* BuildShape(glm::vec3 lossyScale, std::string& error) const override;
    float Volume(glm::vec3 lossyScale) const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
