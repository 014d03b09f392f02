/*
 * Chooses the sky material and hands it to the global render settings. The colour group is applied
 * lazily by the first ChangeColor, which swaps the sky list before indexing it; Challenge bypasses
 * both.
 */
#include "game/flow/SceneSetting.h"

#include "engine/core/TypeInfo.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "game/progression/ABTestMaterialChanger.h"

namespace game {

void SceneSetting::ChangeColor(int id) {
    EnsureABTestApplied();
    if (skyBoxMaterials.empty()) return;
    int count = static_cast<int>(skyBoxMaterials.size());
    // The second modulo keeps negative ids in range: with 4 materials, -1 gives (-1 + 4) % 4 = 3.
    SetSky(skyBoxMaterials[static_cast<size_t>(((id % count) + count) % count)]);
}

void SceneSetting::Challenge() { SetSky(challengeMaterial); }

void SceneSetting::EnsureABTestApplied() {
    if (isABTestApplied) return;
    isABTestApplied = true;
    if (abTestMaterialChanger)
        if (const auto* list = abTestMaterialChanger->GetABTestMaterial()) skyBoxMaterials = *list;
    if (groundAbTestMaterialChanger) groundAbTestMaterialChanger->ApplyABTestMaterial();
}

void SceneSetting::SetSky(std::shared_ptr<const engine::Material> material) {
    // Copied first, since the move below empties `material`.
    current_ = material;
    engine::RenderSettings::SetSkybox(std::move(material));
}

}  // namespace game
