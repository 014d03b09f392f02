#pragma once
// KitPlatform: the platform services the kit reaches through replaceable hooks, each bound to the
// engine's service by default (tests set their own).

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "kit/ResolutionSettings.h"

namespace engine {
class SceneObject;
}

namespace kit {

/// String records by key, flushed to disk on Save.
class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;
    /// The stored text, or "" when the key is absent.
    virtual std::string GetString(const std::string& key) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    /// Writes the store to disk; false when that failed.
    virtual bool Save() = 0;
};

/// The engine's preferences store (the default).
class EnginePreferencesStore : public KeyValueStore {
  public:
    std::string GetString(const std::string& key) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    bool Save() override;
};

/// A store that lives in memory only (tests).
class MemoryKeyValueStore : public KeyValueStore {
  public:
    std::string GetString(const std::string& key) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    bool Save() override {
        ++saves;
        return true;
    }
    int saves = 0;

  private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

/// The vibration driver (process-wide instance).
class VibrationDriver {
  public:
    virtual ~VibrationDriver() = default;
    virtual bool Enabled() const = 0;
    virtual void VibrateWeak() = 0;
    virtual void VibrateStrong() = 0;
};

struct KitPlatform {
    /// The preferences store of the kit records.
    static KeyValueStore& Preferences();
    static void SetPreferences(std::shared_ptr<KeyValueStore> store);

    /// Makes `asset` the active render quality with a back buffer of width x height pixels out of the
    /// native screen's size. Default: the renderer's settings, the size becoming its 3D render scale
    /// (the UI stays at screen size).
    static std::function<void(const UrpAsset& asset, int width, int height)> applyRenderQuality;
    /// The app store's in-app review request, run to its end (default: the engine's store review).
    static std::function<engine::Routine()> requestStoreReview;
    /// Re-applies the audio output configuration after a full-screen advertisement.
    static inline std::function<void()> resetAudioOutput;
    /// Unloads every asset nothing references (low memory).
    static std::function<void()> unloadUnusedAssets;
    /// Loads a text asset by resource path; false when there is none.
    static std::function<bool(const std::string& path, std::string& text)> loadText;

    /// Builds the object template at `path` under `parent`; null when it cannot be built (logged).
    static std::function<engine::SceneObject*(const std::string& path, engine::SceneObject* parent)>
        instantiateTemplate;
    /// The read-only folder shipped with the app (the resource root).
    static std::function<std::filesystem::path()> streamingAssetsPath;

    /// Internet reachability; unset means the platform's (engine::App::InternetReachable).
    static inline std::function<bool()> internetReachable;

    /// The vibration driver (default: the engine's haptics).
    static VibrationDriver& Vibrator();
    static void SetVibrator(std::shared_ptr<VibrationDriver> driver);
};

}  // namespace kit
