#include "kit/SaveData.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace kit {

SaveData::SaveData(float urpDpi, bool shadowCascadeEnabled) {
    Verify(urpDpi);
    this->shadowCascadeEnabled = shadowCascadeEnabled;
}

void SaveData::Verify(float dpi) {
    if (msaa == 0) msaa = 1;
    if (urpDpi == 0) urpDpi = dpi;
}

nlohmann::ordered_json SaveData::ToJson() const {
    return {{"totalPlayTime", totalPlayTime},
            {"vibrationEnabled", vibrationEnabled},
            {"soundEnabled", soundEnabled},
            {"testGroupAssigned", testGroupAssigned},
            {"reviewRequested", reviewRequested},
            {"testGroupValues", testGroupValues},
            {"urpDpi", urpDpi},
            {"msaa", msaa},
            {"shadowCascadeEnabled", shadowCascadeEnabled},
            {"firstOpenTime", firstOpenTime},
            {"userData", userData},
            {"prevFps", prevFps},
            {"prevUrpDpi", prevUrpDpi},
            {"prevMsaa", prevMsaa},
            {"prevShadowCascadeEnabled", prevShadowCascadeEnabled},
            {"dFpsPerReso", dFpsPerReso}};
}

SaveData SaveData::FromJson(std::string_view text) {
    auto j = nlohmann::json::parse(text);
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "SaveData must be a JSON object", &j);
    SaveData d;
    auto read = [&j](const char* name, auto& field) {
        if (auto it = j.find(name); it != j.end()) it->get_to(field);
    };
    read("totalPlayTime", d.totalPlayTime);
    read("vibrationEnabled", d.vibrationEnabled);
    read("soundEnabled", d.soundEnabled);
    read("testGroupAssigned", d.testGroupAssigned);
    read("reviewRequested", d.reviewRequested);
    read("testGroupValues", d.testGroupValues);
    read("urpDpi", d.urpDpi);
    read("msaa", d.msaa);
    read("shadowCascadeEnabled", d.shadowCascadeEnabled);
    read("firstOpenTime", d.firstOpenTime);
    read("userData", d.userData);
    read("prevFps", d.prevFps);
    read("prevUrpDpi", d.prevUrpDpi);
    read("prevMsaa", d.prevMsaa);
    read("prevShadowCascadeEnabled", d.prevShadowCascadeEnabled);
    read("dFpsPerReso", d.dFpsPerReso);
    return d;
}

std::string UtcNowText() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    int hour12 = utc.tm_hour % 12 == 0 ? 12 : utc.tm_hour % 12;
    char text[40];
    std::snprintf(text, sizeof text, "%d/%d/%d %d:%02d:%02d %s", utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_year + 1900, hour12, utc.tm_min, utc.tm_sec, utc.tm_hour < 12 ? "AM" : "PM");
    return text;
}

}  // namespace kit
