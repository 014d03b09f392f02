/*
 * Gives the target renderer the materials of the first set that matches the current colour group.
 */
#include "game/progression/ABTestMaterialChanger.h"

#include "engine/core/TypeInfo.h"
#include "engine/render/Renderer.h"

namespace game {

const std::vector<std::shared_ptr<const engine::Material>>* ABTestMaterialChanger::GetABTestMaterial() const {
    // The returned pointer leads into materialSetList and is valid only while that vector is
    // unchanged.
    for (const MaterialSet& set : materialSetList)
        if (set.colorType == AbTests::Color) return &set.materialList;
    return nullptr;
}

void ABTestMaterialChanger::ApplyABTestMaterial() {
    if (!targetRenderer) return;
    if (const auto* list = GetABTestMaterial()) targetRenderer->SetSharedMaterials(*list);
}

}  // namespace game
