/*
 * Gathers the draws for one view. Dynamic vertices share one array, and EndDynamic turns those
 * appended since BeginDynamic into a draw. Entries hold plain pointers, so meshes and materials
 * must outlive their use.
 */
#include "engine/render/DrawList.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

Bounds TransformBounds(const Bounds& b, const glm::mat4& m) {
    // Arvo's method: centre plus absolute-axis extents.
    glm::vec3 c = glm::vec3(m * glm::vec4(b.Center(), 1));
    glm::vec3 e = b.Size() * 0.5f;
    glm::vec3 r(0);
    // m[k][i] is column k, row i. A box with half size 1 turned 45 degrees gets 0.707 + 0.707 =
    // 1.414 on each turned axis.
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) r[i] += std::abs(m[k][i]) * e[k];
    return {c - r, c + r};
}

void DrawList::AddMesh(const Mesh& mesh, const Material& material, const glm::mat4& model, bool castShadows,
                       int sortingOrder, bool receiveShadows) {
    meshes.push_back({&mesh, &material, model, TransformBounds(mesh.GetBounds(), model),
                      castShadows && material.castShadows, receiveShadows, sortingOrder});
}

void DrawList::EndDynamic(const Material& material, size_t first, int sortingOrder) {
    size_t count = vertices.size() - first;
    // Too few vertices for a triangle: they are removed so they cannot end up in the next range.
    if (count < 3) {
        vertices.resize(first);
        return;
    }
    glm::vec3 centre(0);
    for (size_t i = first; i < vertices.size(); ++i) centre += vertices[i].position;
    centre /= float(count);
    dynamics.push_back(
        {&material, first, count, glm::dot(centre - view.position, view.forward), sortingOrder});
}

void DrawList::Clear() {
    meshes.clear();
    dynamics.clear();
    vertices.clear();
}

}  // namespace engine
