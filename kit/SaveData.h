#pragma once
// SaveData: the system service's persisted settings record, stored as JSON text in the preferences
// store under SystemService::playerPrefsSaveDataKey, members in declaration order.

#include <ctime>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/assets/RecordMember.h"

namespace kit {

struct SaveData {
    double totalPlayTime = 0;  ///< seconds over all runs, advertisements excluded
    bool vibrationEnabled = true;
    bool soundEnabled = true;  ///< stored only
    bool testGroupAssigned = false;
    bool reviewRequested = false;
    std::vector<std::string> testGroupValues;  ///< "<test>_<group>" by test index, "" for unused
    float urpDpi = 0;                          ///< rendering DPI in use
    int msaa = 1;
    bool shadowCascadeEnabled = false;
    std::string firstOpenTime;  ///< UTC, "M/d/yyyy h:mm:ss AM"
    std::string userData;       ///< JSON text of the game's record (SaveUserData)
    // Memory of the resolution adaptation.
    float prevFps = 0;
    float prevUrpDpi = 0;
    int prevMsaa = 0;
    bool prevShadowCascadeEnabled = false;
    float dFpsPerReso = 0;

    SaveData() = default;
    /// A new record, then Verify(urpDpi) and the cascade flag.
    SaveData(float urpDpi, bool shadowCascadeEnabled);
    /// Repairs a loaded record: msaa 0 or less becomes 1, urpDpi 0 or less becomes `urpDpi`.
    void Verify(float urpDpi);

    /// Compact JSON, members in the order above.
    std::string ToJson() const;
    /// Parses the stored text; missing members keep their defaults, and so does a member of the wrong
    /// type (its reason goes to `badMembers` when given). Throws std::runtime_error with the reason on
    /// malformed text or text that is not an object.
    static SaveData FromJson(std::string_view text, std::vector<std::string>* badMembers = nullptr);

    static constexpr auto RecordMembers() {
        using engine::RecordMember;
        return std::tuple{RecordMember{"totalPlayTime", &SaveData::totalPlayTime},
                          RecordMember{"vibrationEnabled", &SaveData::vibrationEnabled},
                          RecordMember{"soundEnabled", &SaveData::soundEnabled},
                          RecordMember{"testGroupAssigned", &SaveData::testGroupAssigned},
                          RecordMember{"reviewRequested", &SaveData::reviewRequested},
                          RecordMember{"testGroupValues", &SaveData::testGroupValues},
                          RecordMember{"urpDpi", &SaveData::urpDpi},
                          RecordMember{"msaa", &SaveData::msaa},
                          RecordMember{"shadowCascadeEnabled", &SaveData::shadowCascadeEnabled},
                          RecordMember{"firstOpenTime", &SaveData::firstOpenTime},
                          RecordMember{"userData", &SaveData::userData},
                          RecordMember{"prevFps", &SaveData::prevFps},
                          RecordMember{"prevUrpDpi", &SaveData::prevUrpDpi},
                          RecordMember{"prevMsaa", &SaveData::prevMsaa},
                          RecordMember{"prevShadowCascadeEnabled", &SaveData::prevShadowCascadeEnabled},
                          RecordMember{"dFpsPerReso", &SaveData::dFpsPerReso}};
    }
};

/// `t` (seconds since 1970) in UTC as "M/d/yyyy h:mm:ss AM": month, day and hour unpadded, 12-hour clock.
std::string UtcText(std::time_t t);
/// The current time as UtcText writes it.
std::string UtcNowText();

}  // namespace kit
