#pragma once
// Small closed meshes for the mesh service tests, built like renderer primitives: split vertices
// with their own normals and uvs.

#include <cmath>
#include <numbers>

#include "engine/core/MeshData.h"

namespace engine::test {

inline void AddQuad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    uint32_t base = static_cast<uint32_t>(m.positions.size());
    glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    for (glm::vec3 p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
    }
    m.uvs.insert(m.uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

/// Axis-aligned box from `lo` to `hi`, faces wound counter-clockwise seen from outside.
inline MeshData Box(glm::vec3 lo = glm::vec3(-0.5f), glm::vec3 hi = glm::vec3(0.5f)) {
    MeshData m;
    glm::vec3 p[8];
    for (int i = 0; i < 8; ++i) p[i] = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
    AddQuad(m, p[0], p[2], p[3], p[1]);  // -z
    AddQuad(m, p[4], p[5], p[7], p[6]);  // +z
    AddQuad(m, p[0], p[4], p[6], p[2]);  // -x
    AddQuad(m, p[1], p[3], p[7], p[5]);  // +x
    AddQuad(m, p[0], p[1], p[5], p[4]);  // -y
    AddQuad(m, p[2], p[6], p[7], p[3]);  // +y
    return m;
}

/// Latitude-longitude sphere; pole rows repeat the pole vertex (collapsed triangles, as many
/// generated spheres have).
inline MeshData Sphere(float radius = 1, int rings = 12, int sectors = 16) {
    MeshData m;
    const float pi = std::numbers::pi_v<float>;
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s <= sectors; ++s) {
            float theta = pi * r / rings, phi = 2 * pi * (s % sectors) / sectors;
            glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            if (r == 0 || r == rings) n = glm::vec3(0, r == 0 ? 1 : -1, 0);
            m.positions.push_back(n * radius);
            m.normals.push_back(n);
            m.uvs.emplace_back(float(s) / sectors, float(r) / rings);
        }
    auto at = [&](int r, int s) { return static_cast<uint32_t>(r * (sectors + 1) + s); };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < sectors; ++s) {
            m.indices.insert(m.indices.end(), {at(r, s), at(r, s + 1), at(r + 1, s)});
            m.indices.insert(m.indices.end(), {at(r, s + 1), at(r + 1, s + 1), at(r + 1, s)});
        }
    return m;
}

/// An L-shaped block (not convex): a 2x1x1 bar with a 1x1x1 block on its left end.
inline MeshData LShape() {
    MeshData m;
    // Outline in x-y, extruded along z from 0 to 1.
    // Walls split where the cap rectangles meet them, so no edge ends in the middle of another.
    const glm::vec2 o[8] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 1}};
    for (int i = 0; i < 8; ++i) {
        glm::vec2 a = o[i], b = o[(i + 1) % 8];
        AddQuad(m, {a, 0}, {b, 0}, {b, 1}, {a, 1});
    }
    auto cap = [&](float z, bool flip) {
        // Three unit squares: [0,1]x[0,1], [0,1]x[1,2] and [1,2]x[0,1].
        glm::vec3 q[2][4] = {{{0, 0, z}, {1, 0, z}, {1, 1, z}, {0, 1, z}},
                             {{0, 1, z}, {1, 1, z}, {1, 2, z}, {0, 2, z}}};
        for (auto& r : q) {
            if (flip)
                AddQuad(m, r[0], r[3], r[2], r[1]);
            else
                AddQuad(m, r[0], r[1], r[2], r[3]);
        }
        glm::vec3 s[4] = {{1, 0, z}, {2, 0, z}, {2, 1, z}, {1, 1, z}};
        if (flip)
            AddQuad(m, s[0], s[3], s[2], s[1]);
        else
            AddQuad(m, s[0], s[1], s[2], s[3]);
    };
    cap(0, true);
    cap(1, false);
    return m;
}

/// A square ring: a 3x3x1 slab with a 1x1 hole through it (a cut across it has a holed section).
inline MeshData Ring() {
    MeshData m;
    auto wall = [&](glm::vec2 a, glm::vec2 b) { AddQuad(m, {a, 0}, {b, 0}, {b, 1}, {a, 1}); };
    const glm::vec2 outer[12] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2},
                                 {3, 3}, {2, 3}, {1, 3}, {0, 3}, {0, 2}, {0, 1}};
    for (int i = 0; i < 12; ++i) wall(outer[i], outer[(i + 1) % 12]);
    const glm::vec2 hole[4] = {{1, 1}, {1, 2}, {2, 2}, {2, 1}};  // clockwise: its walls face the hole
    for (int i = 0; i < 4; ++i) wall(hole[i], hole[(i + 1) % 4]);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) {
            if (x == 1 && y == 1) continue;
            glm::vec2 a(x, y), b(x + 1, y), c(x + 1, y + 1), d(x, y + 1);
            AddQuad(m, {a, 1}, {b, 1}, {c, 1}, {d, 1});
            AddQuad(m, {a, 0}, {d, 0}, {c, 0}, {b, 0});
        }
    return m;
}

}  // namespace engine::test
