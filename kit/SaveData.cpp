/*
 * Repairs, reads and writes the settings record and formats UTC times for it. JSON conversion in
 * both directions goes through the engine's record functions.
 */
#include "kit/SaveData.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "engine/assets/Record.h"

namespace kit {

SaveData::SaveData(float urpDpi, bool shadowCascadeEnabled) {
    Verify(urpDpi);
    this->shadowCascadeEnabled = shadowCascadeEnabled;
}

void SaveData::Verify(float dpi) {
    // A negative DPI or sample count is as unusable as 0: it would break the minimum screen side.
    if (msaa <= 0) msaa = 1;
    // Written as a negated comparison so that NaN is replaced too; urpDpi <= 0 would let it
    // through.
    if (!(urpDpi > 0)) urpDpi = dpi;
}

std::string SaveData::ToJson() const { return engine::RecordToJson(*this); }

SaveData SaveData::FromJson(std::string_view text, std::vector<std::string>* badMembers) {
    SaveData d;
    std::vector<std::string> bad;
    // The parser reports failure as a non-empty string, turned into an exception here, so no
    // half-read record reaches the caller.
    if (std::string error = engine::RecordFromJsonKeepingGoodMembers(text, d, bad); !error.empty())
        throw std::runtime_error(error);
    if (badMembers) *badMembers = std::move(bad);
    return d;
}

std::string UtcNowText() {
    return UtcText(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()));
}

std::string UtcText(std::time_t t) {
    std::tm utc{};
    if (!gmtime_r(&t, &utc)) return {};
    // Hours 0 and 12 both become 12, and 15 becomes 3.
    int hour12 = utc.tm_hour % 12 == 0 ? 12 : utc.tm_hour % 12;
    char text[40];
    std::snprintf(text, sizeof text, "%d/%d/%d %d:%02d:%02d %s", utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_year + 1900, hour12, utc.tm_min, utc.tm_sec, utc.tm_hour < 12 ? "AM" : "PM");
    return text;
}

}  // namespace kit
