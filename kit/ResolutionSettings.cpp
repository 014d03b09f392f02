/*
 * Builds the stock assets, which differ only in name and shadow-map size and otherwise keep the
 * UrpAsset defaults.
 */
#include "kit/ResolutionSettings.h"

namespace kit {

std::vector<UrpAsset> ResolutionSettings::StockQualityAssets() {
    std::vector<UrpAsset> assets;
    for (int size : {512, 1024, 2048, 4096}) {
        UrpAsset a;
        a.name = "Quality" + std::to_string(size);
        a.mainLightShadowmapResolution = size;
        assets.push_back(a);
    }
    return assets;
}

}  // namespace kit
