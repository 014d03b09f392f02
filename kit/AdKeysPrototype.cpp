/*
 * Fills the key fields from JSON text by walking a table of rules. Each rule ties a JSON name to a
 * field and to the length and characters its value must have. Keys are judged one by one, so a
 * rejected key leaves its field empty while the others are still read.
 */
#include "kit/AdKeysPrototype.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace kit {
namespace {

// True for an empty string as well; the length is checked separately.
bool AllOf(std::string_view s, std::string_view alphabet) {
    return s.find_first_not_of(alphabet) == std::string_view::npos;
}
constexpr std::string_view kHex = "0123456789abcdef";
constexpr std::string_view kLowerAlnum = "abcdefghijklmnopqrstuvwxyz0123456789";

// One row of the table in Parse. `field` is a pointer to member, which lets a single loop assign
// different strings, and `form` is the wording used in error lines.
struct KeyRule {
    const char* name;
    std::string AdKeysPrototype::*field;
    size_t length;
    std::string_view alphabet;
    const char* form;
};

}  // namespace

AdKeysPrototype::AdKeysPrototype(std::string_view jsonText, std::string_view origin) {
    Parse(jsonText, origin);
}

void AdKeysPrototype::Parse(std::string_view jsonText, std::string_view origin) {
    // With exceptions switched off, malformed text yields a discarded value. That is no object, so
    // it takes the same branch as a valid array or number.
    nlohmann::json root = nlohmann::json::parse(jsonText, nullptr, false);
    if (!root.is_object()) {
        engine::Log::Error(std::string(origin) +
                           ": not a JSON object; every advertisement and attribution key stays empty");
        return;
    }
    const char* unitForm = "16 lowercase hexadecimal characters";
    const char* appForm = "12 lowercase letters and digits";
    const char* eventForm = "6 lowercase letters and digits";
    // The table sits inside the member function because the fields it points to are private.
    const KeyRule rules[] = {
        {"maxInterstitialAdUnitId", &AdKeysPrototype::interstitial_, 16, kHex, unitForm},
        {"maxRewardedAdUnitId", &AdKeysPrototype::rewarded_, 16, kHex, unitForm},
        {"maxBannerAdUnitId", &AdKeysPrototype::banner_, 16, kHex, unitForm},
        {"adjustAppToken", &AdKeysPrototype::appToken_, 12, kLowerAlnum, appForm},
        {"adjustEngagementEventToken", &AdKeysPrototype::engagement_, 6, kLowerAlnum, eventForm},
        {"adjustLevelEndEventToken", &AdKeysPrototype::levelEnd_, 6, kLowerAlnum, eventForm},
        {"adjustLevelLoopEventToken", &AdKeysPrototype::levelLoop_, 6, kLowerAlnum, eventForm},
        {"adjustLevelStartEventToken", &AdKeysPrototype::levelStart_, 6, kLowerAlnum, eventForm},
        {"adjustSessionStartEventToken", &AdKeysPrototype::sessionStart_, 6, kLowerAlnum, eventForm},
    };
    for (const auto& rule : rules) {
        auto it = root.find(rule.name);
        if (it == root.end()) continue;  // a missing key switches its function off
        if (!it->is_string()) {
            engine::Log::Error(std::string(origin) + ": " + rule.name + " must be a string of " + rule.form +
                               "; the key is ignored");
            continue;
        }
        std::string value = it->get<std::string>();
        // An empty string is accepted silently and means the same as a missing key. Otherwise both
        // tests must pass: a unit id of 16 characters with an uppercase 'A' is refused, and so is
        // one of 15 valid characters.
        if (!value.empty() && (value.size() != rule.length || !AllOf(value, rule.alphabet))) {
            // The value itself is not logged: keys stay out of the log.
            engine::Log::Error(std::string(origin) + ": " + rule.name + " must be " + rule.form +
                               "; the key is ignored");
            continue;
        }
        this->*rule.field = std::move(value);
    }
}

}  // namespace kit
