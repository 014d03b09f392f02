// Ad keys (Settings/AdKeys.json): every key read is empty or has its exact form, whatever the file.

#include <algorithm>
#include <cctype>

#include "kit/AdKeysPrototype.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
// Feeds the input to the ad key reader as the text of a key file and checks each value it returns
// with Form. Form accepts an empty key or one of exactly the given length, drawn from digits plus
// a-f or a-z.
bool Form(const std::string& key, size_t length, bool hexOnly) {
    if (key.empty()) return true;
    // Upper case fails in both modes. With length 16 and hexOnly, "0123456789abcdef" passes, while
    // the same text ending in 'g' or 'F' does not.
    return key.size() == length && std::all_of(key.begin(), key.end(), [&](char c) {
               bool digit = c >= '0' && c <= '9';
               return hexOnly ? digit || (c >= 'a' && c <= 'f') : digit || (c >= 'a' && c <= 'z');
           });
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kit::AdKeysPrototype keys(fuzz::Text(data, size), "Fuzz.json");
    for (const std::string& unit :
         {keys.MaxInterstitialAdUnitId(), keys.MaxRewardedAdUnitId(), keys.MaxBannerAdUnitId()})
        FUZZ_CHECK(Form(unit, 16, true), "ad unit ids are 16 lowercase hex characters or empty");
    FUZZ_CHECK(Form(keys.AdjustAppToken(), 12, false), "the app token is 12 letters and digits or empty");
    // Event tokens may use the whole a-z range, so hexOnly is false here, unlike for the ad units.
    for (const std::string& token : {keys.AdjustEngagementEventToken(), keys.AdjustLevelEndEventToken(),
                                     keys.AdjustLevelLoopEventToken(), keys.AdjustLevelStartEventToken(),
                                     keys.AdjustSessionStartEventToken()})
        FUZZ_CHECK(Form(token, 6, false), "event tokens are 6 letters and digits or empty");
    return 0;
}
