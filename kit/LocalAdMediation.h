#pragma once
// LocalAdMediation: the stand-in of the advertisement mediation service. It initialises after a short
// delay, fills load requests after a delay with a fill rate (AdsMode), shows full-screen
// advertisements as an overlay with a countdown and a close button (the reward is granted when the
// countdown ends; a rewarded ad closed sooner grants none), shows a banner strip, and reports revenue and
// clicks like the real service.

#include <string>
#include <string_view>

#include "kit/AdMediationSdk.h"

namespace kit {

/// always: every load fills; never: every load fails; flaky: half of them fail.
enum class AdsMode { Always, Never, Flaky };

class LocalAdMediation : public AdMediationSdk {
  public:
    struct Settings {
        AdsMode mode = AdsMode::Always;
        float initializeSeconds = 0.5f;
        float loadSeconds = 1.0f;
        float interstitialCountdown = 3.0f;
        float rewardedCountdown = 5.0f;
        std::string countryCode = "US";
        std::string networkName = "LocalMediation";
        double interstitialRevenue = 0.012;
        double rewardedRevenue = 0.025;
        double bannerRevenue = 0.0008;
        /// Seconds after the countdown at which a show closes itself when nobody can press close (no
        /// overlay view attached, or a headless run); negative: never.
        float autoCloseAfter = 0.5f;
        /// Close by itself even with a view attached (headless runs with nobody to tap).
        bool autoCloseWithView = false;
        /// Full-screen shows fail to display (the display-failed callback) though an ad is loaded.
        bool displayFails = false;
    };

    /// The mode new stand-ins start with (the executable sets it from --ads).
    static void SetDefaultMode(AdsMode mode);
    static AdsMode DefaultMode();
    /// Parses "always", "never" or "flaky"; false for anything else.
    static bool ParseMode(std::string_view text, AdsMode& mode);

    LocalAdMediation();
    explicit LocalAdMediation(Settings settings) : settings_(std::move(settings)) {}
    Settings& GetSettings() { return settings_; }

    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    std::string CountryCode() const override { return settings_.countryCode; }
    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId) override;
    void CreateBanner(const std::string& adUnitId, glm::vec4 backgroundColor) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void ShowMediationDebugger() override;
    void ShowCreativeDebugger() override;
    void Poll(float dt) override;
    bool OverlayVisible() const override { return showing_ != Showing::None || bannerVisible_; }

    // The overlay's state and controls (the UI binding draws them and forwards taps).
    enum class Showing { None, Interstitial, Rewarded };
    Showing CurrentShow() const { return showing_; }
    /// Seconds left of the countdown: the interstitial's close button appears, the rewarded ad grants
    /// its reward when it ends.
    float Countdown() const { return countdown_; }
    /// The full countdown of the current show, seconds (0 when nothing shows).
    float CountdownLength() const { return showing_ == Showing::None ? 0 : countdownLength_; }
    /// The close button shows: an interstitial's after its countdown, a rewarded ad's all along (closed
    /// before its countdown ends it forfeits the reward).
    bool CanClose() const {
        return showing_ == Showing::Rewarded || (showing_ == Showing::Interstitial && countdown_ <= 0);
    }
    /// The current rewarded show has granted its reward.
    bool RewardGranted() const { return rewardGranted_; }
    /// The close button: ends the show (hidden callback).
    void Close();
    /// A tap on the advertisement itself (clicked callback, as often as tapped).
    void ClickAd();
    bool BannerVisible() const { return bannerVisible_; }
    glm::vec4 BannerColor() const { return bannerColor_; }
    void ClickBanner();
    /// The network withdraws the loaded rewarded ad, as loaded ads expire: reported as a load failure.
    void ExpireRewarded();
    /// An overlay view draws this stand-in this frame (it calls this every frame it runs).
    void AttachView() { viewSeen_ = true; }

  private:
    struct Slot {
        std::string adUnitId;
        float loadLeft = -1;  // < 0: no load running
        bool loaded = false;
    };
    bool Fills();
    void StepLoad(Slot& slot, float dt, engine::Event<const AdInfo&>& failed,
                  engine::Event<const AdInfo&>* loaded);
    AdInfo Info(const std::string& adUnitId, double revenue = 0) const;

    Settings settings_;
    bool initializing_ = false, initialized_ = false;
    float initLeft_ = 0;
    Slot interstitial_, rewarded_, banner_;
    Showing showing_ = Showing::None;
    std::string showingUnit_, showingPlacement_;
    float countdown_ = 0, countdownLength_ = 0;
    bool rewardGranted_ = false;
    bool viewSeen_ = false, viewAttached_ = false;
    float sinceCountdown_ = 0;
    bool bannerCreated_ = false, bannerVisible_ = false;
    glm::vec4 bannerColor_{0.75f, 0.75f, 0.75f, 0.75f};
};

}  // namespace kit
