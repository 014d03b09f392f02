#pragma once
// SkinnedMeshRenderer: the body of a bone-driven character. Each part is a mesh carried rigidly by a
// bone; all parts draw with the renderer's one material, so swapping the material (alive, dead)
// recolours the whole body at once.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/BlendShapes.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

struct BonePart {
    Ref<SceneObject> bone;  // the part follows this object's transform
    std::shared_ptr<const Mesh> mesh;
    glm::vec3 offset{0};    // part placement in the bone's space
    glm::vec3 rotation{0};  // Euler degrees
    glm::vec3 scale{1};
};

class SkinnedMeshRenderer : public engine::Typed<SkinnedMeshRenderer, Renderer> {
  public:
    std::vector<BonePart> parts;
    /// When true, `localBounds` (in this object's space) is used instead of the parts' union.
    bool useLocalBounds = false;
    Bounds localBounds;
    /// Weights (0..100) by shape index, applied to every part whose mesh has that shape.
    BlendShapeWeights blendShapes;

    /// Sets blend shape `index` to `weight`, limited to 0..100.
    void SetBlendShapeWeight(int index, float weight) { blendShapes.Set(index, weight); }
    float GetBlendShapeWeight(int index) const { return blendShapes.Get(index); }
    /// The most blend shapes any part's mesh has.
    int BlendShapeCount() const;

    Bounds WorldBounds() const override;
    void CollectDraws(DrawList& list) override;

  private:
    glm::mat4 PartMatrix(const BonePart& part) const;
};

}  // namespace engine
