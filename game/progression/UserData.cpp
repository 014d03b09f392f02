/*
 * Loads, repairs and saves the player's progress. Load takes the record from the scrambled file or
 * makes a fresh one from old preference keys, raises negative counters to 0 and saves at once. A
 * guard set while loading travels with the record and makes Save refuse, so a file that could not
 * be read or moved aside is not overwritten. Validate is a separate step that fits the hand names
 * to a hand table.
 */
#include "game/progression/UserData.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/assets/Preferences.h"
#include "engine/assets/Resources.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "game/progression/LocalSaveDataUtility.h"
#include "game/progression/MasterData.h"

namespace game {
namespace {

constexpr const char* kKeySetting = "Settings/UserData.json";

// Old installs kept these counters as preference keys. They are read into the fresh record here and
// removed only once that record is safely on disk (ForgetLegacyPreferences), so a failed save loses
// nothing: the next start reads them again.
bool ReadLegacyPreferences(UserData& data) {
    using engine::Preferences;
    bool found = false;
    // HasKey tells a stored 0 from a key that was never written; only a key that exists counts as
    // found.
    if (Preferences::HasKey("levelIndex")) {
        data.level = Preferences::GetInt("levelIndex", 0);
        found = true;
    }
    if (Preferences::HasKey("killCount")) {
        data.killCount = Preferences::GetInt("killCount", 0);
        found = true;
    }
    return found;
}

void ForgetLegacyPreferences() {
    engine::Preferences::DeleteKey("levelIndex");
    engine::Preferences::DeleteKey("killCount");
    (void)engine::Preferences::Save();  // a failed flush is logged by the store; the keys are read again
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    // The separator depends on what out already holds: "a" and "b" give "a, b", and an empty list
    // gives an empty string.
    for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out;
}

// Failures return an empty key. Load then skips the file and Save returns false, so the game runs
// on progress in memory.
std::vector<uint8_t> LoadKey() {
    std::optional<std::string> text = engine::Resources::ReadText(kKeySetting);
    if (!text) {
        engine::Log::Error(
            std::string("UserData: the scramble key setting '") + kKeySetting +
            "' is missing; progress is kept in memory only. Restore the file from the install.");
        return {};
    }
    std::string key;
    // A parse error leaves key empty, so broken JSON and a missing or badly typed member end in
    // the same check and message below.
    try {
        auto json = nlohmann::json::parse(*text);
        if (json.is_object() && json.contains("key") && json["key"].is_string()) key = json["key"];
    } catch (const std::exception&) {
    }
    if (!IsValidScrambleKey(key)) {
        engine::Log::Error(std::string("UserData: '") + kKeySetting +
                           "' needs a member \"key\" of exactly 8 ASCII letters and digits; progress is kept "
                           "in memory only.");
        return {};
    }
    return {key.begin(), key.end()};
}

}  // namespace

std::string UserData::OldVersionSuffix(int version) { return ".version-" + std::to_string(version); }

bool IsValidScrambleKey(std::string_view key) {
    // The ranges are spelled out so the result does not depend on the locale. "abcd1234" passes;
    // "abcd123" and "abcd-123" do not.
    return key.size() == 8 && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

std::span<const uint8_t> UserData::_key() {
    // Initialised on the first call only, so a bad setting is logged once and a corrected one
    // takes effect at the next start. The returned span stays valid because the vector never
    // changes.
    static const std::vector<uint8_t> key = LoadKey();
    return key;
}

UserData UserData::Load() {
    using Status = LocalSaveDataUtility::ReadStatus;
    UserData data;
    std::span<const uint8_t> key = _key();
    // Stays true unless a record of an accepted version is read; the other outcomes lead to the
    // fresh record below.
    bool fresh = true;
    if (!key.empty()) {
        auto read = LocalSaveDataUtility::Read<UserData>(_fileName, key);
        const std::string file = LocalSaveDataUtility::FilePath(_fileName).string();
        // Saves replace the file by rename, so they never write through a link into another file.
        if (auto target =
                read.status == Status::Loaded ? LocalSaveDataUtility::LinkTarget(_fileName) : std::nullopt)
            engine::Log::Warning("UserData.Load: '" + file + "' is a symbolic link to '" + target->string() +
                                 "'; its record is read, and saving replaces the link with a plain "
                                 "file in the data folder (the link's target is left as it is)");
        switch (read.status) {
            case Status::Loaded:
                if (!read.badMembers.empty())
                    engine::Log::Warning(
                        "UserData.Load: '" + file + "' has bad members (" + Joined(read.badMembers) +
                        "); they keep their initial values, the rest of the progress is kept");
                if (read.data.version >= _minVersion) {
                    data = std::move(read.data);
                    fresh = false;
                    break;
                }
                // A record this old is kept whole beside the fresh one, under a name that says why.
                if (const std::string aside = OldVersionSuffix(read.data.version);
                    LocalSaveDataUtility::SetAside(_fileName, aside)) {
                    engine::Log::Warning("UserData.Load: '" + file + "' holds a progress record of version " +
                                         std::to_string(read.data.version) + " (level " +
                                         std::to_string(read.data.level) + "), older than this game reads (" +
                                         std::to_string(_minVersion) + " and later); it is kept as " +
                                         _fileName + aside + " and a fresh record is written");
                } else {
                    engine::Log::Error("UserData.Load: '" + file + "' holds a progress record of version " +
                                       std::to_string(read.data.version) +
                                       ", older than this game reads, and cannot be kept aside; progress is "
                                       "kept in memory only this run and the file is left as it is");
                    // Without the block, the Save at the end of Load would replace the old record
                    // that could not be moved.
                    data.saveGuard.blocked = true;
                }
                break;
            // There is nothing to protect, so the fresh record may be written.
            case Status::Missing:
                break;
            case Status::Corrupt:
                engine::Log::Exception(
                    "LocalSaveDataUtility.TryLoad: " + read.error +
                        "; it is kept as user_data.txt.corrupt and a fresh record is written",
                    "LocalSaveDataUtility");
                // A file that cannot be kept aside is not replaced either.
                if (!LocalSaveDataUtility::SetAside(_fileName)) data.saveGuard.blocked = true;
                break;
            case Status::Unreadable:
                engine::Log::Error(
                    "UserData.Load: " + read.error +
                    "; progress is kept in memory only this run and the file is left as it is. "
                    "Check the file's permissions and the storage.");
                data.saveGuard.blocked = true;
                break;
        }
    }
    bool migrated = false;
    if (fresh) {
        if (engine::App::IsDevelopment()) engine::Log::Info("UserData.Load: a new progress record is made");
        // The reset below would clear the guard along with everything else, and the final Save
        // would then overwrite the file the guard protects.
        SaveGuard guard = data.saveGuard;
        data = UserData{};
        data.saveGuard = guard;
        migrated = ReadLegacyPreferences(data);
    }
    // Checked after the old preferences are read, so bad values from there are caught too: a level
    // of -3 becomes 0, and a valid kill count beside it is kept.
    if (data.level < 0 || data.killCount < 0) {
        engine::Log::Warning("UserData.Load: '" + LocalSaveDataUtility::FilePath(_fileName).string() +
                             "' has a negative level (" + std::to_string(data.level) + ") or kill count (" +
                             std::to_string(data.killCount) + "); it starts from 0");
        data.level = std::max(data.level, 0);
        data.killCount = std::max(data.killCount, 0);
    }
    // Saving here writes a fresh or repaired record at once. The order of the test matters: the
    // old keys are dropped only after a successful save, so a blocked or failed one leaves them
    // for the next start.
    if (data.Save() && migrated) ForgetLegacyPreferences();
    return data;
}

void UserData::Validate(const MasterData& master) {
    // Names missing from the table go first, so the fallback below also covers a list that held
    // only unknown names.
    std::erase_if(handNames, [&](const std::string& name) { return master.Find(name) == nullptr; });
    if (handNames.empty() && !master.hands.empty()) handNames.push_back(master.hands[0].name);
    std::vector<std::string> unique;
    // The first occurrence is kept and the order preserved: A, B, A becomes A, B.
    for (auto& name : handNames)
        if (std::find(unique.begin(), unique.end(), name) == unique.end()) unique.push_back(name);
    handNames = std::move(unique);
    // Reached with an empty list only when the table has no hands; handName is then left as it is.
    if (handNames.empty()) return;
    if (handName.empty()) handName = handNames[0];
    // A chosen hand that the table no longer knows falls back to the first owned one, which is in
    // the table after the steps above.
    if (master.Find(handName) == nullptr) handName = handNames[0];
}

bool UserData::Save() const {
    if (saveGuard.blocked) return false;  // reported once, when the file could not be read
    std::span<const uint8_t> key = _key();
    if (key.empty()) return false;  // the missing key was reported once when it was read
    return LocalSaveDataUtility::Save(*this, _fileName, key);
}

// Removes the file only; the values in this object stay.
void UserData::Delete() const { LocalSaveDataUtility::Delete(_fileName); }

void UserData::AddKill() {
    // Stops at INT_MAX because signed overflow is undefined. Nothing is written here: the count
    // reaches the disk with the next Save.
    if (killCount < INT_MAX) killCount += 1;
}

void UserData::ClearLevel() {
    if (level < INT_MAX) level += 1;
    // The result is ignored, so the level still advances in memory when the write fails.
    Save();
}

// The level stays the same, but the kills counted during the attempt are saved.
void UserData::FailLevel() const { Save(); }

}  // namespace game
