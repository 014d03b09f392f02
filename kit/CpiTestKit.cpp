/*
 * Keeps a small play-time record in the preferences store and owns the analytics queue and
 * attribution wrapper until another owner takes them. Start and ReleaseInnerServices both go
 * through EnsureStarted, which loads or creates the record and then builds the services. From then
 * on Update feeds the play time and both services, while the level hooks and pause changes write
 * the record back. After a release the services are gone but the record goes on counting.
 */
#include "kit/CpiTestKit.h"

#include "engine/assets/Record.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "kit/AdjustWrapper.h"
#include "kit/Analytics.h"
#include "kit/KitPlatform.h"

namespace kit {

// OnDestroy zeroes the subscription id, so it does no harm when it has already run before the
// destructor.
CpiTestKit::~CpiTestKit() { OnDestroy(); }

void CpiTestKit::Awake() {
    // The callback holds a bare `this`, so the subscription has to be removed before the object
    // dies; OnDestroy does that.
    pauseSubscription_ = engine::App::OnPause().Add([this](bool paused) { OnApplicationPause(paused); });
}

void CpiTestKit::Start() { EnsureStarted(); }

// Released also counts as started: a Start that comes after a release must not build a second pair
// of services.
void CpiTestKit::EnsureStarted() {
    if (state_ == State::NotStarted) ManualStart();
}

void CpiTestKit::ManualStart() {
    auto& store = KitPlatform::Preferences();
    std::string text = store.GetString(playerPrefsSaveDataKey);
    if (!text.empty()) {
        engine::Log::Info(text);
        try {
            auto j = nlohmann::json::parse(text);
            // Fields are read into a local first, so a wrongly typed value throws before saveData_
            // is touched. A missing key keeps its zero.
            SaveData record;
            if (auto it = j.find("totalPlayTime"); it != j.end()) it->get_to(record.totalPlayTime);
            if (auto it = j.find("levelIndex"); it != j.end()) it->get_to(record.levelIndex);
            saveData_ = record;
            haveRecord_ = true;
        } catch (const std::exception& e) {
            engine::Log::Exception(
                std::string("CpiTestKit.SaveData could not be read, a new record is made: ") + e.what(),
                "kit::CpiTestKit::ManualStart");
        }
    }
    // An unreadable record counts as a first open too, because haveRecord_ is still false after
    // the catch.
    const bool firstOpen = !haveRecord_;
    if (firstOpen) {
        saveData_ = SaveData{};
        haveRecord_ = true;
        SaveRecord();
    }
    state_ = State::Ready;
    levelStartTime_ = now();

    // The wrapper set on the template wins, then one already on this object; only then is a new
    // one added.
    if (!adjust) adjust = Object().GetComponent<AdjustWrapper>();
    if (!adjust) adjust = Object().AddComponent<AdjustWrapper>();
    analytics_ = std::make_unique<Analytics>(adjust);
    analytics_->Initialize(firstOpen);
    adjust->ManualStart();
}

void CpiTestKit::SaveRecord() {
    nlohmann::ordered_json j = {{"totalPlayTime", saveData_.totalPlayTime},
                                {"levelIndex", saveData_.levelIndex}};
    auto& store = KitPlatform::Preferences();
    store.SetString(playerPrefsSaveDataKey, j.dump());
    if (!store.Save()) engine::Log::Error("CpiTestKit: the preferences store could not be written");
}

// Both members are null afterwards, so Update and the level hooks skip the services, and a second
// call hands over nulls.
void CpiTestKit::ReleaseInnerServices(std::unique_ptr<Analytics>& analytics,
                                      engine::Ref<AdjustWrapper>& adjustOut) {
    EnsureStarted();
    analytics = std::move(analytics_);
    adjustOut = adjust;
    adjust = nullptr;
    state_ = State::Released;
}

void CpiTestKit::Update() {
    // A long stall adds no more than the maximum step: with a limit of 0.3, a frame of 5 seconds
    // counts as 0.3.
    if (haveRecord_)
        saveData_.totalPlayTime +=
            std::min(engine::Time::UnscaledDeltaTime(), engine::Time::MaximumDeltaTime());
    if (auto* a = adjust.Get()) a->ManualUpdate();
    if (analytics_) analytics_->ManualUpdate();
}

void CpiTestKit::OnLevelStart(int levelIndex) {
    saveData_.levelIndex = levelIndex;
    levelStartTime_ = now();
    if (analytics_)
        analytics_->AddEvent(EventType::LevelStart, {Param("level_index", levelIndex),
                                                     Param("total_play_time", saveData_.totalPlayTime)});
    SaveRecord();
}

void CpiTestKit::OnLevelEnd(int levelIndex) {
    if (analytics_)
        analytics_->AddEvent(EventType::LevelEnd, {Param("level_index", levelIndex),
                                                   Param("total_play_time", saveData_.totalPlayTime)});
    if (auto* a = adjust.Get()) a->OnLevelEnd(false);
    SaveRecord();
}

void CpiTestKit::OnApplicationPause(bool paused) {
    if (haveRecord_) SaveRecord();
    // inSuspend_ pairs the calls: a repeated pause keeps the first start time, and a resume
    // without a pause shifts nothing.
    if (paused && !inSuspend_) {
        suspendStartTime_ = now();
        inSuspend_ = true;
    } else if (!paused && inSuspend_) {
        inSuspend_ = false;
        // Moves the level start forward by the time away. A level begun at 100 s and paused from
        // 130 to 150 gets start 120, so at 160 it has lasted 40 s, not 60.
        levelStartTime_ += now() - suspendStartTime_;
    }
}

void CpiTestKit::OnDestroy() {
    if (pauseSubscription_) engine::App::OnPause().Remove(pauseSubscription_);
    pauseSubscription_ = 0;
}

void CpiTestKitLauncher::Start() {
    // A kit already in the scene is kept, since two would write the same preferences key.
    if (GetScene().FindObjectOfType<CpiTestKit>(true)) return;
    engine::SceneObject* object =
        KitPlatform::instantiateTemplate ? KitPlatform::instantiateTemplate(kTemplatePath, nullptr) : nullptr;
    if (!object) {
        engine::Log::Error(std::string("CpiTestKitLauncher: '") + kTemplatePath +
                           "' could not be built; a plain CpiTestKit is made");
        object = GetScene().CreateObject("CpiKit");
        object->AddComponent<CpiTestKit>();
    }
}

}  // namespace kit
