#pragma once
// AdMediationSdk: the advertisement mediation service as the kit sees it: initialisation and country
// code, interstitial / rewarded / banner load, show and hide, and the callbacks it raises on the main
// thread. LocalAdMediation (below) is the local stand-in.

#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "engine/core/Event.h"

namespace kit {

/// What a callback reports about one advertisement.
struct AdInfo {
    std::string adUnitId;
    std::string networkName;
    std::string placement;  ///< the placement given to Show, may be empty
    double revenue = 0;     ///< USD, for revenue callbacks
};

class AdMediationSdk {
  public:
    virtual ~AdMediationSdk() = default;

    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    /// The configuration's country code ("US", "CN"...), valid once initialised.
    virtual std::string CountryCode() const = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;
    virtual void CreateBanner(const std::string& adUnitId, glm::vec4 backgroundColor) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void ShowMediationDebugger() = 0;
    virtual void ShowCreativeDebugger() = 0;

    /// Advances the service by `dt` unscaled seconds and raises due callbacks (main thread).
    virtual void Poll(float dt) = 0;
    /// True while a full-screen advertisement or the banner covers part of the screen.
    virtual bool OverlayVisible() const = 0;

    engine::Event<const AdInfo&> onInterstitialHidden, onInterstitialDisplayFailed, onInterstitialRevenuePaid,
        onInterstitialLoadFailed, onInterstitialClicked;
    engine::Event<const AdInfo&> onRewardedHidden, onRewardedDisplayFailed, onRewardedRevenuePaid,
        onRewardedReceived, onRewardedLoadFailed, onRewardedClicked;
    engine::Event<const AdInfo&> onBannerRevenuePaid, onBannerClicked, onBannerLoaded;
};

}  // namespace kit
