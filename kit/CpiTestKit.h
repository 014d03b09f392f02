#pragma once
// CpiTestKit: creates the analytics queue and the attribution wrapper before the system service
// exists, keeps its own small play-time record, and hands both services over on request.

#include <chrono>
#include <functional>
#include <memory>

#include "engine/assets/RecordMember.h"
#include "engine/core/Component.h"

namespace kit {

class Analytics;
class AdjustWrapper;

class CpiTestKit : public engine::Typed<CpiTestKit, engine::Component> {
  public:
    enum class State { NotStarted = 0, Ready = 1, Released = 2 };
    static constexpr const char* playerPrefsSaveDataKey = "Tamzo.HyperCasual.CpiTestKit.SaveData";

    struct SaveData {
        double totalPlayTime = 0;
        int levelIndex = 0;
        static constexpr auto RecordMembers() {
            return std::tuple{engine::RecordMember{"totalPlayTime", &SaveData::totalPlayTime},
                              engine::RecordMember{"levelIndex", &SaveData::levelIndex}};
        }
    };

    /// The attribution wrapper (set on the template; made on this object when missing).
    engine::Ref<AdjustWrapper> adjust;

    ~CpiTestKit() override;

    /// Starts when not started yet.
    void EnsureStarted();
    /// Starts if needed, hands both services over and keeps neither.
    void ReleaseInnerServices(std::unique_ptr<Analytics>& analytics, engine::Ref<AdjustWrapper>& adjustOut);

    /// Level hooks for games without the system service ("level_index", "total_play_time").
    void OnLevelStart(int levelIndex);
    void OnLevelEnd(int levelIndex);

    /// The application paused (true) or resumed (false).
    void OnApplicationPause(bool paused);

    State GetState() const { return state_; }
    const SaveData* Record() const { return haveRecord_ ? &saveData_ : nullptr; }
    Analytics* GetAnalytics() const { return analytics_.get(); }
    std::chrono::system_clock::time_point LevelStartTime() const { return levelStartTime_; }
    /// Replaces the clock (tests of the pause shift).
    std::function<std::chrono::system_clock::time_point()> now = [] {
        return std::chrono::system_clock::now();
    };

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void ManualStart();
    void SaveRecord();

    State state_ = State::NotStarted;
    SaveData saveData_;
    bool haveRecord_ = false;
    bool inSuspend_ = false;
    std::chrono::system_clock::time_point levelStartTime_{}, suspendStartTime_{};
    std::unique_ptr<Analytics> analytics_;
    int pauseSubscription_ = 0;
};

/// At its first frame, makes sure the scene holds a CpiTestKit (from "Tamzo/HyperCasual/Templates/CpiKit").
class CpiTestKitLauncher : public engine::Typed<CpiTestKitLauncher, engine::Component> {
  public:
    static constexpr const char* kTemplatePath = "Tamzo/HyperCasual/Templates/CpiKit";
    void Start() override;
};

}  // namespace kit
