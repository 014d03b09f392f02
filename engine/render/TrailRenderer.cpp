/*
 * Records where the object has been and draws it as a ribbon. LateUpdate drops expired points from
 * the front of the deque and adds new ones at the back, so points stay in order of birth and
 * expiry can stop at the first young one. CollectDraws hands them on in that order.
 */
#include "engine/render/TrailRenderer.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/LineRenderer.h"

namespace engine {

void TrailRenderer::SetTime(float seconds) {
    // NaN and infinity count as 0, which clears the trail.
    time = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
    if (time <= 0) Clear();
}

void TrailRenderer::Clear() { points_.clear(); }

void TrailRenderer::LateUpdate() {
    double now = Time::Seconds();
    if (time <= 0) {
        points_.clear();
        return;
    }
    while (!points_.empty() && now - points_.front().born > time) points_.pop_front();
    if (!emitting) return;
    glm::vec3 p = GetTransform().Position();
    // With a spacing of 0.05, a move of 0.03 adds no point but renews the newest one's birth time,
    // so it does not expire while the object rests.
    if (points_.empty() || glm::length(p - points_.back().position) >= minVertexDistance)
        points_.push_back({p, now});
    else
        points_.back().born = now;  // the head follows the object while it rests
}

Bounds TrailRenderer::WorldBounds() const {
    glm::vec3 c = GetTransform().Position();
    Bounds b{c, c};
    for (auto& p : points_) {
        b.min = glm::min(b.min, p.position);
        b.max = glm::max(b.max, p.position);
    }
    return b;
}

void TrailRenderer::CollectDraws(DrawList& list) {
    if (time <= 0 || points_.size() < 2) return;
    // Oldest first, so width and colour run from the tail (end) to the head (start).
    std::vector<glm::vec3> pts;
    pts.reserve(points_.size());
    for (auto& p : points_) pts.push_back(p.position);
    size_t first = list.BeginDynamic();
    BuildRibbon(list, pts, endWidth, startWidth, endColor, startColor);
    list.EndDynamic(MaterialAt(0), first, sortingOrder);
}

}  // namespace engine
