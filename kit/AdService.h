#pragma once
// AdService: keeps one interstitial and one rewarded advertisement loaded (retry with back-off),
// shows them as routines, shows the banner, and reports revenue, clicks and failures to analytics.
// It never decides when to show; the system service does.

#include <cfloat>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "kit/AdKeys.h"
#include "kit/AdMediationSdk.h"

namespace kit {

class Analytics;
class SystemService;

class AdService : public engine::Typed<AdService, engine::Component> {
  public:
    /// Seconds an advertisement may play before the emergency button shows.
    float emergencyNextButtonWaitTime = 5;
    /// Seconds between readiness polls.
    float checkLoadStateInterval = 1;
    /// The emergency "next" button's object on the kit canvas (shown and hidden; its click calls
    /// OnEmergencyNextButton).
    engine::Ref<engine::SceneObject> emergencyNextButton;

    // Load-timer encoding: ready above kReadyBand, queued (counting down) in (0, kReadyBand), a request
    // out at 0, idle at or below -kReadyBand.
    static constexpr float kReady = FLT_MAX;
    static constexpr float kIdle = -FLT_MAX;
    static constexpr float kReadyBand = 1e10f;
    static constexpr float kQueueAtOnce = 0.001f;

    /// Uses `sdk` instead of the local stand-in (tests, other back-ends). Call before CoStart.
    void SetSdk(std::shared_ptr<AdMediationSdk> sdk) { sdk_ = std::move(sdk); }
    AdMediationSdk* Sdk() const { return sdk_.get(); }

    /// Brings the mediation service up; ends when it is initialised.
    engine::Routine CoStart(SystemService& systemService, Analytics* analytics,
                            std::shared_ptr<const AdKeys> adKeys);
    /// Load queues and polling; every frame, `dt` unscaled seconds.
    void ManualUpdate(float dt);
    void ManualUpdate();
    /// Requests a rewarded advertisement: queued at once unless one is ready or loading. A request made
    /// before the service is up is kept and queued once it is.
    void LoadRewarded();
    /// Show and wait until closed. Read LastAdShown() / LastRewardedReceived() afterwards.
    engine::Routine CoShowInterstitial(std::string placement);
    engine::Routine CoShowRewarded();
    void HideBanner() { bannerDisableRequested_ = true; }
    void ShowMediationDebugger();
    void ShowCreativeDebugger();
    /// Ends a stuck advertisement as if it closed.
    void OnEmergencyNextButton();

    bool RewardedReady() const { return rewardedLoadTimer_ > kReadyBand; }
    bool InterstitialReady() const { return interstitialLoadTimer_ > kReadyBand; }
    /// The emergency button is showing.
    bool AnyVisible() const { return emergencyButtonShown_; }
    /// The mediation service's own overlay (advertisement, banner) is on screen.
    bool OverlayVisible() const { return sdk_ && sdk_->OverlayVisible(); }
    bool Playing() const { return playing_; }
    bool LastAdShown() const { return lastAdShown_; }
    bool LastRewardedReceived() const { return lastRewardedReceived_; }
    bool IsInChina() const { return isInChina_; }
    bool Ready() const { return ready_; }

    float InterstitialLoadTimer() const { return interstitialLoadTimer_; }
    float RewardedLoadTimer() const { return rewardedLoadTimer_; }
    int InterstitialLoadFailCount() const { return interstitialLoadFailCount_; }
    int RewardedLoadFailCount() const { return rewardedLoadFailCount_; }

    void OnDestroy() override;

  private:
    enum class Kind { Interstitial, Rewarded };
    void SetUpCallbacks();
    void StartLoad(Kind kind);
    void OnLoadFailed(Kind kind);
    void OnRevenuePaid(const char* placement, const AdInfo& info);
    void OnFullScreenClicked(const char* placement);
    void OnRewardedClosed();
    engine::Routine CoWaitUntilClosed();
    void SetEmergencyButton(bool shown);
    bool CheckConnection() const;

    std::shared_ptr<AdMediationSdk> sdk_;
    SystemService* systemService_ = nullptr;
    Analytics* analytics_ = nullptr;
    std::shared_ptr<const AdKeys> adKeys_;
    bool ready_ = false;
    bool rewardedRequestedBeforeReady_ = false;
    bool playing_ = false, lastAdShown_ = false, lastRewardedReceived_ = false, isInChina_ = false;
    int interstitialLoadFailCount_ = 0, rewardedLoadFailCount_ = 0;
    float interstitialLoadTimer_ = kIdle, rewardedLoadTimer_ = kIdle;
    float loadStateCheckTimer_ = 0;
    bool bannerDisableRequested_ = false;
    bool currentBannerClicked_ = false, currentFullScreenAdClicked_ = false;
    bool emergencyButtonShown_ = false;
    int bannerLoadedSubscription_ = 0;
    std::vector<std::pair<engine::Event<const AdInfo&>*, int>> subscriptions_;
};

}  // namespace kit
