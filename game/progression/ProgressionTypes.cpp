// Reflection tables of the progression components.

#include "game/progression/ProgressionTypes.h"

#include "engine/assets/Reflection.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/progression/ABTestMaterialChanger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/SelectHandItem.h"
#include "game/progression/SelectHandWindow.h"
#include "game/progression/TextAndScaleTweener.h"
#include "game/progression/TextOutline.h"
#include "game/progression/UiButton.h"
#include "game/progression/UiClickSound.h"
#include "game/progression/UiGridLayout.h"
#include "game/progression/UiRewardHandWindow.h"

template <>
struct engine::FieldCodec<game::MaterialSet> {
    static std::string Read(const nlohmann::json& j, game::MaterialSet& out, BindContext& ctx) {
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
            if (!error.empty()) return key + ": " + error;
        }
        return {};
    }
};

namespace game {

const engine::TypeInfo* UiButton::Type() const { return engine::TypeOf<UiButton>(); }

void RegisterProgressionTypes() {
    using engine::TypeBuilder;
    TypeBuilder<ABTestMaterialChanger>("ABTestMaterialChanger")
        .Field("targetRenderer", &ABTestMaterialChanger::targetRenderer)
        .Field("materialSetList", &ABTestMaterialChanger::materialSetList)
        .Method("ApplyABTestMaterial", &ABTestMaterialChanger::ApplyABTestMaterial);
    TypeBuilder<UiButton>("UiButton");
    TypeBuilder<SelectHandWindow>("SelectHandWindow")
        .Field("selectHandItemTemplate", &SelectHandWindow::selectHandItemTemplate)
        .Field("contentRoot", &SelectHandWindow::contentRoot)
        .Field("closeButton", &SelectHandWindow::closeButton)
        .Method("OnHandSelected", &SelectHandWindow::OnHandSelected);
    TypeBuilder<SelectHandItem>("SelectHandItem")
        .Base<engine::Graphic>()
        .Field("getButtonImage", &SelectHandItem::getButtonImage)
        .Field("unlockLevelObject", &SelectHandItem::unlockLevelObject)
        .Field("unlockLevelText", &SelectHandItem::unlockLevelText)
        .Field("handImage", &SelectHandItem::handImage)
        .Field("equippedMark", &SelectHandItem::equippedMark)
        .Method("OnSelected", &SelectHandItem::OnSelected)
        .Method("OnGetButtonClicked", &SelectHandItem::OnGetButtonClicked);
    TypeBuilder<TextOutline>("TextOutline")
        .Field("color", &TextOutline::color)
        .Field("offset", &TextOutline::offset);
    TypeBuilder<TextAndScaleTweener>("TextAndScaleTweener")
        .Field("_LvText", &TextAndScaleTweener::_LvText)
        .Field("_scaleTarget", &TextAndScaleTweener::_scaleTarget)
        .Field("_duration", &TextAndScaleTweener::_duration)
        .Field("_number", &TextAndScaleTweener::_number)
        .Method("AddNumber", &TextAndScaleTweener::AddNumber)
        .Method("AddScale", &TextAndScaleTweener::AddScale);
    TypeBuilder<UiClickSound>("UiClickSound")
        .Field("clip", &UiClickSound::clip)
        .Field("audioSource", &UiClickSound::audioSource);
    TypeBuilder<UiGridLayout>("UiGridLayout")
        .Field("cellSize", &UiGridLayout::cellSize)
        .Field("spacing", &UiGridLayout::spacing)
        .Field("columns", &UiGridLayout::columns);
    TypeBuilder<UiRewardHandWindow>("UiRewardHandWindow")
        .Field("root", &UiRewardHandWindow::root)
        .Field("playAdButton", &UiRewardHandWindow::playAdButton)
        .Field("skipAdButton", &UiRewardHandWindow::skipAdButton)
        .Field("handImage", &UiRewardHandWindow::handImage)
        .Field("handNameText", &UiRewardHandWindow::handNameText)
        .Method("Close", &UiRewardHandWindow::Close);
}

}  // namespace game
