/*
 * Drives kit::SoundManager against a fake audio backend, so fades, delays, channel choice and clip
 * caching are checked in simulated time. A typical test sets manager fields, calls Start, makes
 * play or stop requests and then steps: the manager updates first and the fake voices advance by
 * the same dt. Loads go through request objects shared between the manager and FakeAudio, which
 * completes them at once or when Finish is called. Results are read from the channels, the
 * recorded voices and the unloaded paths. The voices sit in creation order, the two music channels
 * ahead of the effect channels.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "kit/sound/SoundManager.h"

namespace {

using kit::SoundManager;

/// A voice whose play position advances with FakeAudio::Advance.
class FakeVoice : public kit::SoundVoice {
  public:
    // A null sound gives length 0, so a voice played without a clip ends on its next Advance.
    void SetSound(const kit::SoundAsset* sound) override { length = sound ? sound->length : 0; }
    void Play() override {
        playing = true;
        position = 0;
        ++plays;
    }
    void Stop() override {
        playing = false;
        position = 0;
    }
    bool IsPlaying() const override { return playing; }
    float Time() const override { return position; }
    void SetLoop(bool l) override { loop = l; }
    bool Loop() const override { return loop; }
    void SetPitch(float p) override { pitch = p; }
    void SetVolume(float v) override { volume = v; }
    // Pitch scales the play speed: at pitch 1.5 a 3 s clip ends after 2 s of dt.
    void Advance(float dt) {
        if (!playing) return;
        position += dt * pitch;
        if (position >= length) {
            // Wrapping keeps the overshoot: position 1.25 in a 1 s loop becomes 0.25. The length
            // check keeps fmod from dividing by zero and lets an empty looping voice stop.
            if (loop && length > 0) {
                position = std::fmod(position, length);
            } else {
                playing = false;
                position = 0;
            }
        }
    }
    bool playing = false, loop = false;
    float position = 0, length = 0, pitch = 1, volume = 1;
    int plays = 0;
};

/// Sounds by name with a length; loads finish when the test says so (or at once).
class FakeAudio : public kit::SoundBackend {
  public:
    std::map<std::string, float> lengths;  // path -> seconds; absent = missing
    std::map<std::string, std::shared_ptr<kit::SoundLoadRequest>> pending;
    std::vector<std::string> unloaded;
    std::vector<FakeVoice*> voices;
    bool instant = true;

    // The same request object goes into pending and back to the caller, so a later Finish becomes
    // visible to whoever polls it. A second load of a path replaces its pending entry, and Finish
    // then reaches only the newer request.
    std::shared_ptr<kit::SoundLoadRequest> LoadAsync(const std::string& path) override {
        auto r = std::make_shared<kit::SoundLoadRequest>();
        pending[path] = r;
        if (instant) Finish(path);
        return r;
    }
    // Throws if the path was not requested. A path absent from lengths is still marked done but
    // not found, which is how a missing asset is simulated; a path containing "text" is found with
    // the wrong type, whatever lengths holds.
    void Finish(const std::string& path) {
        auto& r = *pending.at(path);
        r.done = true;
        auto it = lengths.find(path);
        if (path.find("text") != std::string::npos) {
            r.found = true;
            r.typeName = "TextAsset";
        } else if (it != lengths.end()) {
            r.found = r.isSound = true;
            r.sound = kit::SoundAsset{std::make_shared<int>(0), it->second};
        }
    }
    void Unload(const std::string& path) override { unloaded.push_back(path); }
    // The caller owns the voice and this list keeps a raw pointer to it, so Advance may run only
    // while the channels that hold the voices are alive.
    std::unique_ptr<kit::SoundVoice> CreateVoice(engine::SceneObject&) override {
        auto v = std::make_unique<FakeVoice>();
        voices.push_back(v.get());
        return v;
    }
    void Advance(float dt) {
        for (auto* v : voices) v->Advance(dt);
    }
};

// Start is separate from the constructor so that a test can change channel count, cache size or
// load mode first. The backend is already set by then.
struct SoundFixture : ::testing::Test {
    SoundFixture() {
        engine::Time::Reset();
        scene = std::make_unique<engine::Scene>("Sound");
        audio = std::make_shared<FakeAudio>();
        audio->lengths = {{"Bgm/A", 30},  {"Bgm/B", 30}, {"Bgm/Short", 1}, {"Se/Hit", 0.5f},
                          {"Se/Long", 3}, {"Se/Mid", 2}, {"Se/Loop", 1},   {"Se/Other", 1}};
        manager = scene->CreateObject("SoundManager")->AddComponent<SoundManager>();
        manager->SetBackend(audio);
    }
    // Members are destroyed in reverse order, which would release the fixture's audio reference
    // before the scene. The explicit reset takes the scene down first.
    ~SoundFixture() override { scene.reset(); }
    void Start() { manager->ManualStart(); }
    /// One frame: the sound manager then the voices.
    void Step(float dt) {
        // The manager goes first, so a voice it starts in this frame already advances by dt in the
        // same frame.
        manager->ManualUpdate(dt);
        audio->Advance(dt);
    }
    void Simulate(float seconds, float dt = 0.01f) {
        // Adding 0.5 rounds to the nearest frame count: 0.3 s at 0.01 s makes 30 steps even if the
        // float division lands just under 30.
        for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) Step(dt);
    }
    std::unique_ptr<engine::Scene> scene;
    std::shared_ptr<FakeAudio> audio;
    SoundManager* manager = nullptr;
};

TEST_F(SoundFixture, StartMakesNamedChannelsAndTheInstance) {
    manager->seChannelCount = 3;
    Start();
    std::vector<std::string> names;
    for (auto& child : manager->Object().Children()) names.push_back(child->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"BgmChannel0", "BgmChannel1", "SeChannel0", "SeChannel1",
                                               "SeChannel2"}));
    EXPECT_EQ(SoundManager::Instance(), manager);
    manager->Dispose();
    EXPECT_EQ(SoundManager::Instance(), nullptr);
}

TEST_F(SoundFixture, Decibels) {
    EXPECT_FLOAT_EQ(SoundManager::ToDecibel(1), 0);
    // 20 * log10(0.5) is about -6.02. Zero and negative volumes have no logarithm and map to the
    // lowest finite float instead of minus infinity or NaN.
    EXPECT_NEAR(SoundManager::ToDecibel(0.5f), -6.0206f, 1e-4f);
    EXPECT_EQ(SoundManager::ToDecibel(0), std::numeric_limits<float>::lowest());
    EXPECT_EQ(SoundManager::ToDecibel(-1), std::numeric_limits<float>::lowest());
    EXPECT_NEAR(SoundManager::FromDecibel(-20), 0.1f, 1e-6f);
}

TEST_F(SoundFixture, FifthEffectStealsTheChannelThatEndsFirst) {
    Start();
    EXPECT_EQ(manager->PlaySe("Se/Long"), 0);
    Step(0.1f);
    EXPECT_EQ(manager->PlaySe("Se/Hit"), 1);  // ends first (0.5 s)
    EXPECT_EQ(manager->PlaySe("Se/Mid"), 2);
    EXPECT_EQ(manager->PlaySe("Se/Long"), 3);
    // With four channels busy, the remaining times are about 2.9, 0.5, 2 and 3 s, so channel 1 is
    // taken over although channel 0 started earlier.
    EXPECT_EQ(manager->PlaySe("Se/Other"), 1);
    EXPECT_EQ(manager->SeChannel(1).ClipName(), "Se/Other");
}

// A looping effect has no end to rank by, so it can't be stolen, and the refused call must leave
// the four loops in place. StopAllLoopSe frees channel 0 without a step in between.
TEST_F(SoundFixture, AllLoopingRefusesAndChangesNothing) {
    Start();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(manager->PlaySe("Se/Loop", 0, true), i);
    EXPECT_EQ(manager->PlaySe("Se/Hit"), SoundManager::kNoChannel);
    EXPECT_EQ(SoundManager::kNoChannel, -2147483647);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(manager->SeChannel(i).ClipName(), "Se/Loop");
    manager->StopAllLoopSe();
    EXPECT_EQ(manager->PlaySe("Se/Hit"), 0);
}

TEST_F(SoundFixture, StopSameRestartsOnTheSameChannel) {
    Start();
    // Occupies channel 0 for 1 s, so that the restart on channel 1 can't be confused with picking
    // the lowest free channel.
    manager->PlaySe("Se/Other");
    EXPECT_EQ(manager->PlaySe("Se/Long"), 1);
    Simulate(0.5f);
    // The two music voices come first in the list, so effect channel 1 is voice 3.
    auto* voice = audio->voices[2 + 1];
    EXPECT_GT(voice->position, 0.4f);
    EXPECT_EQ(manager->PlaySe("Se/Long", 0, false, true), 1);
    EXPECT_EQ(voice->position, 0);
    EXPECT_EQ(voice->plays, 2);
    EXPECT_EQ(manager->PlaySe("Se/Long", 0, false, false), 2);  // without stopSame: a free channel
}

TEST_F(SoundFixture, MutedOrBelowSilenceRefuses) {
    Start();
    manager->muted = true;
    EXPECT_EQ(manager->PlaySe("Se/Hit"), SoundManager::kNoChannel);
    manager->PlayBgm("Bgm/A");
    EXPECT_EQ(manager->BgmName(), "");
    manager->muted = false;
    manager->seVolume = -50;
    // The call's volume is added to seVolume in decibels: -50 - 30 = -80 is refused, while -50 -
    // 29 = -79 still plays.
    EXPECT_EQ(manager->PlaySe("Se/Hit", -30), SoundManager::kNoChannel);  // -80 >= -80
    EXPECT_EQ(manager->PlaySe("Se/Hit", -29), 0);
}

TEST_F(SoundFixture, CrossFadeStartsTheNewTrackAtFadeOutMinusOverlap) {
    Start();
    manager->PlayBgm("Bgm/A", 0, true, 2, 0, 0.5f);  // nothing playing: at once
    Step(0.01f);
    EXPECT_TRUE(manager->BgmChannel(0).Playing());
    Simulate(1.0f);

    // The arguments after the loop flag are fade-out, fade-in and overlap in seconds, so the new
    // track is due at 2 - 0.5 = 1.5 s. The tolerance allows about two frames, and started stays -1
    // if the track doesn't begin within 3 s.
    manager->PlayBgm("Bgm/B", 0, true, 2, 0, 0.5f);
    float started = -1;
    for (int i = 1; i <= 300 && started < 0; ++i) {
        Step(0.01f);
        if (manager->BgmChannel(1).Playing()) started = i * 0.01f;
    }
    EXPECT_NEAR(started, 1.5f, 0.021f);
    EXPECT_TRUE(manager->BgmChannel(0).Playing());  // the overlap: the old track is still fading
    Simulate(0.6f);
    EXPECT_FALSE(manager->BgmChannel(0).Busy());  // faded to silence after 2 s
    EXPECT_EQ(manager->BgmName(), "Bgm/B");
    EXPECT_TRUE(manager->BgmLooping());
}

TEST_F(SoundFixture, SameNameIsIgnoredAndAnEmptyNameOnlyFadesOut) {
    Start();
    manager->PlayBgm("Bgm/A");
    Step(0.01f);
    int next = manager->NextBgmChannelIndex();
    // Asking for the current name must not start a cross-fade: the next channel index stays put
    // and channel 0 keeps fade speed 0. A negative speed, as after the empty name, means the
    // volume is falling.
    manager->PlayBgm("Bgm/A", 0, true, 1, 0, 0, true);
    EXPECT_EQ(manager->NextBgmChannelIndex(), next);
    EXPECT_EQ(manager->BgmChannel(0).FadeSpeed(), 0);
    manager->PlayBgm("", 0, true, 1);
    EXPECT_LT(manager->BgmChannel(0).FadeSpeed(), 0);
    EXPECT_FALSE(manager->BgmChannel(1).Busy());
    Simulate(1.1f);
    EXPECT_FALSE(manager->BgmPlaying());
}

TEST_F(SoundFixture, ReservedTrackWaitsForTheCurrentOneToEnd) {
    Start();
    manager->PlayBgm("Bgm/Short", 0, false);
    Step(0.01f);
    manager->ReserveBgm("Bgm/B");
    EXPECT_EQ(manager->BgmName(), "Bgm/B");  // reported from the call on
    EXPECT_TRUE(manager->BgmChannel(1).Paused());
    // The short track lasts 1 s. It is at about 0.51 s here and still holds the reserved one back;
    // the next 0.6 s carry it past its end.
    Simulate(0.5f);
    EXPECT_FALSE(manager->BgmChannel(1).Playing());
    EXPECT_TRUE(manager->BgmChannel(0).Playing());
    Simulate(0.6f);  // the short track ended on its own
    EXPECT_FALSE(manager->BgmChannel(0).Busy());
    EXPECT_TRUE(manager->BgmChannel(1).Playing());
    EXPECT_FALSE(manager->BgmReserved());
}

TEST_F(SoundFixture, FadeInKeepsRisingToZeroDecibels) {
    Start();
    // The fade climbs from -80 dB at 74 dB per second, about 0.74 dB a frame, hence the 0.8
    // tolerance. It passes the requested -6 dB and settles at 0 dB, which is linear volume 1.
    manager->PlayBgm("Bgm/A", -6, true, 0, 1.0f);  // 74 dB over 1 s
    Simulate(1.0f);
    EXPECT_NEAR(manager->BgmChannel(0).FadedVolume(), -6, 0.8f);
    Simulate(0.1f);
    EXPECT_GT(manager->BgmChannel(0).FadedVolume(), -6);
    Simulate(1.0f);
    EXPECT_FLOAT_EQ(manager->BgmChannel(0).FadedVolume(), 0);
    EXPECT_NEAR(audio->voices[0]->volume, 1.0f, 1e-6f);
}

TEST_F(SoundFixture, StopAllFadesMusicAndCutsEffects) {
    Start();
    manager->PlayBgm("Bgm/A");
    manager->PlaySe("Se/Long");
    Step(0.01f);
    manager->StopAll(false);
    EXPECT_FALSE(manager->SeChannel(0).Busy());
    EXPECT_TRUE(manager->BgmChannel(0).Playing());
    // Brackets the music fade at roughly half a second: still audible after 0.45 s, gone after
    // 0.55 s.
    Simulate(0.45f);
    EXPECT_TRUE(manager->BgmChannel(0).Playing());
    Simulate(0.1f);
    EXPECT_FALSE(manager->BgmPlaying());

    manager->PlayBgm("Bgm/Short", 0, false);
    Step(0.01f);
    manager->ReserveBgm("Bgm/B");
    manager->StopAll(false);  // the held track goes at once instead of waiting forever
    // The 1 s track is only about 0.6 s in by now, so it was the fade that silenced it and not its
    // own end.
    Simulate(0.6f);
    EXPECT_FALSE(manager->BgmChannel(0).Busy());
    EXPECT_FALSE(manager->BgmChannel(1).Busy());
}

TEST_F(SoundFixture, DelayAndLoadingHoldTheStart) {
    audio->instant = false;
    Start();
    int channel = manager->PlaySe("Se/Hit", 0, false, false, 1, 0.2f);
    EXPECT_TRUE(manager->IsClipLoading("Se/Hit"));
    EXPECT_TRUE(manager->IsAnyClipLoading({"Se/Mid", "Se/Hit"}));
    // Outlasts the 0.2 s delay while the load is still open, since a start needs both conditions.
    // After Finish it takes one more step for the manager to notice.
    Simulate(0.3f);
    EXPECT_FALSE(manager->SeChannel(channel).Playing());  // delay over, still loading
    audio->Finish("Se/Hit");
    Step(0.01f);
    EXPECT_TRUE(manager->SeChannel(channel).Playing());
    EXPECT_FALSE(manager->IsClipLoading("Se/Hit"));
}

TEST_F(SoundFixture, FailedLoadsLogOnceAndNeverPlay) {
    Start();
    engine::LogCapture log;
    manager->PlaySe("Se/Missing");
    manager->PlaySe("Se/text");
    // Two steps show that a failure isn't reported again each frame; the repeated request below
    // shows that it isn't reported again per call either.
    Step(0.01f);
    Step(0.01f);
    EXPECT_TRUE(log.Has(engine::LogType::Exception, "can't load asset name=Se/Missing"));
    EXPECT_TRUE(log.Has(engine::LogType::Exception, "the asset is not AudioClip type=TextAsset"));
    EXPECT_EQ(log.Count(engine::LogType::Exception), 2);
    manager->PlaySe("Se/Missing");
    Step(0.01f);
    EXPECT_EQ(log.Count(engine::LogType::Exception), 2);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(manager->SeChannel(i).Playing());
}

TEST_F(SoundFixture, CacheEvictsTheLeastRecentUnreferencedClips) {
    manager->clipCacheSize = 2;
    Start();
    int looping = manager->PlaySe("Se/Loop", 0, true);  // referenced while it plays
    // Four clips compete for two places. The loop is the oldest but in use, so the next oldest,
    // Se/Hit and Se/Mid, go in that order.
    manager->Preload({"Se/Hit", "Se/Mid", "Se/Long"});
    Step(0.01f);
    auto* clips = manager->Clips();
    EXPECT_EQ(clips->Count(), 2);
    EXPECT_TRUE(clips->Contains("Se/Loop"));  // oldest, but held
    EXPECT_TRUE(clips->Contains("Se/Long"));
    EXPECT_EQ(audio->unloaded, (std::vector<std::string>{"Se/Hit", "Se/Mid"}));

    manager->StopSe(looping, 0);
    Step(0.01f);  // released now, evicted on the next step
    Step(0.01f);
    manager->Preload("Se/Other");
    Step(0.01f);
    // Names are ranked from most to least recent. Once released, Se/Loop is the oldest
    // unreferenced clip and makes room for Se/Other.
    EXPECT_EQ(clips->RankedNames(), (std::vector<std::string>{"Se/Other", "Se/Long"}));

    manager->UnloadUnused();
    EXPECT_EQ(clips->Count(), 0);
}

TEST_F(SoundFixture, OutOfRangeChannelsAreIgnored) {
    Start();
    // With the default four effect channels the valid indices are 0 to 3, so 4 tests the first
    // index past the end.
    manager->SetSePitch(9, 2);
    manager->SetSeVolume(-1, 0);
    manager->StopSe(4, 0);
    int c = manager->PlaySe("Se/Long");
    manager->SetSeVolume(c, -10);
    Step(0.01f);
    EXPECT_NEAR(audio->voices[2]->volume, SoundManager::FromDecibel(-10), 1e-6f);
    manager->SetSePitch(c, 1.5f);
    EXPECT_FLOAT_EQ(audio->voices[2]->pitch, 1.5f);
}

}  // namespace
