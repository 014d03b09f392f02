/*
 * Sends the mesh to the draw list and computes its world bounds, taking both from
 * blendShapes.MeshFor so that they describe the same shape; without a mesh nothing is drawn and
 * the bounds shrink to the object's position.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

namespace engine {

Bounds MeshRenderer::WorldBounds() const {
    if (!mesh) return {GetTransform().Position(), GetTransform().Position()};
    return TransformBounds(blendShapes.MeshFor(mesh).GetBounds(), GetTransform().LocalToWorldMatrix());
}

int MeshRenderer::BlendShapeCount() const {
    return mesh ? static_cast<int>(mesh->Data().blendShapes.size()) : 0;
}

void MeshRenderer::CollectDraws(DrawList& list) {
    if (!mesh) return;
    list.AddMesh(blendShapes.MeshFor(mesh), MaterialAt(0), GetTransform().LocalToWorldMatrix(), castShadows,
                 sortingOrder, receiveShadows);
}

}  // namespace engine
