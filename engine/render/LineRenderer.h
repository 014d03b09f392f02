#pragma once
// LineRenderer: a camera-facing ribbon through a list of points.

#include <glm/glm.hpp>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public engine::Typed<LineRenderer, Renderer> {
  public:
    std::vector<glm::vec3> positions;
    /// Points are in world space, else in this object's space.
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f, endWidth = 0.1f;
    glm::vec4 startColor{1, 1, 1, 1}, endColor{1, 1, 1, 1};

    void SetPositions(std::vector<glm::vec3> points) { positions = std::move(points); }
    void SetPosition(size_t index, glm::vec3 p);
    size_t PositionCount() const { return positions.size(); }

    Bounds WorldBounds() const override;
    void CollectDraws(DrawList& list) override;

  private:
    std::vector<glm::vec3> WorldPoints() const;
};

/// Appends a camera-facing ribbon through `points` (width and colour lerped along it) to `list`.
void BuildRibbon(DrawList& list, const std::vector<glm::vec3>& points, float startWidth, float endWidth,
                 glm::vec4 startColor, glm::vec4 endColor);

}  // namespace engine
