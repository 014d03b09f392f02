#pragma once
// SceneSetting: the scene-wide sky and ground dressing. The sky cycles through its material list with
// the level number; the colour A/B group may replace the list and recolour the ground once.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Material;
}

namespace game {

class ABTestMaterialChanger;

class SceneSetting : public engine::Typed<SceneSetting, engine::Component> {
  public:
    std::vector<std::shared_ptr<const engine::Material>> skyBoxMaterials;  ///< the sky per level number
    std::shared_ptr<const engine::Material> challengeMaterial;
    std::shared_ptr<const engine::Material> overWriteMaterial;  ///< kept for authoring
    engine::Ref<engine::SceneObject> cloudParticle;             ///< kept for authoring
    engine::Ref<ABTestMaterialChanger> abTestMaterialChanger;   ///< supplies the sky list per colour group
    engine::Ref<ABTestMaterialChanger> groundAbTestMaterialChanger;
    bool isABTestApplied = false;

    /// Sky material = skyBoxMaterials[id mod count], after the colour group has been applied once.
    void ChangeColor(int id);
    void Challenge();

    /// The sky currently set by this component (null before the first change).
    const std::shared_ptr<const engine::Material>& CurrentSky() const { return current_; }

  private:
    void EnsureABTestApplied();
    void SetSky(std::shared_ptr<const engine::Material> material);
    std::shared_ptr<const engine::Material> current_;
};

}  // namespace game
