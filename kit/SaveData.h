#pragma once
// SaveData: the system service's persisted settings record, stored as JSON text in the preferences
// store under SystemService::playerPrefsSaveDataKey, members in declaration order.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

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
    /// Repairs a loaded record: msaa 0 becomes 1, urpDpi 0 becomes `urpDpi`.
    void Verify(float urpDpi);

    nlohmann::ordered_json ToJson() const;
    /// Parses the stored text; missing members keep their defaults. Throws nlohmann::json::exception
    /// on malformed text or a member of the wrong type.
    static SaveData FromJson(std::string_view text);
};

/// The current UTC time as "M/d/yyyy h:mm:ss AM".
std::string UtcNowText();

}  // namespace kit
