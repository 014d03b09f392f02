#pragma once
// ResolutionSettings: tuning of the display resolution adaptation, and the render quality assets it
// chooses from.

#include <memory>
#include <string>
#include <vector>

namespace kit {

/// One render quality asset: a shadow-map size plus the settable quality knobs.
struct UrpAsset {
    std::string name;
    int mainLightShadowmapResolution = 1024;  ///< pixels per side
    int msaaSampleCount = 1;                  ///< 1, 2 or 4
    int shadowCascadeCount = 1;               ///< 1 or 2
    float shadowDistance = 64;                ///< world units
    float renderScale = 1;
};

struct ResolutionSettings {
    std::vector<UrpAsset> urpAssets;
    float defaultUrpDpi = 250;
    float resolutionPremium = 0.1f;
    float shadowDistanceCasceded = 256;
    float shadowDistanceNonCasceded = 64;
    int minVmin = 480;                        ///< pixels, shortest side of the back buffer
    bool shadowCascadeEnabled = false;        ///< stepping up may switch two cascades on
    float resolutionUpdateTimeThreshold = 8;  ///< seconds of level play before adapting
    float fpsResoRatioUpdate = 0.5f;
    float resoScorePower = 16;
    float resoScoreMsaaPower = 0.125f;
    float resoScoreCascadeFactor = 1.05f;

    float GetShadowDistance(bool cascaded) const {
        return cascaded ? shadowDistanceCasceded : shadowDistanceNonCasceded;
    }

    /// The four stock quality assets (shadow maps of 512, 1024, 2048 and 4096 pixels).
    static std::vector<UrpAsset> StockQualityAssets();
};

}  // namespace kit
