/*
 * Imitates an ad service with timers that advance only in Poll. Initialize must be called and its
 * delay polled through before any load counts down. A load then fills or fails its slot, a show
 * consumes the filled slot, and Poll runs the countdown, grants the reward and may end the show
 * through Close. Results reach the owner as events, except that a filled interstitial or rewarded
 * slot is found by asking the ready methods.
 */
#include "kit/LocalAdMediation.h"

#include <utility>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace kit {
namespace {

AdsMode& DefaultModeSlot() {
    static AdsMode mode = AdsMode::Always;
    return mode;
}

}  // namespace

void LocalAdMediation::SetDefaultMode(AdsMode mode) { DefaultModeSlot() = mode; }
AdsMode LocalAdMediation::DefaultMode() { return DefaultModeSlot(); }

bool LocalAdMediation::ParseMode(std::string_view text, AdsMode& mode) {
    if (text == "always")
        mode = AdsMode::Always;
    else if (text == "never")
        mode = AdsMode::Never;
    else if (text == "flaky")
        mode = AdsMode::Flaky;
    else
        return false;
    return true;
}

LocalAdMediation::LocalAdMediation() {
    settings_.mode = DefaultMode();
    settings_.autoCloseWithView = engine::App::IsHeadless();
}

void LocalAdMediation::Initialize() {
    // Repeated calls are ignored, so they cannot restart the delay.
    if (initializing_ || initialized_) return;
    initializing_ = true;
    initLeft_ = settings_.initializeSeconds;
}

bool LocalAdMediation::Fills() {
    switch (settings_.mode) {
        case AdsMode::Always:
            return true;
        case AdsMode::Never:
            return false;
        case AdsMode::Flaky:
            return engine::Random::Value() < 0.5f;
    }
    return false;
}

AdInfo LocalAdMediation::Info(const std::string& adUnitId, double revenue) const {
    return AdInfo{adUnitId, settings_.networkName, showingPlacement_, revenue};
}

void LocalAdMediation::LoadInterstitial(const std::string& adUnitId) {
    // Replaces whatever the slot held: an ad already loaded is dropped and the timer starts again.
    // A request made before initialisation ends waits in the slot at its full time.
    interstitial_.adUnitId = adUnitId;
    interstitial_.loaded = false;
    interstitial_.loadLeft = settings_.loadSeconds;
}

bool LocalAdMediation::IsInterstitialReady(const std::string& adUnitId) const {
    return interstitial_.loaded && interstitial_.adUnitId == adUnitId;
}

void LocalAdMediation::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
    showingPlacement_ = placement;
    // One full-screen show runs at a time. A refused show leaves the slot as it was, so an ad
    // loaded but blocked by displayFails is still ready afterwards.
    if (showing_ != Showing::None || !IsInterstitialReady(adUnitId) || settings_.displayFails) {
        onInterstitialDisplayFailed.Invoke(Info(adUnitId));
        return;
    }
    interstitial_.loaded = false;
    showing_ = Showing::Interstitial;
    showingUnit_ = adUnitId;
    countdown_ = countdownLength_ = settings_.interstitialCountdown;
    sinceCountdown_ = 0;
    rewardGranted_ = false;
    // Revenue is reported at the start of the show, after the state is set, so a listener already
    // sees the show as running.
    onInterstitialRevenuePaid.Invoke(Info(adUnitId, settings_.interstitialRevenue));
}

void LocalAdMediation::LoadRewardedAd(const std::string& adUnitId) {
    rewarded_.adUnitId = adUnitId;
    rewarded_.loaded = false;
    rewarded_.loadLeft = settings_.loadSeconds;
}

bool LocalAdMediation::IsRewardedAdReady(const std::string& adUnitId) const {
    return rewarded_.loaded && rewarded_.adUnitId == adUnitId;
}

void LocalAdMediation::ShowRewardedAd(const std::string& adUnitId) {
    // Rewarded shows take no placement; clearing it keeps the last interstitial's placement out of
    // their info.
    showingPlacement_.clear();
    if (showing_ != Showing::None || !IsRewardedAdReady(adUnitId) || settings_.displayFails) {
        onRewardedDisplayFailed.Invoke(Info(adUnitId));
        return;
    }
    rewarded_.loaded = false;
    showing_ = Showing::Rewarded;
    showingUnit_ = adUnitId;
    countdown_ = countdownLength_ = settings_.rewardedCountdown;
    sinceCountdown_ = 0;
    rewardGranted_ = false;
    onRewardedRevenuePaid.Invoke(Info(adUnitId, settings_.rewardedRevenue));
}

void LocalAdMediation::ExpireRewarded() {
    // Expiry applies only to a loaded ad. The slot then stays empty until LoadRewardedAd is called
    // again.
    if (!rewarded_.loaded) return;
    rewarded_.loaded = false;
    onRewardedLoadFailed.Invoke(Info(rewarded_.adUnitId));
}

void LocalAdMediation::CreateBanner(const std::string& adUnitId, glm::vec4 backgroundColor) {
    banner_.adUnitId = adUnitId;
    banner_.loadLeft = settings_.loadSeconds;
    bannerColor_ = backgroundColor;
    bannerCreated_ = true;
}

void LocalAdMediation::ShowBanner(const std::string& adUnitId) {
    if (bannerCreated_ && adUnitId == banner_.adUnitId) bannerVisible_ = true;
}

void LocalAdMediation::HideBanner(const std::string& adUnitId) {
    if (adUnitId == banner_.adUnitId) bannerVisible_ = false;
}

void LocalAdMediation::ShowMediationDebugger() {
    engine::Log::Info("LocalAdMediation: mediation debugger (interstitial " +
                      std::string(interstitial_.loaded ? "loaded" : "not loaded") + ", rewarded " +
                      (rewarded_.loaded ? "loaded" : "not loaded") + ")");
}

void LocalAdMediation::ShowCreativeDebugger() { engine::Log::Info("LocalAdMediation: creative debugger"); }

void LocalAdMediation::StepLoad(Slot& slot, float dt, engine::Event<const AdInfo&>& failed,
                                engine::Event<const AdInfo&>* loaded) {
    // A negative loadLeft marks an idle slot. With a load time of 1 s and polls of 0.4 s, the
    // value goes 0.6, 0.2, -0.2 and the third poll ends the load.
    if (slot.loadLeft < 0) return;
    slot.loadLeft -= dt;
    if (slot.loadLeft > 0) return;
    // The slot is idle before the event runs, so a failure listener can request the next load at
    // once without its new timer being overwritten.
    slot.loadLeft = -1;
    if (Fills()) {
        slot.loaded = true;
        if (loaded) loaded->Invoke(Info(slot.adUnitId));
    } else {
        failed.Invoke(Info(slot.adUnitId));
    }
}

void LocalAdMediation::Poll(float dt) {
    if (initializing_) {
        initLeft_ -= dt;
        if (initLeft_ <= 0) {
            initializing_ = false;
            initialized_ = true;
        }
        // The poll that ends initialisation does nothing more; loads begin to count down on the
        // next one.
        return;
    }
    if (!initialized_) return;
    StepLoad(interstitial_, dt, onInterstitialLoadFailed, nullptr);
    StepLoad(rewarded_, dt, onRewardedLoadFailed, nullptr);
    if (bannerCreated_) {
        bool wasLoaded = banner_.loaded;
        // A banner that fails to fill retries on its own, as mediated banners do.
        engine::Event<const AdInfo&> bannerFailed;
        StepLoad(banner_, dt, bannerFailed, &onBannerLoaded);
        // After a failed fill the banner waits four load times, 4 s by default, and tries again.
        // The failure goes to a local event without listeners, so the owner is not told.
        if (!banner_.loaded && banner_.loadLeft < 0) banner_.loadLeft = settings_.loadSeconds * 4;
        // Pays once, on the change from not loaded to loaded, after onBannerLoaded has run.
        if (banner_.loaded && !wasLoaded)
            onBannerRevenuePaid.Invoke(
                AdInfo{banner_.adUnitId, settings_.networkName, {}, settings_.bannerRevenue});
    }
    // Consumes the view's mark, so a view that misses AttachView between two polls counts as
    // detached in the second.
    viewAttached_ = std::exchange(viewSeen_, false);
    if (showing_ != Showing::None && countdown_ > 0) {
        countdown_ -= dt;
        sinceCountdown_ = 0;
        if (countdown_ <= 0) {
            countdown_ = 0;
            // The reward is granted on the poll that brings the countdown to zero, and the flag
            // keeps it to one grant per show.
            if (showing_ == Showing::Rewarded && !rewardGranted_) {
                rewardGranted_ = true;
                onRewardedReceived.Invoke(Info(showingUnit_));
            }
        }
    } else if (showing_ != Showing::None) {
        // Nobody can tap close without a view: the show ends by itself rather than hold the game.
        sinceCountdown_ += dt;
        const bool canTap = viewAttached_ && !settings_.autoCloseWithView;
        // With the defaults and no view, an interstitial counts down 3 s and closes about 0.5 s
        // later. The closing wait starts on the poll after the countdown ends, and a negative
        // autoCloseAfter turns it off.
        if (!canTap && settings_.autoCloseAfter >= 0 && sinceCountdown_ >= settings_.autoCloseAfter) Close();
    }
}

void LocalAdMediation::Close() {
    if (!CanClose()) return;
    Showing was = showing_;
    // Cleared before the hidden event so that a listener can start another show from inside it;
    // the show methods refuse while one is running.
    showing_ = Showing::None;
    AdInfo info = Info(showingUnit_);
    if (was == Showing::Interstitial)
        onInterstitialHidden.Invoke(info);
    else
        onRewardedHidden.Invoke(info);
}

void LocalAdMediation::ClickAd() {
    if (showing_ == Showing::Interstitial) onInterstitialClicked.Invoke(Info(showingUnit_));
    if (showing_ == Showing::Rewarded) onRewardedClicked.Invoke(Info(showingUnit_));
}

void LocalAdMediation::ClickBanner() {
    if (bannerVisible_) onBannerClicked.Invoke(AdInfo{banner_.adUnitId, settings_.networkName, {}, 0});
}

}  // namespace kit
