/*
 * Connects the kit's services and runs them through one object: settings record, A/B groups,
 * analytics, ads, sound, vibration and resolution adaptation. ManualStart must come first: it
 * loads the record, applies the resolution, settles the test groups and starts CoStart, which
 * brings up ads, then Firebase. Update then advances the play timers and the services each frame.
 * The level hooks read and reset those timers, while CoTryShowInterstitial uses them to decide on
 * a review request or an ad. Settings changes go through Save, which writes the whole record.
 */
#include "kit/SystemService.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/App.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "kit/AdService.h"
#include "kit/AdjustWrapper.h"
#include "kit/CpiTestKit.h"
#include "kit/DebugMenuBase.h"
#include "kit/FirebaseWrapper.h"
#include "kit/FpsView.h"
#include "kit/HiddenCommand.h"
#include "kit/NoConnectionWindow.h"
#include "kit/sound/SoundManager.h"

namespace kit {
namespace {

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

SystemService::SystemService() {
    randomRange = [](float max) { return engine::Random::Range(0.0f, max); };
}

// A service freed without OnDestroy (a scene torn down early) must not leave its log hook behind.
SystemService::~SystemService() { OnDestroy(); }

// --- start-up ----------------------------------------------------------------------------------------

void SystemService::ManualStart(CpiTestKit* cpiTestKit,
                                const std::vector<std::optional<AbTestEntry>>& abTestEntries,
                                std::function<void()> onTestGroupAssign) {
    // A second run would subscribe to the log and low-memory events again and overwrite the ids
    // needed to remove the first subscriptions.
    if (started_) {
        engine::Log::Error("SystemService.ManualStart: already started; the second call is ignored");
        return;
    }
    started_ = true;
    lastSetAbTestEntries_ = abTestEntries;
    haveAbTestEntries_ = true;

    if (!cpiTestKit) {
        engine::Log::Error(
            "SystemService.ManualStart: no CpiTestKit given; set the cpiTestKit field of the game "
            "driver. A kit is made on the system service's object.");
        cpiTestKit = Object().AddComponent<CpiTestKit>();
    }
    cpiTestKit->ReleaseInnerServices(analytics_, adjust_);
    // The code below uses analytics_ without a null check, so one is made when the kit has not
    // supplied it. It is given whatever adjust_ holds by then, which may be nothing.
    if (!analytics_) analytics_ = std::make_unique<Analytics>(adjust_);

    // Subscribed before anything below can fail, so every exception of the start-up is reported too.
    logSubscription_ = engine::Log::Subscribe([this](const engine::LogEntry& e) { OnLogReceived(e); });
    lowMemorySubscription_ = engine::App::OnLowMemory().Add([this] { OnLowMemory(); });

    // Adding 0.5 before the cast rounds to the nearest integer, so a 59.94 Hz display gets a
    // target of 60 rather than 59.
    engine::App::SetTargetFrameRate(static_cast<int>(engine::App::RefreshRate() + 0.5));
    engine::Log::Info("SystemService.ManualStart: refreshRate=" +
                      std::to_string(engine::App::TargetFrameRate()));

    // A physical size that was set before start-up is kept; otherwise the current screen is taken.
    // This comes before ApplyResolution below.
    if (physicalWidth_ <= 0)
        SetPhysicalScreen(engine::App::ScreenWidth(), engine::App::ScreenHeight(), engine::App::Dpi());

    if (hiddenCommand) hiddenCommand->onMatch = [this] { ShowDebugMenu(); };

    std::string text = KitPlatform::Preferences().GetString(playerPrefsSaveDataKey);
    engine::Log::Info("SaveData: " + text);
    std::optional<SaveData> loaded;
    // Empty text means no stored record and skips parsing, so a first run does not log an
    // exception.
    if (!text.empty()) {
        try {
            std::vector<std::string> badMembers;
            loaded = SaveData::FromJson(text, &badMembers);
            for (const std::string& bad : badMembers)
                engine::Log::Warning("SaveData: member " + bad + "; it keeps its default, the rest is kept");
        } catch (const std::exception& e) {
            engine::Log::Exception(
                std::string("SaveData could not be read, a new record is made: ") + e.what(),
                "kit::SystemService::ManualStart");
        }
    }
    // Missing and unreadable text both leave loaded empty and lead to a new record. That record
    // has testGroupAssigned false, so InitializeAbTests below draws its groups and saves it.
    if (loaded) {
        saveData_ = std::move(*loaded);
        saveData_.Verify(resolutionSettings.defaultUrpDpi);
    } else {
        saveData_ = SaveData(resolutionSettings.defaultUrpDpi, false);
        saveData_.firstOpenTime = UtcNowText();
        analytics_->AddEvent("vq_first_open", {Param("install_time", GetInstallTimestamp())});
    }

    try {
        float dpi = ApplyResolution(saveData_.urpDpi, saveData_.msaa, saveData_.shadowCascadeEnabled);
        // ApplyResolution returns the DPI it settled on, which can differ from the one requested.
        // Storing it makes the next start ask for the value really in use.
        if (dpi != saveData_.urpDpi) {
            saveData_.urpDpi = dpi;
            Save();
        }
    } catch (const std::exception& e) {
        engine::Log::Exception(e.what(), "kit::SystemService::ApplyResolution");
    }

    // Groups are drawn once per record and then persist, so a player stays in the same group
    // across runs. The callback runs after that draw and before forced groups are applied.
    if (!saveData_.testGroupAssigned) {
        InitializeAbTests(abTestEntries);
        if (onTestGroupAssign) onTestGroupAssign();
    }
    // Runs on each start, after the draw, so a forced group also replaces one that was stored by
    // an earlier run.
    ApplyForcedTestGroups(abTestEntries);

    if (levelButtonsRoot) levelButtonsRoot->SetActive(false);
    if (soundManager) soundManager->ManualStart();
    StartCoroutine(CoStart(false));
}

void SystemService::InitializeAbTests(const std::vector<std::optional<AbTestEntry>>& entries) {
    auto& values = saveData_.testGroupValues;
    for (const auto& slot : entries) {
        if (!slot) continue;
        const AbTestEntry& entry = *slot;
        if (entry.values.empty()) {
            engine::Log::Error("SystemService.InitializeAbTest(): Entry has no value. index=" +
                               std::to_string(entry.index) + " prefix=" + entry.prefix);
            continue;
        }
        if (entry.index < 0) continue;
        // An index below the list's length would overwrite a drawn group: entries arrive by ascending
        // index, so that only happens with a hand-made list, which keeps the first draw.
        if (static_cast<size_t>(entry.index) < values.size()) continue;
        while (values.size() < static_cast<size_t>(entry.index)) values.emplace_back();
        int r = engine::Random::Range(0, static_cast<int>(entry.values.size()));
        values.push_back(entry.prefix + "_" + entry.values[static_cast<size_t>(r)]);
    }
    // Set even when some entries were skipped, so those tests are not drawn on a later start.
    saveData_.testGroupAssigned = true;
    Save();
}

std::map<std::string, std::string>& SystemService::ForcedTestGroups() {
    // One map shared by all instances, from test prefix to group name. ManualStart reads it once,
    // so entries have to be added before that call.
    static std::map<std::string, std::string> forced;
    return forced;
}

void SystemService::ApplyForcedTestGroups(const std::vector<std::optional<AbTestEntry>>& entries) {
    auto& values = saveData_.testGroupValues;
    bool changed = false;
    for (const auto& [test, group] : ForcedTestGroups()) {
        // Matches on the prefix and passes over empty slots and negative indexes, which makes the
        // cast to size_t below valid. The init-capture gives the structured binding a plain name
        // the lambda can capture.
        auto entry = std::find_if(entries.begin(), entries.end(), [&name = test](const auto& e) {
            return e && e->prefix == name && e->index >= 0;
        });
        if (entry == entries.end()) {
            engine::Log::Error("SystemService: no A/B test named '" + test +
                               "'; the forced group is ignored");
            continue;
        }
        const auto& groups = (*entry)->values;
        if (std::find(groups.begin(), groups.end(), group) == groups.end()) {
            engine::Log::Error("SystemService: A/B test '" + test + "' has no group '" + group +
                               "'; the forced group is ignored");
            continue;
        }
        auto index = static_cast<size_t>((*entry)->index);
        // The list can be shorter than the index, for example when the record was drawn before
        // this test was added; resize fills the gap with empty strings.
        if (values.size() <= index) values.resize(index + 1);
        // Compared before the assignment below, so a start that forces the group already stored
        // does not write the preferences again.
        changed = changed || values[index] != test + "_" + group;
        values[index] = test + "_" + group;
        engine::Log::Info("SystemService: A/B test '" + test + "' forced to '" + group + "'");
    }
    if (changed) Save();
}

engine::Routine SystemService::CoStart(bool /*firstOpen*/) {
    std::shared_ptr<const AdKeys> adKeys = AdKeys::Instantiate();
    // Waits for the ad service to finish starting, because IsInChina is asked of it below to
    // construct the Firebase wrapper. Without an ad service the start goes straight on and the
    // answer is false.
    if (adService) co_yield adService->CoStart(*this, analytics_.get(), adKeys);
    if (adjust_) adjust_->OnMaxSdkInitialized();
    firebase_ = std::make_shared<FirebaseWrapper>(adService && adService->IsInChina());
    analytics_->SetFirebase(firebase_);

    std::vector<std::pair<std::string, std::string>> pairs;
    // The list position becomes part of the property name: the group at index 2 is sent as
    // test_group_2. Empty padding entries are sent as well, which keeps the numbering aligned with
    // the test indexes.
    for (size_t i = 0; i < saveData_.testGroupValues.size(); ++i)
        pairs.emplace_back("test_group_" + std::to_string(i), saveData_.testGroupValues[i]);
    analytics_->SetUserProperty(std::move(pairs));

    std::string build;
    if (KitPlatform::loadText && KitPlatform::loadText("Tamzo/buildVersion", build)) {
        buildVersion_ = AbTestValueList::ConvertToInt(build, 0);
    }
}

// --- per frame ---------------------------------------------------------------------------------------

void SystemService::Update() {
    if (!started_) return;
    // The cap keeps one long frame, such as a return from the background, from adding its full
    // length to the play and ad timers.
    ManualUpdate(std::min(engine::Time::UnscaledDeltaTime(), engine::Time::MaximumDeltaTime()));
}

void SystemService::ManualUpdate(float dt) {
    if (auto* sound = soundManager.Get()) sound->ManualUpdate(dt);

    // Time during an ad is left out of the play time, the level average and the interstitial
    // interval, so a long ad neither skews the frame time nor counts towards the next one.
    if (!(adService && adService->Playing())) {
        saveData_.totalPlayTime += dt;
        float threshold = resolutionSettings.resolutionUpdateTimeThreshold;
        // True in the one frame that carries levelTime_ across the threshold: with 8, a time of
        // 7.99 and a dt of 0.02 satisfy 7.99 < 8 <= 8.01. Later frames start at or above 8, so it
        // does not repeat until the level timer is reset. The average, in milliseconds, covers the
        // frames before this one.
        if (levelTime_ < threshold && threshold <= levelTime_ + dt && levelFrames_ > 0)
            TryChangeResolution(levelTime_ * 1000.0 / levelFrames_, true);
        levelTime_ += dt;
        levelFrames_ += 1;
        interstitialTimer_ += dt;
    }

    if (adService) adService->ManualUpdate(dt);
    analytics_->ManualUpdate();
    UpdateCanvas(dt);
    TrySendAttribution();
}

void SystemService::UpdateCanvas(float dt) {
    // The canvas is enabled only while something on it is visible. Anything new drawn there has to
    // be added to this chain, or it stays invisible whenever nothing else is showing.
    bool visible = adService && (adService->AnyVisible() || adService->OverlayVisible());
    if (auto* window = noConnectionWindow_.Get()) {
        // The window's offline clock runs here, outside the ad check in ManualUpdate, so it keeps
        // counting during ads. It is updated before Visible is read, so a restored connection
        // takes effect in the same frame.
        window->ManualUpdate(dt);
        visible = visible || window->Visible();
    }
    if (auto* menu = debugMenu_.Get()) visible = visible || menu->Visible();
    if (levelButtonsRoot) visible = visible || levelButtonsRoot->ActiveSelf();
    if (auto* fps = fpsView_.Get()) visible = visible || fps->Visible();
    canvasVisible_ = visible;
    if (auto* c = canvas.Get(); c && c->Enabled() != visible) c->SetEnabled(visible);
}

void SystemService::TrySendAttribution() {
    if (attributionSent_ || !adjust_) return;
    // Polled each frame until Adjust has an attribution to give. The flag is then set so the event
    // goes out once per run; it is not part of the saved record.
    const AttributionInfo* a = adjust_->Attribution();
    if (!a) return;
    attributionSent_ = true;
    analytics_->AddEvent(
        "vq_attribution",
        {Param("attr_ad_id", a->AdId), Param("attr_network", a->Network), Param("attr_ad_group", a->AdGroup),
         Param("attr_campaign", a->Campaign), Param("attr_creative", a->Creative),
         Param("attr_click_label", a->ClickLabel), Param("attr_tracker_name", a->TrackerName),
         Param("attr_tracker_token", a->TrackerToken), Param("attr_cost_type", a->CostType),
         Param("attr_cost_amount", a->CostAmount.value_or(0.0)), Param("attr_cost_currency", a->CostCurrency),
         Param("attr_fb_install_referrer", a->FbInstallReferrer)});
    engine::Log::Info(a->ToString());
}

// --- level hooks -------------------------------------------------------------------------------------

std::string SystemService::LevelLogText(const char* what) const {
    // Milliseconds per frame for the log, whereas LevelParams sends seconds: 8 seconds over 480
    // frames is 16.67 here and about 0.0167 in the event.
    double avg = levelFrames_ > 0 ? levelTime_ * 1000.0 / levelFrames_ : 0.0;
    return std::string(what) + ": t=" + Fixed(levelTime_, 3) + " avgFrameTime=" + Fixed(avg, 2);
}

std::vector<Param> SystemService::LevelParams() const {
    // No frames yet gives 0 rather than a division by zero.
    double avg = levelFrames_ > 0 ? static_cast<double>(levelTime_) / levelFrames_ : 0.0;
    return {Param("level_time", static_cast<double>(levelTime_)), Param("avg_frame_time", avg),
            Param("total_play_time", saveData_.totalPlayTime)};
}

void SystemService::OnLevelStart(bool sendEvent) {
    // The timers still describe the level that just ended, so the average must be used before the
    // reset below. A level shorter than the threshold has too few frames to judge and changes
    // nothing.
    if (levelTime_ >= resolutionSettings.resolutionUpdateTimeThreshold) {
        TryChangeResolution(levelFrames_ > 0 ? levelTime_ * 1000.0 / levelFrames_ : 0.0, false);
        engine::Log::Info(LevelLogText("LevelStart"));
    }
    levelTime_ = 0;
    levelFrames_ = 0;
    if (sendEvent && analytics_)
        analytics_->AddEvent(EventType::LevelStart, {Param("total_play_time", saveData_.totalPlayTime)});
    // Play time grows in memory each frame without being written, so this is a regular point at
    // which it reaches the store.
    Save();
}

void SystemService::OnLevelEnd(bool sendEvent) {
    engine::Log::Info(LevelLogText("LevelEnd"));
    if (!sendEvent) return;
    // A failed level reports to Adjust through this same call. The two OnPastLevel hooks leave
    // Adjust out and send analytics events alone.
    if (adjust_) adjust_->OnLevelEnd(false);
    if (analytics_) analytics_->AddEvent(EventType::LevelEnd, LevelParams());
}

void SystemService::OnLevelFail(bool sendEvent) {
    engine::Log::Info(LevelLogText("LevelFail"));
    if (!sendEvent) return;
    if (adjust_) adjust_->OnLevelEnd(false);
    if (analytics_) analytics_->AddEvent("vq_level_fail", LevelParams());
}

void SystemService::OnPastLevelEnd(bool sendEvent) {
    engine::Log::Info(LevelLogText("LevelEnd"));
    if (sendEvent && analytics_) analytics_->AddEvent("vq_past_level_end", LevelParams());
}

void SystemService::OnPastLevelFail(bool sendEvent) {
    engine::Log::Info(LevelLogText("LevelFail"));
    if (sendEvent && analytics_) analytics_->AddEvent("vq_past_level_fail", LevelParams());
}

void SystemService::OnLevelLoop() {
    if (adjust_) adjust_->OnLevelLoop();
}

void SystemService::PrevLevelButtonClicked() {
    if (onPrevLevelButton_) onPrevLevelButton_();
}

void SystemService::NextLevelButtonClicked() {
    if (onNextLevelButton_) onNextLevelButton_();
}

// --- advertisements ----------------------------------------------------------------------------------

engine::Routine SystemService::CoTryShowInterstitial(float interval, std::string placement) {
    // Cleared before the first wait, so leaving through any path without an ad reads as not shown.
    lastInterstitialShown_ = false;
    // Holds the caller here for as long as the no-connection window is up; it passes straight
    // through when the device is online or still within the tolerance.
    if (auto* window = noConnectionWindow_.Get()) co_yield window->CoTryShow();

    // A due review request takes the place of the ad for this call. The flag is saved straight
    // afterwards, so it happens once per record, and the interstitial timer is left as it was, so
    // the ad can follow at the next call.
    if (!saveData_.reviewRequested && saveData_.totalPlayTime >= reviewRequestTimeInSeconds) {
        engine::Log::Info("StoreReview: " + Fixed(saveData_.totalPlayTime, 3) +
                          " >= " + std::to_string(reviewRequestTimeInSeconds));
        if (KitPlatform::requestStoreReview) co_yield KitPlatform::requestStoreReview();
        analytics_->AddEvent("vq_store_review");
        saveData_.reviewRequested = true;
        Save();
        co_return;
    }
    if (interstitialTimer_ >= interval && adService) {
        if (auto* sound = soundManager.Get()) sound->StopAll(false);
        co_yield adService->CoShowInterstitial(placement);
        // The service is tested again because it may have gone away while the coroutine was
        // waiting. The timer restarts only after an ad was really shown; a failed attempt leaves
        // it due, so the next call tries again.
        if (adService && adService->LastAdShown()) {
            interstitialTimer_ = 0;
            lastInterstitialShown_ = true;
        }
    }
}

engine::Routine SystemService::CoShowRewarded() {
    if (adService) co_yield adService->CoShowRewarded();
}

void SystemService::LoadRewarded() {
    if (adService) adService->LoadRewarded();
}
void SystemService::HideBanner() {
    if (adService) adService->HideBanner();
}
void SystemService::ShowMediationDebugger() {
    if (adService) adService->ShowMediationDebugger();
}
void SystemService::ShowCreativeDebugger() {
    if (adService) adService->ShowCreativeDebugger();
}
bool SystemService::RewardedReady() const { return adService && adService->RewardedReady(); }
bool SystemService::InterstitialReady() const { return adService && adService->InterstitialReady(); }
bool SystemService::AdPlaying() const { return adService && adService->Playing(); }
bool SystemService::LastRewardedReceived() const { return adService && adService->LastRewardedReceived(); }

void SystemService::CheckAdjustNewAttStatus() {
    if (adjust_) adjust_->CheckNewAttStatus();
}

void SystemService::InitNoConnectionWindow(int torrelanceSeconds) {
    if (!canvasTransform) {
        engine::Log::Error("SystemService.InitNoConnectionWindow: canvasTransform is not set");
        return;
    }
    // A second call restarts the one window with the new tolerance: two would stack and both hold.
    auto* window = noConnectionWindow_.Get();
    if (!window) {
        // Created under the canvas object, which is why UpdateCanvas counts the window among the
        // things that keep the canvas enabled.
        auto* object = GetScene().CreateObject("NoConnectionWindow", &canvasTransform->GetTransform());
        window = object->AddComponent<NoConnectionWindow>();
        noConnectionWindow_ = window;
    }
    window->ManualStart(torrelanceSeconds);
}

// --- vibration ---------------------------------------------------------------------------------------

bool SystemService::HasVibrator() const { return KitPlatform::Vibrator().Enabled(); }

void SystemService::SetEnableVibration(bool enabled) {
    saveData_.vibrationEnabled = enabled;
    Save();
}

void SystemService::VibrateWeak() {
    if (saveData_.vibrationEnabled) KitPlatform::Vibrator().VibrateWeak();
}

void SystemService::VibrateStrong() {
    if (saveData_.vibrationEnabled) KitPlatform::Vibrator().VibrateStrong();
}

// --- log, memory, save -------------------------------------------------------------------------------

void SystemService::OnLogReceived(const engine::LogEntry& entry) {
    // OnException itself logs an error, which comes back to this handler; the type test drops it,
    // and the flag stops a nested exception.
    if (entry.type != engine::LogType::Exception || inLogHandler_) return;
    inLogHandler_ = true;  // an exception while reporting one is not reported again
    OnException(entry.message, entry.stackText);
    inLogHandler_ = false;
}

void SystemService::OnException(const std::string& logString, const std::string& stackTrace) {
    std::vector<Param> params{Param("message", std::string_view(logString))};
    std::string text = "Send Error to Firebase: " + logString + "\n";
    size_t start = 0;
    int line = 0;
    // Splits the trace at line breaks into trace1, trace2 and so on. Empty lines are dropped
    // without using up a number: "a", a blank line and "b" give trace1 = a and trace2 = b. A last
    // line without a break ends at the text's end, and start then moves past the size and stops
    // the loop.
    while (start <= stackTrace.size()) {
        size_t end = stackTrace.find('\n', start);
        if (end == std::string::npos) end = stackTrace.size();
        if (end > start) {
            std::string name = "trace" + std::to_string(++line);
            std::string_view piece(stackTrace.data() + start, end - start);
            text += "\t" + name + ": " + std::string(piece) + "\n";
            params.emplace_back(name, piece);
        }
        start = end + 1;
    }
    engine::Log::Error(text);
    if (analytics_) analytics_->AddEvent("vq_exception", std::move(params));
}

void SystemService::OnLowMemory() {
    if (KitPlatform::unloadUnusedAssets) KitPlatform::unloadUnusedAssets();
}

bool SystemService::Save() {
    // After a reset the old record is still in memory, and writing it would undo the reset, so
    // saving stays off until the application restarts.
    if (onceSaveDataReseted_) {
        engine::Log::Error("SaveData has been reseted. REBOOT APPLICATION. Save() is ignored.");
        return false;
    }
    auto& store = KitPlatform::Preferences();
    store.SetString(playerPrefsSaveDataKey, saveData_.ToJson());
    // SetString hands over the text and this call writes the store out; callers learn of a failed
    // write from the result, and saveData_ keeps its values either way.
    if (store.Save()) return true;
    engine::Log::Error("SystemService.Save: the preferences store could not be written");
    return false;
}

AdjustWrapper* SystemService::Adjust() const { return adjust_.Get(); }
SoundManager* SystemService::GetSoundManager() const { return soundManager.Get(); }

void SystemService::OnDestroy() {
    if (logSubscription_) engine::Log::Unsubscribe(logSubscription_);
    if (lowMemorySubscription_) engine::App::OnLowMemory().Remove(lowMemorySubscription_);
    // Zeroed ids make a second call do nothing, which is needed because the destructor calls this
    // again after a normal OnDestroy. Both callbacks capture this, so they must be removed before
    // the object is gone.
    logSubscription_ = lowMemorySubscription_ = 0;
}

}  // namespace kit
