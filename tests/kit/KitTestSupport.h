/*
 * Gives the kit tests a private data directory and a wired scene they can drive frame by frame.
 * TempDataDir redirects App's data directory, and KitWorld builds the service, ad and CPI
 * components on top of it with fast, local ad mediation. A test creates the directory and a
 * key-value store first, then a KitWorld, calls Start, and advances time with Frame or Simulate.
 * Results are read back from analytics.jsonl in that directory. Directory and store outlive a
 * world, so a second world over the same pair sees what the first one left.
 */
#pragma once
// Helpers shared by the kit tests: a private data directory per test and its JSON-lines files.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Random.h"

namespace kit::test {

/// Points App::DataDirectory() at a fresh directory for the lifetime of the object.
struct TempDataDir {
    TempDataDir() {
        // The process id separates test binaries that run at the same time, and the random number
        // separates directories made within one process.
        path = std::filesystem::temp_directory_path() /
               ("fistful-kit-" + std::to_string(::getpid()) + "-" + std::to_string(engine::Random::Next()));
        std::filesystem::create_directories(path);
        previous = engine::App::DataDirectory();
        engine::App::SetDataDirectory(path);
    }
    ~TempDataDir() {
        engine::App::SetDataDirectory(previous);
        // The error_code overload reports a failed removal through the code instead of throwing,
        // which inside a destructor would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    // A file that was never written gives an empty list, since getline fails at once on a stream
    // that did not open.
    std::vector<std::string> Lines(const std::string& file) const {
        std::vector<std::string> lines;
        std::ifstream in(path / file);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    std::filesystem::path path, previous;
};

}  // namespace kit::test

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "kit/AdKeys.h"
#include "kit/AdService.h"
#include "kit/AttributionSdk.h"
#include "kit/CpiTestKit.h"
#include "kit/KitPlatform.h"
#include "kit/LocalAdMediation.h"
#include "kit/SystemService.h"

namespace kit::test {

/// Keys of the right form, made up for tests.
class TestAdKeys : public AdKeys {
  public:
    std::string MaxInterstitialAdUnitId() const override { return "0123456789abcdef"; }
    std::string MaxRewardedAdUnitId() const override { return "fedcba9876543210"; }
    std::string MaxBannerAdUnitId() const override { return "00112233445566ff"; }
    std::string AdjustAppToken() const override { return "abcdefgh1234"; }
    std::string AdjustEngagementEventToken() const override { return "eng001"; }
    std::string AdjustLevelEndEventToken() const override { return "end001"; }
    std::string AdjustLevelLoopEventToken() const override { return "loop01"; }
    std::string AdjustLevelStartEventToken() const override { return "start1"; }
    std::string AdjustSessionStartEventToken() const override { return "sess01"; }
};

class CountingVibrator : public VibrationDriver {
  public:
    bool Enabled() const override { return true; }
    void VibrateWeak() override { ++weak; }
    void VibrateStrong() override { ++strong; }
    int weak = 0, strong = 0;
};

/// A scene with the kit wired as the game's scene holds it; one instance is one run of the app.
/// Pass the same store to a second world for a second launch.
struct KitWorld {
    KitWorld(TempDataDir& dataDir, std::shared_ptr<MemoryKeyValueStore> store,
             LocalAdMediation::Settings adSettings = FastAds())
        : dir(dataDir), prefs(std::move(store)) {
        // Time, preferences, the attribution instance and the key registry are process-wide, so
        // they are set before the components exist and state from an earlier test does not carry
        // over.
        engine::Time::Reset();
        engine::Time::SetDeterministic(true);
        KitPlatform::SetPreferences(prefs);
        AttributionSdk::SetInstance(nullptr);
        AdKeys::ClearRegistry();
        AdKeys::Register<TestAdKeys>("TestAdKeys");
        scene = std::make_unique<engine::Scene>("KitWorld");
        auto* cpiObject = scene->CreateObject("CpiKit");
        cpi = cpiObject->AddComponent<CpiTestKit>();
        auto* root = scene->CreateObject("SystemService");
        service = root->AddComponent<SystemService>();
        ads = root->AddComponent<AdService>();
        mediation = std::make_shared<LocalAdMediation>(adSettings);
        ads->SetSdk(mediation);
        service->adService = ads;
        service->resolutionSettings.urpAssets = ResolutionSettings::StockQualityAssets();
        service->SetPhysicalScreen(1080, 2340, 400);
    }
    ~KitWorld() {
        // The scene goes first, so its components are destroyed while the globals they may use are
        // still in place.
        scene.reset();
        AttributionSdk::SetInstance(nullptr);
        AdKeys::ClearRegistry();
        engine::Time::Reset();
    }
    // Short delays keep tests quick; a test that closes an interstitial must let its 1 s countdown
    // pass first.
    static LocalAdMediation::Settings FastAds() {
        LocalAdMediation::Settings s;
        s.initializeSeconds = 0.1f;
        s.loadSeconds = 0.2f;
        s.interstitialCountdown = 1.0f;
        s.rewardedCountdown = 2.0f;
        return s;
    }
    void Start(const std::vector<std::optional<AbTestEntry>>& entries) { service->ManualStart(cpi, entries); }
    void Frame(float dt = 1.0f / 60.0f) { scene->Tick(dt); }
    void Simulate(float seconds, float dt = 1.0f / 60.0f) {
        // Adding 0.5 rounds to the nearest whole frame count: 0.9 s at 0.1 s per frame gives 9
        // frames even if the float quotient falls just below 9.
        for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) Frame(dt);
    }
    /// Frames until the analytics sender is up and the queue is empty (the sender checks on a thread).
    void RunUntilAnalyticsFlushed() {
        // The limit is wall-clock time because the sender's thread does not follow the scene's
        // clock. Reaching it raises no failure here; the caller's own expectations have to notice.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while ((!ads->Ready() || service->GetAnalytics()->QueuedCount() > 0) &&
                 std::chrono::steady_clock::now() < deadline);
    }
    /// "name" of each event line and "key=value" of each user property line in analytics.jsonl.
    std::vector<std::string> Traffic() const {
        std::vector<std::string> out;
        for (auto& line : dir.Lines("analytics.jsonl")) {
            auto j = nlohmann::json::parse(line);
            if (j["kind"] == "event")
                out.push_back(j["name"].get<std::string>());
            else
                out.push_back(j["key"].get<std::string>() + "=" + j["value"].get<std::string>());
        }
        return out;
    }
    // Reads the whole file, so with a shared directory the counts include earlier worlds: two
    // launches with one event each give 2.
    std::vector<nlohmann::json> Events(const std::string& name) const {
        std::vector<nlohmann::json> out;
        for (auto& line : dir.Lines("analytics.jsonl")) {
            auto j = nlohmann::json::parse(line);
            if (j.value("kind", "") == "event" && j.value("name", "") == name) out.push_back(j);
        }
        return out;
    }

    // Held by reference: the directory must be declared before the world and outlive it.
    TempDataDir& dir;
    std::shared_ptr<MemoryKeyValueStore> prefs;
    std::unique_ptr<engine::Scene> scene;
    CpiTestKit* cpi = nullptr;
    SystemService* service = nullptr;
    AdService* ads = nullptr;
    std::shared_ptr<LocalAdMediation> mediation;
};

}  // namespace kit::test
