#pragma once
// DrawList: what renderers hand to the renderer each frame. Meshes are drawn instanced where mesh
// and material repeat; dynamic geometry (particles, trails, lines) is already in world space.

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/MeshData.h"

namespace engine {

class Mesh;
class Material;

/// One vertex of camera-built geometry.
struct DynamicVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

struct MeshDraw {
    const Mesh* mesh;
    const Material* material;
    glm::mat4 model;
    Bounds worldBounds;
    bool castShadows;
    bool receiveShadows;
    int sortingOrder;
};

struct DynamicDraw {
    const Material* material;
    size_t first, count;  // vertex range in DrawList::vertices, a triangle list
    float sortDepth;      // view depth of the centre, for back-to-front order
    int sortingOrder;
};

/// The camera a draw list is being filled for (particles and trails face it).
struct ViewInfo {
    glm::vec3 position;
    glm::vec3 forward, right, up;
};

class DrawList {
  public:
    ViewInfo view;
    std::vector<MeshDraw> meshes;
    std::vector<DynamicDraw> dynamics;
    std::vector<DynamicVertex> vertices;

    void AddMesh(const Mesh& mesh, const Material& material, const glm::mat4& model, bool castShadows,
                 int sortingOrder = 0, bool receiveShadows = true);
    /// Starts a dynamic draw; append its vertices (triangle list) to `vertices`, then EndDynamic.
    size_t BeginDynamic() const { return vertices.size(); }
    void EndDynamic(const Material& material, size_t first, int sortingOrder = 0);
    void Clear();
};

/// World-space box around `local` transformed by `m`.
Bounds TransformBounds(const Bounds& local, const glm::mat4& m);

}  // namespace engine
