#pragma once
// TrailRenderer: a ribbon behind a moving object. Points older than `time` seconds fall away;
// setting time to 0 clears the trail and stops it (set it above 0 again to resume).

#include <deque>
#include <glm/glm.hpp>

#include "engine/render/Renderer.h"

namespace engine {

class TrailRenderer : public engine::Typed<TrailRenderer, Renderer> {
  public:
    /// Seconds a point lives; 0 = no trail.
    float time = 0.3f;
    float startWidth = 0.3f, endWidth = 0;
    glm::vec4 startColor{1, 1, 1, 1}, endColor{1, 1, 1, 0};
    /// A new point is added once the object moved this far.
    float minVertexDistance = 0.05f;
    bool emitting = true;

    void SetTime(float seconds);
    void Clear();
    size_t PointCount() const { return points_.size(); }

    void LateUpdate() override;
    Bounds WorldBounds() const override;
    void CollectDraws(DrawList& list) override;

  private:
    struct Point {
        glm::vec3 position;
        double born;
    };
    std::deque<Point> points_;
};

}  // namespace engine
