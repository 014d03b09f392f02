#pragma once
// ABTestMaterialChanger: swaps a renderer's materials by the colour A/B group.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/AbTests.h"

namespace engine {
class Material;
class Renderer;
}  // namespace engine

namespace game {

struct MaterialSet {
    AbTests::ColorTest colorType = AbTests::ColorTest::Original;
    std::vector<std::shared_ptr<const engine::Material>> materialList;
};

class ABTestMaterialChanger : public engine::Typed<ABTestMaterialChanger, engine::Component> {
  public:
    engine::Ref<engine::Renderer> targetRenderer;  ///< optional
    std::vector<MaterialSet> materialSetList;

    /// Applies the current colour group's list to the renderer; without a set for it nothing changes.
    void ApplyABTestMaterial();
    /// The material list of the current colour group, or null.
    const std::vector<std::shared_ptr<const engine::Material>>* GetABTestMaterial() const;

    void Awake() override { ApplyABTestMaterial(); }
};

}  // namespace game
