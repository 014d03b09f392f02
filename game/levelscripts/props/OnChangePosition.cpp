/*
 * Keeps a round hole in a flat ground under a moving object. LateUpdate clamps the object's x and
 * compares its position with cutAt_, the place of the last cut; a difference triggers Rebuild.
 * Rebuild converts the position and radius to the ground's local space, has CutHole build the
 * surface, and gives the result to both renderer and collider so that they agree.
 */
#include "game/levelscripts/props/OnChangePosition.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace game {

namespace {
constexpr float kMoveEpsilon = 1e-4f;
constexpr float kBorder = 0.05f;

/// Where the ray from `c` at angle `a` leaves the rectangle of half size `h`.
glm::vec2 OnOutline(glm::vec2 c, float a, glm::vec2 h) {
    glm::vec2 d(std::cos(a), std::sin(a));
    // The nearer of the vertical and horizontal edges wins. From c = (1, 0) at angle 0 with h =
    // (5, 5), t is 4 and the result (5, 0); the y test is skipped since d.y is 0 and would be a
    // divisor.
    float t = 1e9f;
    if (std::abs(d.x) > 1e-6f) t = std::min(t, ((d.x > 0 ? h.x : -h.x) - c.x) / d.x);
    if (std::abs(d.y) > 1e-6f) t = std::min(t, ((d.y > 0 ? h.y : -h.y) - c.y) / d.y);
    return c + d * t;
}
}  // namespace

engine::MeshData OnChangePosition::CutHole(glm::vec2 size, glm::vec2 centre, float radius, int segments) {
    // These limits keep the centre strictly inside and room positive, as the clamp of radius
    // needs. For a 10 by 10 ground, a centre at x = 4.95 moves to 4.9, room becomes 0.05, and a
    // radius of 0.5 shrinks to 0.05.
    glm::vec2 h = glm::max(size * 0.5f, glm::vec2(2 * kBorder));
    centre = glm::clamp(centre, -h + 2 * kBorder, h - 2 * kBorder);
    float room = std::min({h.x - std::abs(centre.x), h.y - std::abs(centre.y)}) - kBorder;
    radius = std::clamp(radius, 0.0f, room);
    segments = std::max(segments, 3);
    // Angles of the circle's points plus the rectangle's corners seen from the centre, in order, so each
    // slice between two angles is a quad from the circle out to a straight piece of the outline.
    std::vector<float> angles;
    for (int i = 0; i < segments; ++i) angles.push_back(2 * 3.14159265f * i / segments);
    for (glm::vec2 corner :
         {glm::vec2(h.x, h.y), glm::vec2(-h.x, h.y), glm::vec2(-h.x, -h.y), glm::vec2(h.x, -h.y)}) {
        // atan2 gives negative angles for the lower half, while the circle's run from 0 to 2π. The
        // corner at -π/4 becomes 7π/4 so that it sorts into its place.
        float a = std::atan2(corner.y - centre.y, corner.x - centre.x);
        angles.push_back(a < 0 ? a + 2 * 3.14159265f : a);
    }
    std::sort(angles.begin(), angles.end());
    engine::MeshData d;
    auto add = [&](glm::vec2 p) {
        d.positions.push_back({p.x, 0, p.y});
        d.normals.push_back({0, 1, 0});
        d.uvs.push_back({p.x / size.x + 0.5f, p.y / size.y + 0.5f});
        return static_cast<uint32_t>(d.positions.size() - 1);
    };
    for (size_t i = 0; i < angles.size(); ++i) {
        // The last slice wraps round to the first angle plus a full turn, which closes the ring.
        float a0 = angles[i], a1 = i + 1 < angles.size() ? angles[i + 1] : angles[0] + 2 * 3.14159265f;
        // A corner can fall on the same angle as a circle point, which would give a slice without
        // area.
        if (a1 - a0 < 1e-6f) continue;
        glm::vec2 in0 = centre + radius * glm::vec2(std::cos(a0), std::sin(a0));
        glm::vec2 in1 = centre + radius * glm::vec2(std::cos(a1), std::sin(a1));
        uint32_t p0 = add(in0), p1 = add(in1), q0 = add(OnOutline(centre, a0, h)),
                 q1 = add(OnOutline(centre, a1, h));
        // Counter-clockwise in x/z seen from +y: (x, z) turning from x towards z is clockwise from above.
        d.indices.insert(d.indices.end(), {p0, q1, q0, p0, p1, q1});
    }
    return d;
}

void OnChangePosition::Start() { Rebuild(); }

void OnChangePosition::LateUpdate() {
    engine::Transform& t = GetTransform();
    glm::vec3 p = t.Position();
    if (p.x < min || p.x > max) {
        p.x = std::clamp(p.x, min, max);
        t.SetPosition(p);
    }
    // Comparing with the last cut, not the last frame, lets slow drift add up until it counts.
    // While no ground has been found, built_ stays false and each frame tries again.
    if (!built_ || glm::distance(p, cutAt_) > kMoveEpsilon) Rebuild();
}

void OnChangePosition::Rebuild() {
    engine::SceneObject* g = ground.Get();
    if (!g) return;
    cutAt_ = GetTransform().Position();
    built_ = true;
    ++rebuilds_;
    glm::vec3 local = g->GetTransform().InverseTransformPoint(cutAt_);
    // World radius divided by the ground's x scale: 0.5 at object scale 2 on a ground of scale 4
    // gives 0.25 local units.
    float radius =
        initialScale * GetTransform().LossyScale().x / std::max(g->GetTransform().LossyScale().x, 1e-4f);
    auto data = std::make_shared<engine::MeshData>(CutHole(groundSize, {local.x, local.z}, radius));
    if (auto* r = g->GetComponent<engine::MeshRenderer>())
        r->mesh = std::make_shared<const engine::Mesh>(*data, "CutGround");
    if (auto* c = g->GetComponent<engine::MeshCollider>()) {
        // A convex hull would close the hole. The renderer's mesh is built before this because
        // data is moved away here.
        c->SetConvex(false);
        c->SetMesh(std::move(data));
    }
}

void RegisterOnChangePositionTypes() {
    engine::TypeBuilder<OnChangePosition>("OnChangePosition")
        .Field("min", &OnChangePosition::min)
        .Field("max", &OnChangePosition::max)
        .Field("initialScale", &OnChangePosition::initialScale)
        .Field("ground", &OnChangePosition::ground)
        .Field("groundSize", &OnChangePosition::groundSize);
}

}  // namespace game
