// Reflection tables of the game flow components (template fields and bindable methods).

#include "engine/assets/Reflection.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/Text.h"
#include "game/core/EffectManager.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyParent.h"
#include "game/flow/BannerPop.h"
#include "game/flow/CaptureSceneCamera.h"
#include "game/flow/CompleteRule.h"
#include "game/flow/DemoLevel.h"
#include "game/flow/EliminateRule.h"
#include "game/flow/EnemyEscapeZone.h"
#include "game/flow/InputData.h"
#include "game/flow/KillCount.h"
#include "game/flow/Level.h"
#include "game/flow/LevelCountABTest.h"
#include "game/flow/LevelSelectParameterTable.h"
#include "game/flow/Main.h"
#include "game/flow/MainUi.h"
#include "game/flow/SceneSetting.h"
#include "game/flow/ScreenFade.h"
#include "game/flow/Screens.h"
#include "game/flow/TimeLimitRule.h"
#include "game/flow/TimeLimitUi.h"
#include "game/player/InputManager.h"
#include "game/player/Player.h"
#include "game/progression/ABTestMaterialChanger.h"
#include "game/progression/UiButton.h"
#include "kit/CpiTestKit.h"
#include "kit/LevelComplete.h"
#include "kit/SystemService.h"

// Sends each sample of a template list, such as DemoLevel's `inputs`, through ReadInputData. It
// must stand before the DemoLevel table below, since C++ wants a specialisation declared before
// the first use that would instantiate the general codec.
template <>
struct engine::FieldCodec<game::InputData> {
    static std::string Read(const nlohmann::json& j, game::InputData& out, BindContext&) {
        // The context goes unused because a sample holds plain values and no references to other
        // objects.
        return game::ReadInputData(j, out);
    }
};

template <>
struct engine::FieldCodec<game::KillCountUiInfo> {
    // Each member goes to the codec of its own type, along with ctx. Members may come in any order
    // or be left out, and a missing one keeps the value `out` already had. After an error, the
    // members read before it stay written, so `out` may be half filled.
    [[nodiscard]] static std::string Read(const nlohmann::json& j, game::KillCountUiInfo& out,
                                          BindContext& ctx) {
        // Without this test an array would be walked with its indices as keys, and the error would
        // speak of an unknown member '0'.
        if (!j.is_object()) return "expected {\"Type\": ..., \"RootObj\": ..., \"Texts\": [...]}";
        for (auto& [key, value] : j.items()) {
            std::string error;
            if (key == "Type")
                error = FieldCodec<game::UI_KillCountType>::Read(value, out.Type, ctx);
            else if (key == "RootObj")
                error = FieldCodec<Ref<SceneObject>>::Read(value, out.RootObj, ctx);
            else if (key == "Texts")
                error = FieldCodec<std::vector<Ref<Text>>>::Read(value, out.Texts, ctx);
            else
                error = "unknown member '" + key + "' (use Type, RootObj, Texts)";
            // The first error ends the walk, with the key put in front: a misspelt "Text" returns
            // "Text: unknown member 'Text' (use Type, RootObj, Texts)".
            if (!error.empty()) return key + ": " + error;
        }
        return {};
    }
};

namespace game {

// The strings are the names templates use, and they are not tied to the C++ names: renaming a
// member compiles once its pointer is updated, while the string has to stay for existing templates
// to load. A new member can be set from a template only after it gets a Field entry here.
void RegisterFlowTypes() {
    using engine::TypeBuilder;
    // Has no fields to set; it is registered ahead of the two rules that name it as their Base.
    TypeBuilder<CompleteRule>("CompleteRule");
    // Needs no fields, because the zone looks up its Level in Start.
    TypeBuilder<EnemyEscapeZone>("EnemyEscapeZone");
    TypeBuilder<LevelSelectParameterTable>("LevelSelectParameterTable")
        .Field("levels", &LevelSelectParameterTable::levels);
    // enemyParent is not listed, since Init overwrites it with the level's own group.
    TypeBuilder<EliminateRule>("EliminateRule").Base<CompleteRule>();
    TypeBuilder<TimeLimitRule>("TimeLimitRule")
        .Base<CompleteRule>()
        .Field("timeLimitUi", &TimeLimitRule::timeLimitUi)
        .Field("timeLimit", &TimeLimitRule::timeLimit);
    TypeBuilder<CaptureSceneCamera>("CaptureSceneCamera")
        .Field("selfCamera", &CaptureSceneCamera::selfCamera)
        .Field("targetCamera", &CaptureSceneCamera::targetCamera);
    TypeBuilder<AttachSceneTextureToEnemy>("AttachSceneTextureToEnemy")
        .Field("captureSceneCamera", &AttachSceneTextureToEnemy::captureSceneCamera)
        .Field("enemies", &AttachSceneTextureToEnemy::enemies)
        .Field("blend", &AttachSceneTextureToEnemy::blend);
    // `enemies` is absent because it is runtime state, filled by Respawn and emptied by
    // DestroySpawned. A `record` of true in a template holds only in development mode, as Init
    // clears it elsewhere.
    TypeBuilder<DemoLevel>("DemoLevel")
        .Field("level", &DemoLevel::level)
        .Field("timeScale", &DemoLevel::timeScale)
        .Field("handTimeScale", &DemoLevel::handTimeScale)
        .Field("enemyTemplates", &DemoLevel::enemyTemplates)
        .Field("inputs", &DemoLevel::inputs)
        .Field("record", &DemoLevel::record)
        .Method("Reset", &DemoLevel::Reset);
    // Several components depend on the references set here. With no enemyParent, EliminateRule
    // never completes, EnemyEscapeZone ignores contacts and DemoLevel spawns nothing. With no
    // player, a recording stores position 0, 0, 0 for each sample.
    TypeBuilder<Level>("Level")
        .Field("player", &Level::player)
        .Field("enemyParent", &Level::enemyParent)
        .Field("volume", &Level::volume)
        .Field("completeRule", &Level::completeRule)
        .Field("music", &Level::music)
        .Method("Complete", &Level::Complete)
        .Method("Death", &Level::Death)
        .Method("IncrementKillCount", &Level::IncrementKillCount)
        .Method("HitStop", &Level::HitStop)
        .Method("SetVolume", &Level::SetVolume);
    TypeBuilder<TimeLimitUi>("TimeLimitUi").Field("countdownText", &TimeLimitUi::countdownText);
    TypeBuilder<KillCount>("KillCount").Field("killCountUis", &KillCount::killCountUis);
    TypeBuilder<LevelCountABTest>("LevelCountABTest")
        .Field("levelCountText", &LevelCountABTest::levelCountText)
        .Field("textShadow", &LevelCountABTest::textShadow)
        .Field("defaultTextColor", &LevelCountABTest::defaultTextColor)
        .Field("pastelTextColor", &LevelCountABTest::pastelTextColor);
    TypeBuilder<BannerPop>("BannerPop")
        .Field("fromScale", &BannerPop::fromScale)
        .Field("duration", &BannerPop::duration)
        .Field("delay", &BannerPop::delay)
        .Field("spin", &BannerPop::spin);
    TypeBuilder<ScreenFade>("ScreenFade").Field("graphic", &ScreenFade::graphic);
    // Mind the spelling: the field is levelCountAbTest, while the type it shares its name with is
    // registered as LevelCountABTest.
    TypeBuilder<MainUi>("MainUi")
        .Field("levelComplete", &MainUi::levelComplete)
        .Field("levelResetButton", &MainUi::levelResetButton)
        .Field("levelText", &MainUi::levelText)
        .Field("killCountUi", &MainUi::killCountUi)
        .Field("fingerUi", &MainUi::fingerUi)
        .Field("windowRoot", &MainUi::windowRoot)
        .Field("levelCountAbTest", &MainUi::levelCountAbTest)
        .Method("HideFingerUi", &MainUi::HideFingerUi)
        .Method("SetEnableLevelResetButton", &MainUi::SetEnableLevelResetButton);
    TypeBuilder<SceneSetting>("SceneSetting")
        .Field("skyBoxMaterials", &SceneSetting::skyBoxMaterials)
        .Field("challengeMaterial", &SceneSetting::challengeMaterial)
        .Field("overWriteMaterial", &SceneSetting::overWriteMaterial)
        .Field("cloudParticle", &SceneSetting::cloudParticle)
        .Field("abTestMaterialChanger", &SceneSetting::abTestMaterialChanger)
        .Field("groundAbTestMaterialChanger", &SceneSetting::groundAbTestMaterialChanger)
        .Method("ChangeColor", &SceneSetting::ChangeColor)
        .Method("Challenge", &SceneSetting::Challenge);
    // DemoLevel reaches the pointer state through `input`: when it is unset, playback still
    // respawns enemies but moves no pointer, and recording stops before it takes a sample.
    // Main::instance and Main::game, which other flow code reads directly, are not template
    // fields.
    TypeBuilder<Main>("Main")
        .Field("mainUi", &Main::mainUi)
        .Field("effect", &Main::effect)
        .Field("input", &Main::input)
        .Field("cpiTestKit", &Main::cpiTestKit)
        .Field("audioSource", &Main::audioSource)
        .Field("systemService", &Main::systemService)
        .Field("sceneSetting", &Main::sceneSetting)
        .Field("selectHandButton", &Main::selectHandButton)
        .Field("selectHandWindow", &Main::selectHandWindow)
        .Field("screenFade", &Main::screenFade)
        .Field("levelTables", &Main::levelTables)
        .Field("devLevelTable", &Main::devLevelTable)
        .Method("LevelComplete", &Main::LevelComplete)
        .Method("LevelReset", &Main::LevelReset)
        .Method("ShakeCamera", &Main::ShakeCamera)
        .Method("DebugPrevLevel", &Main::DebugPrevLevel)
        .Method("DebugNextLevel", &Main::DebugNextLevel)
        .Method("DeleteSaveData", &Main::DeleteSaveData);
}

}  // namespace game
