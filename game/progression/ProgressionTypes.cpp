// Reflection tables of the progression components.

#include "game/progression/ProgressionTypes.h"

#include "engine/assets/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/progression/ABTestMaterialChanger.h"
#include "game/progression/UiButton.h"

// Lets the materialSetList field registered below be read from JSON. The specialisation has to be
// declared before the code that uses it.
template <>
struct engine::FieldCodec<game::MaterialSet> {
    // Returns an empty string on success. A member absent from the JSON leaves its part of out
    // untouched, and after an error out may be partly filled.
    [[nodiscard]] static std::string Read(const nlohmann::json& j, game::MaterialSet& out, BindContext& ctx) {
        if (!j.is_object()) return "expected {\"colorType\": ..., \"materialList\": [...]}";
        for (auto& [key, value] : j.items()) {
            std::string error;
            if (key == "colorType")
                error = FieldCodec<game::AbTests::ColorTest>::Read(value, out.colorType, ctx);
            else if (key == "materialList")
                error = FieldCodec<std::vector<std::shared_ptr<const Material>>>::Read(value,
                                                                                       out.materialList, ctx);
            else
                error = "unknown member '" + key + "' (use colorType, materialList)";
            // Stops at the first error and puts the member name in front, so nested messages read
            // as a path, such as "materialList: ...".
            if (!error.empty()) return key + ": " + error;
        }
        return {};
    }
};

namespace game {

void RegisterProgressionTypes() {
    using engine::TypeBuilder;
    TypeBuilder<ABTestMaterialChanger>("ABTestMaterialChanger")
        .Field("targetRenderer", &ABTestMaterialChanger::targetRenderer)
        .Field("materialSetList", &ABTestMaterialChanger::materialSetList)
        .Method("ApplyABTestMaterial", &ABTestMaterialChanger::ApplyABTestMaterial);
    // No fields are registered, as its flags are set by pointer events at run time.
    TypeBuilder<UiButton>("UiButton");
}

}  // namespace game
