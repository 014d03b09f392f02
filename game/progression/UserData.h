#pragma once
// UserData: the player's progress record (level counter, hands, kill total), kept scrambled in
// "user_data.txt" in the data directory. One instance per process, reached through Main::user.

#include <cstdint>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/Record.h"

namespace game {

class MasterData;

class UserData {
  public:
    // Members in declared order: this is also the order of the JSON members.
    std::string handName;                       ///< hand in use; empty = none
    int level = 0;                              ///< levels cleared; never negative after loading
    int version = 1;                            ///< format version of the record
    int killCount = 0;                          ///< lifetime kills
    std::vector<std::string> handNames;         ///< owned hands, in order obtained
    std::vector<std::string> skippedHandNames;  ///< hands whose offer was declined

    static constexpr const char* _fileName = "user_data.txt";
    static constexpr int _minVersion = 1;
    /// The 8-byte scramble key, read once from the setting "Settings/UserData" (member "key").
    /// Empty, with an error logged, when the setting is missing or not 8 ASCII letters and digits.
    static std::span<const uint8_t> _key();

    /// Reads, repairs and rewrites the stored record (a fresh one, migrated from the old preference
    /// keys, when the file is missing or unreadable).
    static UserData Load();
    /// Brings the hand fields in line with the hand table; saves nothing.
    void Validate(const MasterData& master);
    void Save() const;
    void Delete() const;
    /// Counts one more cleared level and saves.
    void ClearLevel();
    /// Saves only: a failed level advances nothing.
    void FailLevel() const;

    static constexpr auto RecordMembers() {
        return std::tuple{engine::RecordMember{"handName", &UserData::handName},
                          engine::RecordMember{"level", &UserData::level},
                          engine::RecordMember{"version", &UserData::version},
                          engine::RecordMember{"killCount", &UserData::killCount},
                          engine::RecordMember{"handNames", &UserData::handNames},
                          engine::RecordMember{"skippedHandNames", &UserData::skippedHandNames}};
    }

    friend bool operator==(const UserData&, const UserData&) = default;
};

/// Checks a scramble key setting: exactly 8 ASCII letters and digits.
bool IsValidScrambleKey(std::string_view key);

}  // namespace game
