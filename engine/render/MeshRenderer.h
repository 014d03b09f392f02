#pragma once
// MeshRenderer: draws one mesh with its materials (one material per renderer for single-part meshes).

#include "engine/render/BlendShapes.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public engine::Typed<MeshRenderer, Renderer> {
  public:
    std::shared_ptr<const Mesh> mesh;
    /// Weights (0..100) of the mesh's blend shapes, by shape index.
    BlendShapeWeights blendShapes;

    /// Sets blend shape `index` to `weight`, limited to 0..100.
    void SetBlendShapeWeight(int index, float weight) { blendShapes.Set(index, weight); }
    float GetBlendShapeWeight(int index) const { return blendShapes.Get(index); }
    /// How many blend shapes the mesh has (0 without a mesh).
    int BlendShapeCount() const;

    Bounds WorldBounds() const override;
    void CollectDraws(DrawList& list) override;
};

}  // namespace engine
