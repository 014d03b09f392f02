#pragma once
// Start-up of the kit for the executable: template types, the game's ad keys and the advertisement
// stand-in's fill mode (--ads).

#include <string>
#include <string_view>

namespace kit {

/// Registers the kit's template types and AdKeysPrototype (the keys in assets/Settings/AdKeys.json).
void RegisterKit();
/// Sets the mediation stand-in's mode from "always", "never" or "flaky" ("" keeps "always").
/// Returns an error text for anything else.
[[nodiscard]] std::string SetAdsMode(std::string_view mode);

}  // namespace kit
