#include "game/progression/UserData.h"

#include <algorithm>
#include <climits>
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

// Old installs kept these counters as preference keys; each is read once and removed.
void MigrateLegacyPreferences(UserData& data) {
    using engine::Preferences;
    if (Preferences::HasKey("levelIndex")) {
        data.level = Preferences::GetInt("levelIndex", 0);
        Preferences::DeleteKey("levelIndex");
        (void)Preferences::Save();  // a failed flush is logged by the store
    }
    if (Preferences::HasKey("killCount")) {
        data.killCount = Preferences::GetInt("killCount", 0);
        Preferences::DeleteKey("killCount");
        (void)Preferences::Save();
    }
}

std::vector<uint8_t> LoadKey() {
    std::optional<std::string> text = engine::Resources::ReadText(kKeySetting);
    if (!text) {
        engine::Log::Error(
            std::string("UserData: the scramble key setting '") + kKeySetting +
            "' is missing; progress is kept in memory only. Restore the file from the install.");
        return {};
    }
    std::string key;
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

bool IsValidScrambleKey(std::string_view key) {
    return key.size() == 8 && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

std::span<const uint8_t> UserData::_key() {
    static const std::vector<uint8_t> key = LoadKey();
    return key;
}

UserData UserData::Load() {
    UserData data;
    std::span<const uint8_t> key = _key();
    bool loaded = !key.empty() && LocalSaveDataUtility::TryLoad(_fileName, key, data);
    if (!loaded || data.version < _minVersion) {
        if (engine::App::IsDevelopment()) engine::Log::Info("[UserData.Load] UserDataを新規作成します");
        data = UserData{};
        MigrateLegacyPreferences(data);
    }
    if (data.level < 0) data.level = 0;
    data.Save();
    return data;
}

void UserData::Validate(const MasterData& master) {
    std::erase_if(handNames, [&](const std::string& name) { return master.Find(name) == nullptr; });
    if (handNames.empty() && !master.hands.empty()) handNames.push_back(master.hands[0].name);
    std::vector<std::string> unique;
    for (auto& name : handNames)
        if (std::find(unique.begin(), unique.end(), name) == unique.end()) unique.push_back(name);
    handNames = std::move(unique);
    if (handNames.empty()) return;
    if (handName.empty()) handName = handNames[0];
    if (master.Find(handName) == nullptr) handName = handNames[0];
}

void UserData::Save() const {
    std::span<const uint8_t> key = _key();
    if (key.empty()) return;  // the missing key was reported once when it was read
    LocalSaveDataUtility::Save(*this, _fileName, key);
}

void UserData::Delete() const { LocalSaveDataUtility::Delete(_fileName); }

void UserData::ClearLevel() {
    if (level < INT_MAX) level += 1;
    Save();
}

void UserData::FailLevel() const { Save(); }

}  // namespace game
