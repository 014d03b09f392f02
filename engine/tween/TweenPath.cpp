/*
 * Turns waypoints into a curve that can be walked at even speed. Build samples the curve and
 * stores the running length at each sample; PointAt finds a distance in that table and turns it
 * back into a segment and parameter for SegmentPoint. Both need the same points, type, closed flag
 * and resolution, or the table no longer fits the curve.
 */
#include "engine/tween/TweenPath.h"

#include <algorithm>
#include <cmath>

namespace engine::tweenpath {
namespace {

glm::vec3 SegmentPoint(const std::vector<glm::vec3>& pts, PathType type, bool closed, int segment, float u) {
    int n = static_cast<int>(pts.size());
    const glm::vec3& p1 = pts[segment];
    const glm::vec3& p2 = pts[segment + 1];
    if (type == PathType::Linear) return p1 + (p2 - p1) * u;
    // A closed path's last point repeats the first, so its neighbours wrap past it.
    glm::vec3 p0 = segment > 0 ? pts[segment - 1] : (closed && n > 2 ? pts[n - 2] : p1);
    glm::vec3 p3 = segment + 2 < n ? pts[segment + 2] : (closed && n > 2 ? pts[1] : p2);
    float u2 = u * u, u3 = u2 * u;
    return 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

// One sample gives a straight segment's exact length; the spline needs more.
int Samples(PathType type, int resolution) { return type == PathType::Linear ? 1 : std::max(1, resolution); }

}  // namespace

void Build(const std::vector<glm::vec3>& points, PathType type, bool closed, int resolution,
           std::vector<float>& lengths) {
    lengths.clear();
    if (points.size() < 2) return;
    int res = Samples(type, resolution);
    int segments = static_cast<int>(points.size()) - 1;
    lengths.push_back(0);
    glm::vec3 prev = points[0];
    float total = 0;
    for (int s = 0; s < segments; ++s) {
        for (int k = 1; k <= res; ++k) {
            glm::vec3 q = SegmentPoint(points, type, closed, s, static_cast<float>(k) / res);
            total += glm::length(q - prev);
            lengths.push_back(total);
            prev = q;
        }
    }
}

glm::vec3 PointAt(const std::vector<glm::vec3>& points, const std::vector<float>& lengths, PathType type,
                  bool closed, int resolution, float p) {
    if (points.empty()) return glm::vec3(0);
    if (points.size() < 2 || lengths.size() < 2) return points[0];
    p = std::clamp(p, 0.0f, 1.0f);
    int res = Samples(type, resolution);
    float total = lengths.back();
    if (total <= 0) return points[0];
    float d = p * total;
    // The first entry beyond d ends the span that holds it; the clamp keeps j + 1 inside the table
    // when p is 1.
    size_t j = std::upper_bound(lengths.begin(), lengths.end(), d) - lengths.begin();
    j = std::clamp<size_t>(j, 1, lengths.size() - 1) - 1;
    float span = lengths[j + 1] - lengths[j];
    float frac = span > 0 ? (d - lengths[j]) / span : 0;
    // With 4 samples per segment, j = 5 and frac = 0.5 give 5.5 / 4 = 1.375: segment 1 at u =
    // 0.375.
    float global = (static_cast<float>(j) + frac) / res;
    int segment = std::min(static_cast<int>(global), static_cast<int>(points.size()) - 2);
    return SegmentPoint(points, type, closed, segment, global - segment);
}

}  // namespace engine::tweenpath
