#pragma once
// SystemService: the hub of the service kit. Started once by the game driver (ManualStart), then
// stepped every frame: settings record, A/B groups, analytics and attribution, advertisements, sound,
// display resolution adaptation, level timing, interstitial / store review decisions, vibration and
// the hidden debug menu.
//
// Sections: start-up | level hooks | advertisements | vibration | user data | resolution | debug

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Record.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "kit/AbTestEntry.h"
#include "kit/AbTestValueList.h"
#include "kit/Analytics.h"
#include "kit/IVibrator.h"
#include "kit/KitPlatform.h"
#include "kit/ResolutionSettings.h"
#include "kit/SaveData.h"

namespace kit {

class AdService;
class AdjustWrapper;
class CpiTestKit;
class DebugMenuBase;
class FirebaseWrapper;
class FpsView;
class HiddenCommand;
class NoConnectionWindow;
class SoundManager;

class SystemService : public engine::Typed<SystemService, engine::Component>, public IVibrator {
  public:
    /// Preferences key of the settings record.
    static constexpr const char* playerPrefsSaveDataKey = "Tamzo.HyperCasual.SystemService.SaveData";

    // Scene-set fields.
    int reviewRequestTimeInSeconds = 1200;
    ResolutionSettings resolutionSettings;
    engine::Ref<HiddenCommand> hiddenCommand;
    engine::Ref<SoundManager> soundManager;
    /// Parent of the debug menu, the FPS view and the no-connection window.
    engine::Ref<engine::SceneObject> canvasTransform;
    /// Template path of the debug menu.
    std::string debugMenuTemplate;
    engine::Ref<AdService> adService;
    /// The kit's overlay canvas (any component: it is enabled and disabled).
    engine::Ref<engine::Component> canvas;
    engine::Ref<engine::SceneObject> levelButtonsRoot;
    /// Buttons whose clicks call OnPrevLevelButton / OnNextLevelButton (wired by the UI binding).
    engine::Ref<engine::Component> prevLevelButton, nextLevelButton;

    SystemService();
    ~SystemService() override;

    // --- start-up ---------------------------------------------------------------------------------
    /// Starts the kit: takes the analytics queue and attribution wrapper from `cpiTestKit`, loads or
    /// creates the settings record, applies the resolution, draws the A/B groups on the first start
    /// (then calls `onTestGroupAssign`, may be null), hooks the log and low memory, starts the sound
    /// manager and the advertisement start-up routine. Call once. A null `cpiTestKit` is logged and a
    /// kit is made on this object instead.
    void ManualStart(CpiTestKit* cpiTestKit, const std::vector<std::optional<AbTestEntry>>& abTestEntries,
                     std::function<void()> onTestGroupAssign = nullptr);
    bool Started() const { return started_; }
    /// A new view over the saved A/B values (valid while this service lives).
    AbTestValueList GetAbTestValueList() const { return AbTestValueList(saveData_.testGroupValues); }
    /// Draws one group per test into the saved list, sets testGroupAssigned and saves.
    void InitializeAbTests(const std::vector<std::optional<AbTestEntry>>& entries);
    /// Groups forced by test name for this process (the command line's --ab), applied at ManualStart
    /// over the drawn or saved groups: the installation moves into them, as if it had drawn them.
    static std::map<std::string, std::string>& ForcedTestGroups();
    /// Puts the forced groups into the value list; an unknown test or group is logged and ignored.
    void ApplyForcedTestGroups(const std::vector<std::optional<AbTestEntry>>& entries);
    /// Build number from "Tamzo/buildVersion", 0 when absent.
    int BuildVersion() const { return buildVersion_; }

    // --- level hooks --------------------------------------------------------------------------------
    void OnLevelStart(bool sendEvent);
    void OnLevelEnd(bool sendEvent);
    void OnLevelFail(bool sendEvent);
    void OnPastLevelEnd(bool sendEvent);
    void OnPastLevelFail(bool sendEvent);
    void OnLevelLoop();
    /// Play seconds since the last level start / shown interstitial (advertisements excluded).
    float LevelTime() const { return levelTime_; }
    int LevelFrames() const { return levelFrames_; }
    float InterstitialTimer() const { return interstitialTimer_; }
    void ResetInterstitialTimer() { interstitialTimer_ = 0; }
    void SetOnPrevLevelButton(std::function<void()> action) { onPrevLevelButton_ = std::move(action); }
    void SetOnNextLevelButton(std::function<void()> action) { onNextLevelButton_ = std::move(action); }
    /// Called by the debug level buttons.
    void PrevLevelButtonClicked();
    void NextLevelButtonClicked();

    // --- advertisements -----------------------------------------------------------------------------
    /// Between levels: the store review once play time has reached reviewRequestTimeInSeconds, else an
    /// interstitial when InterstitialTimer() >= interval. Sets LastInterstitialShown().
    engine::Routine CoTryShowInterstitial(float interval, std::string placement = {});
    /// Runs a rewarded advertisement to its end; read LastRewardedReceived() afterwards.
    engine::Routine CoShowRewarded();
    void LoadRewarded();
    void HideBanner();
    void ShowMediationDebugger();
    void ShowCreativeDebugger();
    bool RewardedReady() const;
    bool InterstitialReady() const;
    bool AdPlaying() const;
    bool LastRewardedReceived() const;
    bool LastInterstitialShown() const { return lastInterstitialShown_; }
    void CheckAdjustNewAttStatus();
    void InitNoConnectionWindow(int torrelanceSeconds);
    /// The window made by InitNoConnectionWindow, or null.
    NoConnectionWindow* GetNoConnectionWindow() const { return noConnectionWindow_.Get(); }

    // --- vibration (IVibrator) -----------------------------------------------------------------------
    IVibrator& Vibrator() { return *this; }
    bool HasVibrator() const override;
    bool VibrationEnabled() const override { return saveData_.vibrationEnabled; }
    void SetEnableVibration(bool enabled) override;
    void VibrateWeak() override;
    void VibrateStrong() override;

    // --- user data ----------------------------------------------------------------------------------
    bool HasUserData() const { return !saveData_.userData.empty(); }
    /// Stores the game's record as JSON text (an engine record, or a type with to_json) and saves;
    /// false, logged, when it could not be serialised, the save was refused (after a reset) or the
    /// store could not be written.
    template <class T>
    bool SaveUserData(const T& data) {
        try {
            if constexpr (engine::Record<T>)
                saveData_.userData = engine::RecordToJson(data);
            else
                saveData_.userData = nlohmann::json(data).dump();
            return Save();
        } catch (const std::exception& e) {
            engine::Log::Exception(e.what(), "kit::SystemService::SaveUserData");
            return false;
        }
    }
    /// The stored record, or a default T when there is none or it does not parse (logged).
    template <class T>
    T LoadUserData() const {
        if (!saveData_.userData.empty()) {
            if constexpr (engine::Record<T>) {
                T value{};
                std::string error = engine::RecordFromJson(saveData_.userData, value);
                if (error.empty()) return value;
                engine::Log::Exception("SystemService.LoadUserData: " + error,
                                       "kit::SystemService::LoadUserData");
            } else {
                try {
                    return nlohmann::json::parse(saveData_.userData).get<T>();
                } catch (const std::exception& e) {
                    engine::Log::Exception(e.what(), "kit::SystemService::LoadUserData");
                }
            }
        }
        return T{};
    }

    // --- resolution ---------------------------------------------------------------------------------
    float ScreenDpi() const { return saveData_.urpDpi; }
    int MsaaSamples() const { return saveData_.msaa; }
    bool ShadowCascaded() const { return saveData_.shadowCascadeEnabled; }
    bool HasHighPerformance() const { return saveData_.urpDpi >= physicalDpi_; }
    void SetShadowDistanceOverride(float value);
    void ClearShadowDistanceOverride();
    void UpdateShadowDistance();
    /// Applies a (DPI, MSAA, cascade) triple; returns the effective DPI (at most the native DPI).
    /// Throws std::runtime_error when resolutionSettings has no quality asset.
    float ApplyResolution(float dpi, int msaa, bool shadowCascadeEnabled);
    /// Measures the frame rate (`avgFrameTime` in milliseconds) and maybe changes the triple.
    void TryChangeResolution(double avgFrameTime, bool downOnly);
    void TryApplyResolution(float newDpi, int newMsaa, bool newShadowCascadeEnabled, float fps);
    void UpResolution(float& dpi, int& msaa, bool& shadowCascadeEnabled) const;
    void DownResolution(float& dpi, int& msaa, bool& shadowCascadeEnabled) const;
    float CalcScoreDpi(float dpi, int msaa, bool shadowCascaded) const;
    float CalcResoScore(float fps, float dpi, int msaa, bool shadowCascaded, float maxFps) const;
    static int RoundUp4(int x) { return (x + 3) & ~3; }
    /// The quality asset ApplyResolution made active, or null.
    const UrpAsset* ActiveQualityAsset() const;
    /// Back-buffer size of the last ApplyResolution, pixels.
    int AppliedWidth() const { return appliedWidth_; }
    int AppliedHeight() const { return appliedHeight_; }
    /// Native screen facts read at start.
    int PhysicalWidth() const { return physicalWidth_; }
    int PhysicalHeight() const { return physicalHeight_; }
    float PhysicalDpi() const { return physicalDpi_; }
    /// Overrides the native screen facts (tests and tools; ManualStart reads them from App).
    void SetPhysicalScreen(int width, int height, float dpi);
    /// Draws the uniform value of TryChangeResolution in [0, max] (tests replace it).
    std::function<float(float max)> randomRange;

    // --- debug --------------------------------------------------------------------------------------
    void ShowDebugMenu();
    void ResetSaveData();
    void SetEnableFpsView(bool enabled);
    void SetEnableLevelMoveDebug(bool enabled);
    void RequestInAppReviewForDebug();
    DebugMenuBase* DebugMenu() const;
    FpsView* GetFpsView() const;

    // --- state --------------------------------------------------------------------------------------
    const SaveData& GetSaveData() const { return saveData_; }
    SaveData& MutableSaveData() { return saveData_; }
    /// Stores the record and flushes the store; false (logged) when refused after ResetSaveData or
    /// when the store could not be written.
    bool Save();
    Analytics* GetAnalytics() const { return analytics_.get(); }
    AdjustWrapper* Adjust() const;
    SoundManager* GetSoundManager() const;
    bool CanvasVisible() const { return canvasVisible_; }
    /// The install timestamp in microseconds since 1970 (smallest creation time of the app folders).
    static int64_t GetInstallTimestamp();

    /// The per-frame step (the engine calls it after ManualStart).
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Routine CoStart(bool firstOpen);
    void ManualUpdate(float dt);
    void UpdateCanvas(float dt);
    void TrySendAttribution();
    void OnLogReceived(const engine::LogEntry& entry);
    void OnException(const std::string& logString, const std::string& stackTrace);
    void OnLowMemory();
    std::vector<Param> LevelParams() const;
    std::string LevelLogText(const char* what) const;

    bool started_ = false;
    int buildVersion_ = 0;
    bool lastInterstitialShown_ = false;
    std::function<void()> onPrevLevelButton_, onNextLevelButton_;
    SaveData saveData_;
    std::unique_ptr<Analytics> analytics_;
    std::shared_ptr<FirebaseWrapper> firebase_;
    engine::Ref<AdjustWrapper> adjust_;
    engine::Ref<DebugMenuBase> debugMenu_;
    engine::Ref<NoConnectionWindow> noConnectionWindow_;
    engine::Ref<FpsView> fpsView_;
    bool attributionSent_ = false;
    float levelTime_ = 0;
    int levelFrames_ = 0;
    int physicalWidth_ = 0, physicalHeight_ = 0;
    float physicalDpi_ = 0;
    float interstitialTimer_ = 0;
    float shadowDistanceOverride_ = 0;
    std::vector<std::optional<AbTestEntry>> lastSetAbTestEntries_;
    bool haveAbTestEntries_ = false;
    bool onceSaveDataReseted_ = false;
    int activeAssetIndex_ = -1;
    int appliedWidth_ = 0, appliedHeight_ = 0;
    bool canvasVisible_ = false;
    int logSubscription_ = 0, lowMemorySubscription_ = 0;
    bool inLogHandler_ = false;
};

}  // namespace kit
