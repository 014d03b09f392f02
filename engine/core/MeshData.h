#pragma once
// MeshData: plain triangle mesh data shared by rendering, physics (convex colliders) and the mesh
// services (shatter, cutter). GPU copies live in the renderer.

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

struct Bounds {
    glm::vec3 min{0}, max{0};
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
};

/// A morph target: offsets added to the base vertices, scaled by weight / 100.
struct BlendShape {
    std::string name;
    std::vector<glm::vec3> deltaPositions;  // one per base position
    std::vector<glm::vec3> deltaNormals;    // empty (normals recomputed) or one per base position
};

struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;       // empty or one per position
    std::vector<glm::vec2> uvs;           // empty or one per position
    std::vector<glm::vec4> colors;        // empty or one per position
    std::vector<uint32_t> indices;        // triangles, counter-clockwise seen from outside
    std::vector<BlendShape> blendShapes;  // morph targets; geometry services drop them

    Bounds ComputeBounds() const {
        Bounds b;
        if (positions.empty()) return b;
        b.min = b.max = positions[0];
        for (auto& p : positions) {
            b.min = glm::min(b.min, p);
            b.max = glm::max(b.max, p);
        }
        return b;
    }
};

}  // namespace engine
