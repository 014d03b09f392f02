/*
 * Places, measures and draws the body parts. PartMatrix turns a part's bone and own placement into
 * a world matrix, and both WorldBounds and CollectDraws pair it with the mesh that blendShapes
 * returns, so the box is measured on the same deformed shape that is drawn.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

namespace engine {

glm::mat4 SkinnedMeshRenderer::PartMatrix(const BonePart& part) const {
    const Transform& carrier = part.bone ? part.bone->GetTransform() : GetTransform();
    // The rightmost factor acts first: scale, rotate, then offset. Unrotated, a vertex at x = 1
    // with scale 2 and offset 3 lands at x = 5 in the bone's space.
    glm::mat4 local = glm::translate(glm::mat4(1), part.offset) * glm::mat4_cast(EulerToQuat(part.rotation)) *
                      glm::scale(glm::mat4(1), part.scale);
    return carrier.LocalToWorldMatrix() * local;
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
    if (useLocalBounds) return TransformBounds(localBounds, GetTransform().LocalToWorldMatrix());
    Bounds b{GetTransform().Position(), GetTransform().Position()};
    // The first part with a mesh replaces the starting box. Merging it instead would stretch the
    // bounds to the object's own position.
    bool first = true;
    for (auto& part : parts) {
        if (!part.mesh) continue;
        Bounds pb = TransformBounds(blendShapes.MeshFor(part.mesh).GetBounds(), PartMatrix(part));
        if (first) {
            b = pb;
            first = false;
        } else {
            b.min = glm::min(b.min, pb.min);
            b.max = glm::max(b.max, pb.max);
        }
    }
    return b;
}

int SkinnedMeshRenderer::BlendShapeCount() const {
    size_t count = 0;
    for (auto& part : parts)
        if (part.mesh) count = std::max(count, part.mesh->Data().blendShapes.size());
    return static_cast<int>(count);
}

void SkinnedMeshRenderer::CollectDraws(DrawList& list) {
    const Material& material = MaterialAt(0);
    for (auto& part : parts) {
        if (!part.mesh) continue;
        if (part.bone && !part.bone->ActiveInHierarchy()) continue;
        list.AddMesh(blendShapes.MeshFor(part.mesh), material, PartMatrix(part), castShadows, sortingOrder,
                     receiveShadows);
    }
}

}  // namespace engine
