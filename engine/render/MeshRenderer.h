#pragma once
// MeshRenderer: draws one mesh with its materials (one material per renderer for single-part meshes).

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
  public:
    const TypeInfo* Type() const override;

    std::shared_ptr<const Mesh> mesh;

    Bounds WorldBounds() const override;
    void CollectDraws(DrawList& list) override;
};

}  // namespace engine
