#include "kit/KitPlatform.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace kit {
namespace {

std::shared_ptr<KeyValueStore>& PreferencesSlot() {
    static std::shared_ptr<KeyValueStore> store;
    return store;
}

/// Until a haptics back-end is bound: a device without a vibrator.
class NoVibrator : public VibrationDriver {
  public:
    bool Enabled() const override { return false; }
    void VibrateWeak() override {}
    void VibrateStrong() override {}
};

std::shared_ptr<VibrationDriver>& VibratorSlot() {
    static std::shared_ptr<VibrationDriver> driver;
    return driver;
}

}  // namespace

std::string MemoryKeyValueStore::GetString(const std::string& key) {
    for (auto& [k, v] : entries_)
        if (k == key) return v;
    return {};
}

void MemoryKeyValueStore::SetString(const std::string& key, const std::string& value) {
    for (auto& [k, v] : entries_) {
        if (k == key) {
            v = value;
            return;
        }
    }
    entries_.emplace_back(key, value);
}

void MemoryKeyValueStore::DeleteKey(const std::string& key) {
    std::erase_if(entries_, [&](const auto& e) { return e.first == key; });
}

KeyValueStore& KitPlatform::Preferences() {
    if (!PreferencesSlot()) {
        engine::Log::Warning("KitPlatform: no preferences store bound; kit records live in memory only");
        PreferencesSlot() = std::make_shared<MemoryKeyValueStore>();
    }
    return *PreferencesSlot();
}

void KitPlatform::SetPreferences(std::shared_ptr<KeyValueStore> store) {
    PreferencesSlot() = std::move(store);
}

VibrationDriver& KitPlatform::Vibrator() {
    if (!VibratorSlot()) VibratorSlot() = std::make_shared<NoVibrator>();
    return *VibratorSlot();
}

void KitPlatform::SetVibrator(std::shared_ptr<VibrationDriver> driver) { VibratorSlot() = std::move(driver); }

}  // namespace kit
