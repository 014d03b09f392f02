#pragma once
// UserData: the player's progress record (level counter, hands, kill total), kept scrambled in
// "user_data.txt" in the data directory. One instance per process, reached through Main::user.

#include <cstdint>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/RecordMember.h"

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

    /// Not stored and not part of the record's value: set by Load when the file exists but could not be
    /// read (or could not be kept aside), so no save of this run overwrites progress it did not see.
    struct SaveGuard {
        bool blocked = false;
        friend bool operator==(const SaveGuard&, const SaveGuard&) { return true; }
    } saveGuard;

    static constexpr const char* _fileName = "user_data.txt";
    static constexpr int _minVersion = 1;
    /// What a record older than _minVersion is kept as, after the file name: ".version-0".
    static std::string OldVersionSuffix(int version);
    /// The 8-byte scramble key, read once from the setting "Settings/UserData" (member "key").
    /// Empty, with an error logged, when the setting is missing or not 8 ASCII letters and digits.
    static std::span<const uint8_t> _key();

    /// Reads, repairs and rewrites the stored record. Missing file: a fresh record, migrated from the old
    /// preference keys (removed once the record is saved). Corrupt or oversized file: kept as
    /// "user_data.txt.corrupt", then a fresh record. A file that exists but cannot be read: a fresh
    /// record in memory only; the file is never overwritten this run. Bad members keep initial values.
    static UserData Load();
    /// Brings the hand fields in line with the hand table; saves nothing.
    void Validate(const MasterData& master);
    /// Writes the record; false (logged) when it was not written or saving is blocked for this run.
    bool Save() const;
    void Delete() const;
    /// Counts one more kill (saturating at the int maximum); stored with the next save.
    void AddKill();
    /// Counts one more cleared level (saturating at the int maximum) and saves.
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
