/*
 * Runs the life cycle of the advertisements on top of an AdMediationSdk. CoStart brings the
 * service up and attaches the handlers; meanwhile ManualUpdate has to run each frame, because its
 * Poll call is what advances the service and raises due callbacks. One float per full-screen kind
 * holds the load state, moved on by StartLoad, OnLoadFailed, the readiness poll and the close
 * handlers. The show routines and the callbacks meet in playing_, which a routine sets and a
 * callback or the emergency button clears.
 */
#include "kit/AdService.h"

#include <algorithm>
#include <cmath>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "kit/Analytics.h"
#include "kit/KitPlatform.h"
#include "kit/LocalAdMediation.h"
#include "kit/SystemService.h"

namespace kit {

engine::Routine AdService::CoStart(SystemService& systemService, Analytics* analytics,
                                   std::shared_ptr<const AdKeys> adKeys) {
    systemService_ = &systemService;
    analytics_ = analytics;
    // Null keys become a plain AdKeys with empty ids, so code that runs after this point can use
    // adKeys_ without a null check.
    adKeys_ = adKeys ? std::move(adKeys) : std::make_shared<AdKeys>();
    loadStateCheckTimer_ = checkLoadStateInterval;
    rewardedLoadTimer_ = kIdle;  // rewarded advertisements load only on request
    SetEmergencyButton(false);
    if (!sdk_) sdk_ = std::make_shared<LocalAdMediation>();

    bool failed = false;
    try {
        sdk_->Initialize();
    } catch (const std::exception& e) {
        engine::Log::Exception(e.what(), "kit::AdService::CoStart");
        failed = true;
    }
    // After a failed Initialize the wait is skipped, since IsInitialized might never turn true and
    // the routine would hang.
    if (!failed) {
        // ManualUpdate polls the service every frame, also before it is up.
        while (!sdk_->IsInitialized()) co_yield nullptr;
        try {
            SetUpCallbacks();
            std::string country = sdk_->CountryCode();
            std::transform(country.begin(), country.end(), country.begin(), ::toupper);
            // The code was upper-cased above, so "cn" matches too; any code that contains one of
            // the three strings counts.
            isInChina_ = country.find("CN") != std::string::npos ||
                         country.find("CHN") != std::string::npos ||
                         country.find("CHINA") != std::string::npos;
            systemService.CheckAdjustNewAttStatus();
        } catch (const std::exception& e) {
            engine::Log::Exception(e.what(), "kit::AdService::CoStart");
        }
    }
    // Set after a failure as well, so a caller waiting on Ready() is not blocked by a broken
    // service.
    ready_ = true;
    // A request made while the service was still starting would otherwise be lost: nothing asks again.
    if (rewardedRequestedBeforeReady_) {
        rewardedRequestedBeforeReady_ = false;
        LoadRewarded();
    }
}

void AdService::SetUpCallbacks() {
    engine::Ref<AdService> self(this);
    // Handlers use a raw `this`, so each call first checks the Ref and does nothing once the
    // component is gone.
    auto on = [this, self](engine::Event<const AdInfo&>& event, std::function<void(const AdInfo&)> handler) {
        int id = event.Add([self, handler](const AdInfo& info) {
            if (self) handler(info);
        });
        // The stored pointers lead into the events of the current sdk_ object, which sdk_ keeps
        // alive. Swapping the service after this would leave the subscriptions on the old one.
        subscriptions_.emplace_back(&event, id);
        return id;
    };
    AdMediationSdk& sdk = *sdk_;
    if (!adKeys_->MaxBannerAdUnitId().empty()) {
        on(sdk.onBannerRevenuePaid, [this](const AdInfo& info) {
            OnRevenuePaid("banner", info);
            // A paid showing re-arms click reporting, so repeated clicks between two revenue
            // callbacks are reported once.
            currentBannerClicked_ = false;
        });
        on(sdk.onBannerClicked, [this](const AdInfo&) {
            if (currentBannerClicked_) return;
            currentBannerClicked_ = true;
            if (analytics_) analytics_->AddEvent("vq_ad_click", {Param("placement", "banner")});
        });
        bannerLoadedSubscription_ = on(sdk.onBannerLoaded, [this](const AdInfo&) {
            sdk_->ShowBanner(adKeys_->MaxBannerAdUnitId());
            sdk_->onBannerLoaded.Remove(bannerLoadedSubscription_);  // shown once, on its first load
        });
        // Created after the handlers are attached, so that even a load reported during this call
        // reaches them.
        sdk.CreateBanner(adKeys_->MaxBannerAdUnitId(), glm::vec4(0.75f, 0.75f, 0.75f, 0.75f));
    }
    if (!adKeys_->MaxInterstitialAdUnitId().empty()) {
        on(sdk.onInterstitialDisplayFailed, [this](const AdInfo&) {
            if (analytics_) analytics_->AddErrorEvent("AddService.InterstitialDisplayFailed");
            playing_ = false;
            interstitialLoadTimer_ = kQueueAtOnce;
        });
        on(sdk.onInterstitialHidden, [this](const AdInfo&) {
            playing_ = false;
            lastAdShown_ = true;
            interstitialLoadTimer_ = kQueueAtOnce;
        });
        on(sdk.onInterstitialRevenuePaid,
           [this](const AdInfo& info) { OnRevenuePaid("interstitial", info); });
        on(sdk.onInterstitialLoadFailed, [this](const AdInfo&) { OnLoadFailed(Kind::Interstitial); });
        on(sdk.onInterstitialClicked, [this](const AdInfo&) { OnFullScreenClicked("interstitial"); });
        // Only queues the first load; the countdown starts once CoStart has set ready_.
        interstitialLoadTimer_ = kQueueAtOnce;
    }
    if (!adKeys_->MaxRewardedAdUnitId().empty()) {
        on(sdk.onRewardedDisplayFailed, [this](const AdInfo&) {
            if (analytics_) analytics_->AddErrorEvent("AddService.RewardedDisplayFailed");
            playing_ = false;
            OnRewardedClosed();
        });
        on(sdk.onRewardedHidden, [this](const AdInfo&) {
            playing_ = false;
            lastAdShown_ = true;
            OnRewardedClosed();
        });
        on(sdk.onRewardedRevenuePaid, [this](const AdInfo& info) { OnRevenuePaid("rewarded", info); });
        on(sdk.onRewardedReceived, [this](const AdInfo&) { lastRewardedReceived_ = true; });
        on(sdk.onRewardedLoadFailed, [this](const AdInfo&) { OnLoadFailed(Kind::Rewarded); });
        on(sdk.onRewardedClicked, [this](const AdInfo&) { OnFullScreenClicked("rewarded"); });
    }
}

// Decides at closing time: a reward already received leaves the timer idle until LoadRewarded is
// called, while a closing without one queues a fresh load at once.
void AdService::OnRewardedClosed() { rewardedLoadTimer_ = lastRewardedReceived_ ? kIdle : kQueueAtOnce; }

void AdService::OnRevenuePaid(const char* placement, const AdInfo& info) {
    // Written as a negated comparison so that NaN is dropped along with zero and negative revenue.
    if (!(info.revenue > 0) || !analytics_) return;
    analytics_->AddRevenueEvent(placement, info.revenue, info.networkName, info.adUnitId, info.placement);
}

void AdService::OnFullScreenClicked(const char* placement) {
    // One flag serves both full-screen kinds, because playing_ lets only one show at a time. Each
    // show routine clears it, which gives at most one click event per showing.
    if (currentFullScreenAdClicked_) return;
    currentFullScreenAdClicked_ = true;
    if (analytics_) analytics_->AddEvent("vq_ad_click", {Param("placement", placement)});
}

void AdService::ManualUpdate() {
    // The cap keeps a long frame hitch from using up a back-off delay in one step.
    ManualUpdate(std::min(engine::Time::UnscaledDeltaTime(), engine::Time::MaximumDeltaTime()));
}

void AdService::ManualUpdate(float dt) {
    // The service's own dispatch runs every frame; the service logic only once it is up.
    if (sdk_) sdk_->Poll(dt);
    if (!ready_) return;

    auto queued = [](float t) { return t > 0 && t < kReadyBand; };
    // Rewarded loads go first: while one is queued or under way, the interstitial countdown stands
    // still. A rewarded timer that is idle or ready lets it run.
    if (queued(rewardedLoadTimer_) || rewardedLoadTimer_ == 0) {
        if (queued(rewardedLoadTimer_)) {
            rewardedLoadTimer_ -= dt;
            // At or below zero the timer is no longer in the queued range, so StartLoad must give
            // it a new value: 0.001 - 0.016 = -0.015 becomes 0 for a request, or a back-off delay
            // when offline.
            if (rewardedLoadTimer_ <= 0) StartLoad(Kind::Rewarded);
        }
    } else if (queued(interstitialLoadTimer_)) {
        interstitialLoadTimer_ -= dt;
        if (interstitialLoadTimer_ <= 0) StartLoad(Kind::Interstitial);
    }

    loadStateCheckTimer_ -= dt;
    if (loadStateCheckTimer_ <= 0) {
        // The service interface has no loaded event for full-screen advertisements, so success is
        // found by polling. It clears the fail count, and the next failure starts again from the
        // shortest delay.
        if (rewardedLoadTimer_ == 0 && sdk_->IsRewardedAdReady(adKeys_->MaxRewardedAdUnitId())) {
            rewardedLoadFailCount_ = 0;
            rewardedLoadTimer_ = kReady;
        }
        if (interstitialLoadTimer_ == 0 && sdk_->IsInterstitialReady(adKeys_->MaxInterstitialAdUnitId())) {
            interstitialLoadFailCount_ = 0;
            interstitialLoadTimer_ = kReady;
        }
        loadStateCheckTimer_ = checkLoadStateInterval;
    }

    // HideBanner only sets the flag, so a request made before the service is up is kept until this
    // point is reached.
    if (bannerDisableRequested_ && !adKeys_->MaxBannerAdUnitId().empty()) {
        sdk_->HideBanner(adKeys_->MaxBannerAdUnitId());
        bannerDisableRequested_ = false;
    }
}

bool AdService::CheckConnection() const {
    // A KitPlatform hook, when set, replaces the engine's own reachability check.
    return KitPlatform::internetReachable ? KitPlatform::internetReachable()
                                          : engine::App::InternetReachable();
}

void AdService::StartLoad(Kind kind) {
    if (!CheckConnection()) {
        (kind == Kind::Rewarded ? rewardedLoadFailCount_ : interstitialLoadFailCount_) = 0;
        OnLoadFailed(kind);
        return;
    }
    if (kind == Kind::Rewarded) {
        engine::Log::Info("LoadRewarded");
        // Set before the request, so that a failure reported inside the call can store its delay
        // without being overwritten.
        rewardedLoadTimer_ = 0;
        sdk_->LoadRewardedAd(adKeys_->MaxRewardedAdUnitId());
    } else {
        interstitialLoadTimer_ = 0;
        sdk_->LoadInterstitial(adKeys_->MaxInterstitialAdUnitId());
    }
}

void AdService::OnLoadFailed(Kind kind) {
    int& count = kind == Kind::Rewarded ? rewardedLoadFailCount_ : interstitialLoadFailCount_;
    float& timer = kind == Kind::Rewarded ? rewardedLoadTimer_ : interstitialLoadTimer_;
    count += 1;
    // The delay is 2 to the power of the count, capped at 6: failures 1, 2, 3 wait 2, 4, 8
    // seconds, and from the sixth on 64.
    const float delay = std::ldexp(1.0f, std::min(count, 6));
    timer = delay;
    engine::Log::Info(
        std::string(kind == Kind::Rewarded ? "Rewarded Load Failed: " : "Interstitial Load Failed: ") +
        std::to_string(count) + " t=" + std::to_string(static_cast<int>(delay)));
}

void AdService::LoadRewarded() {
    if (!ready_) {
        rewardedRequestedBeforeReady_ = true;
        return;
    }
    if (adKeys_->MaxRewardedAdUnitId().empty()) return;
    // A running back-off counts as queued, so repeated requests do not shorten it.
    if (RewardedReady() || rewardedLoadTimer_ == 0 ||
        (rewardedLoadTimer_ > 0 && rewardedLoadTimer_ < kReadyBand))
        return;
    rewardedLoadTimer_ = kQueueAtOnce;
}

engine::Routine AdService::CoShowInterstitial(std::string placement) {
    // Leaves before the result flags are reset, since they belong to the showing in progress.
    if (playing_) co_return;
    playing_ = false;
    lastAdShown_ = false;
    if (!adKeys_ || adKeys_->MaxInterstitialAdUnitId().empty()) {
        SetEmergencyButton(false);
        co_return;
    }
    if (!InterstitialReady()) {
        if (analytics_) analytics_->AddEvent("vq_interstitial_not_ready");
        SetEmergencyButton(false);
        co_return;
    }
    // Must precede the show call: a display failure raised inside it clears playing_, and setting
    // it afterwards would make the wait below miss that.
    playing_ = true;
    currentFullScreenAdClicked_ = false;
    sdk_->ShowInterstitial(adKeys_->MaxInterstitialAdUnitId(), placement);
    co_yield CoWaitUntilClosed();
    SetEmergencyButton(false);
}

engine::Routine AdService::CoShowRewarded() {
    if (playing_) co_return;
    playing_ = false;
    lastAdShown_ = false;
    // Cleared for each showing, so a reward from an earlier one is not read as this one's.
    lastRewardedReceived_ = false;
    if (!adKeys_ || adKeys_->MaxRewardedAdUnitId().empty() || !RewardedReady()) {
        SetEmergencyButton(false);
        co_return;
    }
    playing_ = true;
    currentFullScreenAdClicked_ = false;
    sdk_->ShowRewardedAd(adKeys_->MaxRewardedAdUnitId());
    co_yield CoWaitUntilClosed();
    SetEmergencyButton(false);
}

engine::Routine AdService::CoWaitUntilClosed() {
    float timer = 0;
    while (playing_) {
        co_yield nullptr;
        timer += engine::Time::UnscaledDeltaTime();
        // playing_ is tested again because it may have been cleared during the yield; the button
        // must not appear for an advertisement that has just closed.
        if (playing_ && timer >= emergencyNextButtonWaitTime) SetEmergencyButton(true);
    }
    if (KitPlatform::resetAudioOutput) KitPlatform::resetAudioOutput();
}

void AdService::OnEmergencyNextButton() {
    playing_ = false;
    // Counts as shown, but lastRewardedReceived_ is untouched: no reward is given unless the
    // service had already reported it.
    lastAdShown_ = true;
    SetEmergencyButton(false);
}

void AdService::SetEmergencyButton(bool shown) {
    // The flag is kept even when no button object is set, so AnyVisible() still answers.
    emergencyButtonShown_ = shown;
    if (auto* button = emergencyNextButton.Get()) button->SetActive(shown);
}

void AdService::ShowMediationDebugger() {
    if (sdk_) sdk_->ShowMediationDebugger();
}

void AdService::ShowCreativeDebugger() {
    if (sdk_) sdk_->ShowCreativeDebugger();
}

void AdService::OnDestroy() {
    // The service is shared and may outlive this component, so its events must not keep these
    // handlers.
    for (auto& [event, id] : subscriptions_) event->Remove(id);
    subscriptions_.clear();
}

}  // namespace kit
