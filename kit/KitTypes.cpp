/*
 * Tells the engine's type registry about the kit's components and which of their fields and
 * methods are reachable by name. RegisterKitTypes makes one TypeBuilder chain per component, after
 * the sound types. The strings are the names that template data uses, so renaming one breaks the
 * data that holds it, while the member pointers follow the C++ names. Resolution settings are a
 * nested object parsed by ReadResolutionSettings, which returns an error text, or an empty string
 * on success.
 */
#include "kit/KitTypes.h"

#include "engine/anim/Animator.h"
#include "engine/assets/JsonRead.h"
#include "engine/assets/Reflection.h"
#include "engine/ui/Graphic.h"
#include "kit/AdService.h"
#include "kit/AdjustWrapper.h"
#include "kit/CpiTestKit.h"
#include "kit/DebugMenu.h"
#include "kit/DebugText.h"
#include "kit/FpsView.h"
#include "kit/HiddenCommand.h"
#include "kit/LevelComplete.h"
#include "kit/LocalAdOverlay.h"
#include "kit/SystemService.h"
#include "kit/sound/SoundManager.h"
#include "kit/sound/SoundTypes.h"

namespace kit {
namespace {

// "resolutionSettings": {"urpAssets": "Stock" | [{"name", "mainLightShadowmapResolution"}...], ...}
[[nodiscard]] std::string ReadResolutionSettings(SystemService& s, const nlohmann::json& j,
                                                 engine::BindContext&) {
    if (!j.is_object()) return "expected an object of resolution settings";
    // A reference into the component, so each setting takes effect as it is read: after an error,
    // the settings read before it keep their new values. Keys that are not mentioned keep what the
    // component already had.
    ResolutionSettings& r = s.resolutionSettings;
    // nlohmann::json keeps object keys sorted, so settings are read in alphabetical order and not
    // in file order: with "minVmin" and "defaultUrpDpi" both bad, the message names defaultUrpDpi.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = it.value();
        // Reads v into whichever field is passed, choosing the whole-number or the float reader
        // from the field's type at compile time. A new numeric setting thus needs just one more
        // key branch below, and changing a field's type changes what the data may hold.
        auto number = [&](auto& field) -> std::string {
            using T = std::remove_reference_t<decltype(field)>;
            if constexpr (std::is_integral_v<T>) {
                // Parsed into a local first, so a rejected value leaves the field untouched.
                int i = 0;
                if (!engine::json_read::Int(v, i)) return key + ": expected a whole number";
                field = static_cast<T>(i);
            } else {
                float f = 0;
                if (!engine::json_read::Float(v, f)) return key + ": expected a finite number";
                field = static_cast<T>(f);
            }
            return {};
        };
        std::string error;
        if (key == "urpAssets") {
            // The type check must come first, since get<std::string>() throws on a value that is
            // not a string.
            if (v.is_string() && v.get<std::string>() == "Stock") {
                r.urpAssets = ResolutionSettings::StockQualityAssets();
            } else if (v.is_array()) {
                // The array replaces the present list instead of adding to it, so an empty array
                // leaves no quality assets. An error part-way leaves the entries read so far.
                r.urpAssets.clear();
                for (auto& a : v) {
                    // A fresh asset per entry: members other than the two read here stay at
                    // UrpAsset's defaults and do not carry over from the entry before.
                    UrpAsset asset;
                    const nlohmann::json* resolution =
                        engine::json_read::Member(a, "mainLightShadowmapResolution");
                    // The short circuit keeps a null pointer from being dereferenced when the
                    // member is absent.
                    if (!resolution ||
                        !engine::json_read::Int(*resolution, asset.mainLightShadowmapResolution))
                        return "urpAssets: each asset needs a whole-number mainLightShadowmapResolution";
                    if (!engine::json_read::StringMember(a, "name", asset.name))
                        return "urpAssets: an asset's \"name\" must be a string";
                    r.urpAssets.push_back(asset);
                }
            } else {
                return "urpAssets: expected \"Stock\" or an array of quality assets";
            }
        } else if (key == "defaultUrpDpi")
            error = number(r.defaultUrpDpi);
        else if (key == "resolutionPremium")
            error = number(r.resolutionPremium);
        else if (key == "shadowDistanceCasceded")
            error = number(r.shadowDistanceCasceded);
        else if (key == "shadowDistanceNonCasceded")
            error = number(r.shadowDistanceNonCasceded);
        else if (key == "minVmin")
            error = number(r.minVmin);
        else if (key == "resolutionUpdateTimeThreshold")
            error = number(r.resolutionUpdateTimeThreshold);
        else if (key == "fpsResoRatioUpdate")
            error = number(r.fpsResoRatioUpdate);
        else if (key == "resoScorePower")
            error = number(r.resoScorePower);
        else if (key == "resoScoreMsaaPower")
            error = number(r.resoScoreMsaaPower);
        else if (key == "resoScoreCascadeFactor")
            error = number(r.resoScoreCascadeFactor);
        else if (key == "shadowCascadeEnabled") {
            // Numbers are refused, so 0 or 1 does not stand for false or true. This branch returns
            // its message at once, while the number branches leave theirs in error for the check
            // after the chain.
            if (!v.is_boolean()) return key + ": expected true or false";
            r.shadowCascadeEnabled = v.get<bool>();
        } else {
            // An unknown key is an error, so a misspelt setting is reported instead of silently
            // ignored.
            return "unknown resolution setting '" + key + "'";
        }
        if (!error.empty()) return error;
    }
    return {};
}

}  // namespace

void RegisterKitTypes() {
    RegisterKitSoundTypes();
    engine::TypeBuilder<AdjustWrapper>("AdjustWrapper")
        .Field("engagementEventInterval", &AdjustWrapper::engagementEventInterval);
    engine::TypeBuilder<CpiTestKit>("CpiTestKit").Field("adjust", &CpiTestKit::adjust);
    engine::TypeBuilder<CpiTestKitLauncher>("CpiTestKitLauncher");
    engine::TypeBuilder<HiddenCommand>("HiddenCommand").Field("accessCode", &HiddenCommand::accessCode);
    // The graphic's own fields are listed here so the kit does not depend on the UI's registration order.
    engine::TypeBuilder<DebugText>("DebugText")
        .Field("color", &DebugText::color)
        .Field("fontTexture", &DebugText::fontTexture)
        .Field("backGroundColor", &DebugText::backGroundColor)
        .Field("charWidth", &DebugText::charWidth)
        .Field("charSpace", &DebugText::charSpace)
        .Field("lineHeight", &DebugText::lineHeight)
        .Field("margin", &DebugText::margin);
    engine::TypeBuilder<FpsView>("FpsView")
        .Field("text", &FpsView::text)
        .Field("spikePower", &FpsView::spikePower)
        .Field("interpolation", &FpsView::interpolation);
    engine::TypeBuilder<LevelComplete>("LevelComplete")
        .Field("image", &LevelComplete::image)
        .Field("animator", &LevelComplete::animator)
        .Field("content", &LevelComplete::content)
        .Method("Show", &LevelComplete::Show)
        .Method("Hide", &LevelComplete::Hide);
    engine::TypeBuilder<VibrationToggleButton>("VibrationToggleButton")
        .Field("button", &VibrationToggleButton::button)
        .Field("icon", &VibrationToggleButton::icon)
        .Field("onSprite", &VibrationToggleButton::onSprite)
        .Field("offSprite", &VibrationToggleButton::offSprite)
        .Method("OnClick", &VibrationToggleButton::OnClick);
    engine::TypeBuilder<AdService>("AdService")
        .Field("emergencyNextButtonWaitTime", &AdService::emergencyNextButtonWaitTime)
        .Field("checkLoadStateInterval", &AdService::checkLoadStateInterval)
        .Field("emergencyNextButton", &AdService::emergencyNextButton)
        .Method("OnEmergencyNextButton", &AdService::OnEmergencyNextButton);
    engine::TypeBuilder<DebugMenu>("DebugMenu");
    engine::TypeBuilder<LocalAdOverlay>("LocalAdOverlay").Field("adService", &LocalAdOverlay::adService);
    // The reader is registered under the key "resolutionSettings"; its messages about a setting
    // name the key inside that object, such as "minVmin", and not the outer one.
    engine::TypeBuilder<SystemService>("SystemService")
        .Field("reviewRequestTimeInSeconds", &SystemService::reviewRequestTimeInSeconds)
        .CustomField("resolutionSettings", ReadResolutionSettings)
        .Field("hiddenCommand", &SystemService::hiddenCommand)
        .Field("soundManager", &SystemService::soundManager)
        .Field("canvasTransform", &SystemService::canvasTransform)
        .Field("debugMenuTemplate", &SystemService::debugMenuTemplate)
        .Field("adService", &SystemService::adService)
        .Field("canvas", &SystemService::canvas)
        .Field("levelButtonsRoot", &SystemService::levelButtonsRoot)
        .Method("PrevLevelButtonClicked", &SystemService::PrevLevelButtonClicked)
        .Method("NextLevelButtonClicked", &SystemService::NextLevelButtonClicked)
        .Method("ShowDebugMenu", &SystemService::ShowDebugMenu)
        .Method("ResetSaveData", &SystemService::ResetSaveData)
        .Method("SetEnableFpsView", &SystemService::SetEnableFpsView)
        .Method("SetEnableLevelMoveDebug", &SystemService::SetEnableLevelMoveDebug)
        .Method("RequestInAppReviewForDebug", &SystemService::RequestInAppReviewForDebug)
        .Method("ShowMediationDebugger", &SystemService::ShowMediationDebugger)
        .Method("ShowCreativeDebugger", &SystemService::ShowCreativeDebugger);
}

}  // namespace kit
