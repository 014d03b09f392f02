/*
 * Binds the kit's storage, quality, asset and vibration hooks to the engine and lets them be
 * replaced. The two shared services sit in slots filled on first use: Preferences and Vibrator
 * create a default when their slot is empty, and the setters swap what the slot owns. The other
 * hooks are plain std::function statics with engine lambdas as initial values, so assigning one
 * replaces it for the whole process.
 */
#include "kit/KitPlatform.h"

#include <algorithm>

#include "engine/assets/Preferences.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderSettings.h"

namespace kit {
namespace {

// A function-local static is built on the first call, so static initialisers in other files can
// use the slot in any order.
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
    // A linear search that overwrites in place keeps each key unique, so GetString's first match
    // is the sole one.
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

std::string EnginePreferencesStore::GetString(const std::string& key) {
    return engine::Preferences::GetString(key);
}
void EnginePreferencesStore::SetString(const std::string& key, const std::string& value) {
    engine::Preferences::SetString(key, value);
}
void EnginePreferencesStore::DeleteKey(const std::string& key) { engine::Preferences::DeleteKey(key); }
bool EnginePreferencesStore::Save() { return engine::Preferences::Save(); }

KeyValueStore& KitPlatform::Preferences() {
    if (!PreferencesSlot()) PreferencesSlot() = std::make_shared<EnginePreferencesStore>();
    return *PreferencesSlot();
}

std::function<void(const UrpAsset&, int, int)> KitPlatform::applyRenderQuality = [](const UrpAsset& asset,
                                                                                    int width, int) {
    const int screenWidth = engine::App::ScreenWidth();
    // 720 pixels on a 1440-pixel-wide screen give a scale of 0.5; a screen width of 0 cannot be
    // divided by, so it falls back to 1.
    engine::RenderSettings::SetRenderScale(screenWidth > 0 ? static_cast<float>(width) / screenWidth : 1.0f);
    engine::RenderSettings::SetMsaa(asset.msaaSampleCount);
    engine::RenderSettings::SetShadowCascades(asset.shadowCascadeCount);
    engine::RenderSettings::SetShadowDistance(asset.shadowDistance);
    engine::RenderSettings::SetShadowMapSize(asset.mainLightShadowmapResolution);
};

std::function<void()> KitPlatform::unloadUnusedAssets = [] { engine::Resources::UnloadUnused(); };

std::function<bool(const std::string&, std::string&)> KitPlatform::loadText = [](const std::string& path,
                                                                                 std::string& text) {
    auto asset = engine::Resources::TryLoad<engine::TextAsset>(path);
    // On a miss the caller's text is left as it was.
    if (!asset) return false;
    text = asset->text;
    return true;
};

std::function<engine::SceneObject*(const std::string&, engine::SceneObject*)>
    KitPlatform::instantiateTemplate = [](const std::string& path, engine::SceneObject* parent) {
        return engine::Templates::Instantiate(path, parent ? &parent->GetTransform() : nullptr);
    };

std::function<std::filesystem::path()> KitPlatform::streamingAssetsPath = [] {
    return engine::Resources::Root();
};

void KitPlatform::SetPreferences(std::shared_ptr<KeyValueStore> store) {
    // A null store makes the next Preferences() call build the engine-backed one. References from
    // earlier Preferences() calls last only as long as something else still owns the old store.
    PreferencesSlot() = std::move(store);
}

VibrationDriver& KitPlatform::Vibrator() {
    if (!VibratorSlot()) VibratorSlot() = std::make_shared<NoVibrator>();
    return *VibratorSlot();
}

// Null brings back the silent NoVibrator on the next Vibrator() call.
void KitPlatform::SetVibrator(std::shared_ptr<VibrationDriver> driver) { VibratorSlot() = std::move(driver); }

}  // namespace kit
