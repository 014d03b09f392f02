/*
 * Registers the kit's types and ad keys, and turns the text of the ads option into the mediation's
 * default mode.
 */
#include "kit/KitStartup.h"

#include "kit/AdKeysPrototype.h"
#include "kit/KitTypes.h"
#include "kit/LocalAdMediation.h"

namespace kit {

void RegisterKit() {
    RegisterKitTypes();
    AdKeys::Register<AdKeysPrototype>("AdKeysPrototype");
}

std::string SetAdsMode(std::string_view mode) {
    if (mode.empty()) {
        LocalAdMediation::SetDefaultMode(AdsMode::Always);
        return {};
    }
    AdsMode parsed;
    if (!LocalAdMediation::ParseMode(mode, parsed))
        return "--ads needs always, never or flaky, not '" + std::string(mode) + "'";
    // Reached only after a successful parse, so a bad text leaves the mode as it was.
    LocalAdMediation::SetDefaultMode(parsed);
    return {};
}

}  // namespace kit
