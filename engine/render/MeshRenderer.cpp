#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

namespace engine {

const TypeInfo* MeshRenderer::Type() const { return TypeOf<MeshRenderer>(); }

Bounds MeshRenderer::WorldBounds() const {
    if (!mesh) return {GetTransform().Position(), GetTransform().Position()};
    return TransformBounds(mesh->GetBounds(), GetTransform().LocalToWorldMatrix());
}

void MeshRenderer::CollectDraws(DrawList& list) {
    if (!mesh) return;
    list.AddMesh(*mesh, MaterialAt(0), GetTransform().LocalToWorldMatrix(), castShadows, sortingOrder,
                 receiveShadows);
}

}  // namespace engine
