#pragma once
// AdKeysPrototype: the game's advertisement and attribution keys, read from the settings asset
// "Settings/AdKeys" (assets/Settings/AdKeys.json) so no key lives in code.

#include <string>
#include <string_view>

#include "kit/AdKeys.h"

namespace kit {

class AdKeysPrototype : public AdKeys {
  public:
    /// Reads the settings asset; a missing or malformed file leaves every key empty (logged).
    AdKeysPrototype();
    /// Reads keys from JSON text; `origin` names the source in error lines.
    AdKeysPrototype(std::string_view jsonText, std::string_view origin);

    std::string MaxInterstitialAdUnitId() const override { return interstitial_; }
    std::string MaxRewardedAdUnitId() const override { return rewarded_; }
    std::string MaxBannerAdUnitId() const override { return banner_; }
    std::string AdjustAppToken() const override { return appToken_; }
    std::string AdjustEngagementEventToken() const override { return engagement_; }
    std::string AdjustLevelEndEventToken() const override { return levelEnd_; }
    std::string AdjustLevelLoopEventToken() const override { return levelLoop_; }
    std::string AdjustLevelStartEventToken() const override { return levelStart_; }
    std::string AdjustSessionStartEventToken() const override { return sessionStart_; }

    /// The settings asset's resource path.
    static constexpr const char* kSettingsPath = "Settings/AdKeys.json";

  private:
    void Parse(std::string_view jsonText, std::string_view origin);
    std::string interstitial_, rewarded_, banner_, appToken_;
    std::string engagement_, levelEnd_, levelLoop_, levelStart_, sessionStart_;
};

}  // namespace kit
