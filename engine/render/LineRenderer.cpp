/*
 * Turns a list of points into a ribbon of triangles that faces the camera. CollectDraws passes the
 * points from WorldPoints to BuildRibbon between BeginDynamic and EndDynamic, which bracket the
 * vertices as one draw. WorldBounds uses the same points, so both agree on space and looping.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

namespace engine {

void BuildRibbon(DrawList& list, const std::vector<glm::vec3>& pts, float w0, float w1, glm::vec4 c0,
                 glm::vec4 c1) {
    // A single point has no direction, and n - 1 would be a division by zero below.
    if (pts.size() < 2) return;
    size_t n = pts.size();
    std::vector<glm::vec3> left(n), right(n);
    std::vector<glm::vec4> colors(n);
    for (size_t i = 0; i < n; ++i) {
        // Progress goes by point index, not by distance, so unevenly spaced points stretch the
        // colour and width.
        float t = float(i) / float(n - 1);
        // Inner points use the line between both neighbours, which smooths the bend; the end
        // points use their one segment.
        glm::vec3 tangent = pts[std::min(i + 1, n - 1)] - pts[i == 0 ? 0 : i - 1];
        glm::vec3 toCamera = list.view.position - pts[i];
        glm::vec3 side = glm::cross(tangent, toCamera);
        float len = glm::length(side);
        // The cross product vanishes when points coincide or the line runs straight at the camera;
        // the view's up vector then stands in.
        side = len > 1e-6f ? side / len : list.view.up;
        float half = glm::mix(w0, w1, t) * 0.5f;
        left[i] = pts[i] - side * half;
        right[i] = pts[i] + side * half;
        colors[i] = glm::mix(c0, c1, t);
    }
    // Two triangles per segment: 3 points give 12 vertices, with u running 0, 0.5, 1.
    for (size_t i = 0; i + 1 < n; ++i) {
        float u0 = float(i) / float(n - 1), u1 = float(i + 1) / float(n - 1);
        DynamicVertex a{left[i], {u0, 0}, colors[i]}, b{right[i], {u0, 1}, colors[i]};
        DynamicVertex c{left[i + 1], {u1, 0}, colors[i + 1]}, d{right[i + 1], {u1, 1}, colors[i + 1]};
        list.vertices.insert(list.vertices.end(), {a, b, d, a, d, c});
    }
}

void LineRenderer::SetPosition(size_t index, glm::vec3 p) {
    // Writing past the end fills the gap with p too: index 4 on an empty list makes five equal
    // points.
    if (index >= positions.size()) positions.resize(index + 1, p);
    positions[index] = p;
}

std::vector<glm::vec3> LineRenderer::WorldPoints() const {
    std::vector<glm::vec3> pts = positions;
    if (!useWorldSpace)
        for (auto& p : pts) p = GetTransform().TransformPoint(p);
    // Repeating the first point closes the ring. Two points are left alone, as closing them would
    // retrace the same segment.
    if (loop && pts.size() > 2) pts.push_back(pts.front());
    return pts;
}

Bounds LineRenderer::WorldBounds() const {
    auto pts = WorldPoints();
    // With no points the bounds shrink to the object's own position.
    if (pts.empty()) return {GetTransform().Position(), GetTransform().Position()};
    Bounds b{pts[0], pts[0]};
    for (auto& p : pts) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

void LineRenderer::CollectDraws(DrawList& list) {
    size_t first = list.BeginDynamic();
    BuildRibbon(list, WorldPoints(), startWidth, endWidth, startColor, endColor);
    list.EndDynamic(MaterialAt(0), first, sortingOrder);
}

}  // namespace engine
