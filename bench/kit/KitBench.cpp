// The kit's per-frame cost: the system service's frame step (sound manager, ad service, analytics,
// canvas, attribution) once started, and the sound manager with every channel busy. Heap
// allocations per frame are counted by replacing the global operator new for this program.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <thread>

#include "bench/AllocationCounter.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "kit/AdService.h"
#include "kit/AttributionSdk.h"
#include "kit/CpiTestKit.h"
#include "kit/KitPlatform.h"
#include "kit/LocalAdMediation.h"
#include "kit/SystemService.h"
#include "kit/sound/SoundManager.h"

namespace {

/// Voices that play forever and sounds that load at once: the manager's own cost only.
class BenchVoice : public kit::SoundVoice {
  public:
    void SetSound(const kit::SoundAsset*) override {}
    void Play() override { playing_ = true, time_ = 0; }
    void Stop() override { playing_ = false; }
    bool IsPlaying() const override { return playing_; }
    // Each call moves the position on by 0.01, so a voice advances as often as it is asked and
    // needs no clock. `time_` is mutable because this method is const.
    float Time() const override { return time_ += 0.01f; }
    void SetLoop(bool loop) override { loop_ = loop; }
    bool Loop() const override { return loop_; }
    void SetPitch(float) override {}
    void SetVolume(float) override {}

  private:
    bool playing_ = false, loop_ = false;
    mutable float time_ = 0;
};

// Answers every load with a finished request and every voice with a BenchVoice, so no file
// reading, decoding or audio output enters the measurement.
class BenchAudio : public kit::SoundBackend {
  public:
    std::shared_ptr<kit::SoundLoadRequest> LoadAsync(const std::string&) override {
        auto r = std::make_shared<kit::SoundLoadRequest>();
        r->done = r->found = r->isSound = true;
        // The shared int gives the asset a non-null handle without any sound data behind it.
        r->sound = kit::SoundAsset{std::make_shared<int>(0), 60};
        return r;
    }
    void Unload(const std::string&) override {}
    std::unique_ptr<kit::SoundVoice> CreateVoice(engine::SceneObject&) override {
        return std::make_unique<BenchVoice>();
    }
};

// Key source that BM_SystemServiceFrame registers for its own run and clears from the registry at
// the end.
class EmptyKeys : public kit::AdKeys {
  public:
    std::string MaxInterstitialAdUnitId() const override { return "0123456789abcdef"; }
    std::string MaxRewardedAdUnitId() const override { return "fedcba9876543210"; }
};

// Wires the system service to its ad service and sound manager, lets start-up work settle, then
// times whole scene ticks. Allocations are measured as the difference of the program-wide counter
// over the timed loop, so those made by other threads during the loop count too.
void BM_SystemServiceFrame(benchmark::State& state) {
    engine::Time::Reset();
    engine::Time::SetDeterministic(true);
    engine::App::SetDataDirectory(std::filesystem::temp_directory_path() / "fistful-bench-kit");
    kit::KitPlatform::SetPreferences(std::make_shared<kit::MemoryKeyValueStore>());
    // Cleared first so that EmptyKeys is the only key source registered when the service starts.
    kit::AdKeys::ClearRegistry();
    kit::AdKeys::Register<EmptyKeys>("EmptyKeys");
    engine::Scene scene("Bench");
    auto* cpi = scene.CreateObject("CpiKit")->AddComponent<kit::CpiTestKit>();
    auto* root = scene.CreateObject("SystemService");
    auto* service = root->AddComponent<kit::SystemService>();
    auto* ads = root->AddComponent<kit::AdService>();
    auto* sound = root->AddComponent<kit::SoundManager>();
    // The backend is replaced before ManualStart and the first Play call, so that sound requests
    // go to BenchAudio from the beginning.
    sound->SetBackend(std::make_shared<BenchAudio>());
    kit::LocalAdMediation::Settings settings;
    settings.initializeSeconds = 0.05f;
    ads->SetSdk(std::make_shared<kit::LocalAdMediation>(settings));
    service->adService = ads;
    service->soundManager = sound;
    service->resolutionSettings.urpAssets = kit::ResolutionSettings::StockQualityAssets();
    service->resolutionSettings.resolutionUpdateTimeThreshold = 1e9f;  // no adaptation inside the run
    service->ManualStart(cpi, {kit::AbTestEntry::CreateBool(0, "Flag")});
    sound->PlayBgm("Bgm/A");
    for (int i = 0; i < 4; ++i) sound->PlaySe("Se/" + std::to_string(i), 0, true);
    const float dt = 1.0f / 60.0f;
    // Warm up: advertisements up, analytics sender ready (its check runs on a thread), attribution sent.
    for (int i = 0; i < 300; ++i) {
        // 300 ticks cover 5 simulated seconds, far more than the 0.05 seconds set for the ad
        // start. The sleeps add at least 60 ms of real time, which the checking thread needs
        // because simulated time does not help it.
        scene.Tick(dt);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Read after the warm-up so that one-time start-up allocations do not raise the per-frame
    // figure.
    long before = bench::AllocationCount();
    long frames = 0;
    for (auto _ : state) {
        scene.Tick(dt);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(bench::AllocationCount() - before) / frames : 0;
    // The key registry and the attribution instance are global and would otherwise outlive this
    // benchmark and its scene.
    kit::AdKeys::ClearRegistry();
    kit::AttributionSdk::SetInstance(nullptr);
}
BENCHMARK(BM_SystemServiceFrame)->Unit(benchmark::kMicrosecond);

// Drives the sound manager directly through ManualUpdate, without scene ticks, so other components
// add nothing to the time. The benchmark argument is the number of sound effect channels.
void BM_SoundManagerAllChannelsBusy(benchmark::State& state) {
    engine::Scene scene("Sound");
    auto* sound = scene.CreateObject("SoundManager")->AddComponent<kit::SoundManager>();
    sound->seChannelCount = static_cast<int>(state.range(0));
    sound->SetBackend(std::make_shared<BenchAudio>());
    sound->ManualStart();
    sound->PlayBgm("Bgm/A", 0, true, 0, 2.0f);
    // Starts one effect per channel. Names repeat after eight, so with 32 channels each of the
    // eight names is played four times.
    for (int i = 0; i < sound->seChannelCount; ++i) sound->PlaySe("Se/" + std::to_string(i % 8), -3);
    // One update runs before the counter is read, which keeps the first step after the Play calls
    // out of the result.
    sound->ManualUpdate(0.016f);
    long before = bench::AllocationCount();
    long frames = 0;
    for (auto _ : state) {
        sound->ManualUpdate(0.016f);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(bench::AllocationCount() - before) / frames : 0;
}
// Running with 4 and with 32 channels shows how the cost of an update grows with the channel
// count.
BENCHMARK(BM_SoundManagerAllChannelsBusy)->Arg(4)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
