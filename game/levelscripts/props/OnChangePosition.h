#pragma once
// OnChangePosition: a hole that moves through a flat ground. Its x stays between `min` and `max`, and
// whenever it has moved the ground's surface is cut again around it: the renderer's mesh and the
// (exact, static) mesh collider are rebuilt from the ground's outline minus the hole's circle.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/MeshData.h"
#include "engine/core/Ref.h"

namespace game {

class OnChangePosition : public engine::Typed<OnChangePosition, engine::Component> {
  public:
    static constexpr int kSegments = 24;
    float min = -3;
    float max = 3;
    /// Hole radius in units of this object's x scale.
    float initialScale = 0.5f;
    /// The ground: its MeshRenderer and MeshCollider are replaced; its outline is `groundSize` (x, z)
    /// around its origin, facing up.
    engine::Ref<engine::SceneObject> ground;
    glm::vec2 groundSize{10, 10};

    void Start() override;
    void LateUpdate() override;
    int Rebuilds() const { return rebuilds_; }

    /// The top surface of a `size` rectangle (x, z around the origin) without a circle of `radius` at
    /// `centre` (the circle is clipped to stay a border's width inside). Triangles face +y.
    static engine::MeshData CutHole(glm::vec2 size, glm::vec2 centre, float radius, int segments = kSegments);

  private:
    void Rebuild();
    glm::vec3 cutAt_{0};
    bool built_ = false;
    int rebuilds_ = 0;
};

}  // namespace game
