/*
 * Checks audio from raw bytes up to playing sources: decoding WAV and Ogg data, the exact messages
 * for refused input, playback position and loading through Resources. Inputs are built in memory
 * by Wav and Tone or read from the test data, and the Ogg tests patch copies of a good file.
 * Playback is timed in two ways: AudioSource runs against the real clock with sleeps, while a
 * Voice without a device moves with simulated frames. The asset tests set the Resources root and
 * register the audio types before they load anything.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/Voice.h"
#include "engine/core/Log.h"
#include "tests/engine/core/SceneFixture.h"

namespace engine {
namespace {

using test::SceneFixture;
namespace fs = std::filesystem;

// A WAV file of `frames` frames of `bits`-bit samples (arbitrary data) in the given format code.
std::vector<uint8_t> Wav(int channels, int rate, int bits, int format, int frames) {
    // Bytes per frame, over all channels: stereo at 16 bits gives 4. The 12-bit case rounds down
    // to 1, which still makes a file whose header can be read and refused.
    int align = channels * bits / 8;
    uint32_t dataSize = static_cast<uint32_t>(frames * align);
    std::vector<uint8_t> b;
    // WAV numbers are little-endian, so the low byte goes first whatever the host's byte order.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte tag and length: 4 bytes for "WAVE", 24 for the fmt
    // chunk and 8 for the data chunk's header make 36, plus the samples.
    u32(36 + dataSize);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(static_cast<uint16_t>(format));
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * align));
    u16(static_cast<uint16_t>(align));
    u16(static_cast<uint16_t>(bits));
    tag("data");
    u32(dataSize);
    for (uint32_t i = 0; i < dataSize; ++i) b.push_back(static_cast<uint8_t>(i * 7));
    return b;
}

// A constant, non-zero signal of the given length, with one sample per frame: 0.5 s at 22050 Hz is
// 11025 samples. The tests only look at its timing, so the waveform doesn't matter.
std::shared_ptr<AudioClip> Tone(float seconds, const std::string& name = "tone") {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->frequency = 22050;
    clip->samples.assign(static_cast<size_t>(seconds * clip->frequency), 1000);
    return clip;
}

// A file that can't be opened gives an empty vector rather than an error here, so a missing test
// file shows up later, in the caller's checks.
std::vector<uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(AudioClip, DecodesWavEncodings) {
    struct Case {
        int channels, rate, bits, format;
    };
    const Case cases[] = {
        {1, 22050, 8, 1}, {2, 44100, 16, 1}, {1, 48000, 24, 1}, {2, 8000, 32, 1}, {1, 44100, 32, 3}};
    for (const auto& c : cases) {
        std::string error;
        // A quarter of the rate as frame count makes each case last about 0.25 s, so one expected
        // length fits them all. At 22050 Hz the division gives 5512 frames, or 0.24998 s, well
        // within the tolerance.
        auto clip = DecodeAudioClip(Wav(c.channels, c.rate, c.bits, c.format, c.rate / 4), "w", error);
        ASSERT_TRUE(clip) << c.bits << " bits: " << error;
        EXPECT_EQ(clip->channels, c.channels);
        EXPECT_EQ(clip->frequency, c.rate);
        EXPECT_NEAR(clip->Length(), 0.25f, 1e-3f) << c.bits << " bits";
    }
}

TEST(AudioClip, RefusesWhatItCannotPlay) {
    auto truncated = Wav(1, 22050, 16, 1, 1000);
    // 1000 mono 16-bit frames take 2000 bytes; dropping 1000 of them leaves 500 whole samples,
    // although the header still announces 2000 bytes.
    truncated.resize(truncated.size() - 1000);  // the data chunk claims more than is there
    std::string error;
    auto partial = DecodeAudioClip(truncated, "cut", error);
    ASSERT_TRUE(partial) << "a cut-off file keeps the frames it has: " << error;
    EXPECT_EQ(partial->samples.size(), 500u);

    struct Case {
        std::vector<uint8_t> bytes;
        const char* error;
    };
    auto noData = Wav(1, 22050, 16, 1, 0);
    // With no frames the file is 44 bytes long. Cutting it to 36 removes just the 8-byte data
    // chunk header and leaves a complete fmt chunk.
    noData.resize(36);
    const Case cases[] = {
        {{'h', 'e', 'l', 'l', 'o'}, "neither a WAV nor an Ogg Vorbis file"},
        {Wav(6, 44100, 16, 1, 10), "6 channels; only mono and stereo are played"},
        {Wav(1, 44100, 12, 1, 10),
         "unsupported WAV encoding (format 1, 12 bits); use PCM 8/16/24/32-bit or 32-bit float"},
        {Wav(1, 44100, 16, 2, 10),
         "unsupported WAV encoding (format 2, 16 bits); use PCM 8/16/24/32-bit or 32-bit float"},
        {noData, "no \"data\" chunk"},
        {{'O', 'g', 'g', 'S', 0, 1, 2, 3, 4, 5, 6, 7}, "not a readable Ogg Vorbis stream"},
    };
    for (const auto& c : cases) {
        std::string e;
        EXPECT_FALSE(DecodeAudioClip(c.bytes, "bad", e));
        // The full text is compared, so rewording a decoder message means changing it here too.
        EXPECT_EQ(e, c.error);
    }
}

TEST(AudioClip, DecodesOggVorbis) {
    std::string error;
    auto clip = DecodeAudioClip(ReadBytes(fs::path(FISTFUL_TEST_DATA) / "data" / "tone.ogg"), "tone", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->frequency, 22050);
    EXPECT_NEAR(clip->Length(), 0.5f, 0.01f);
}

TEST(AudioClip, ADamagedOggStreamIsRefusedWithoutLeaking) {
    // A fuzzer's find: the decoder's set-up failed half-way and leaked what it had allocated (the
    // sanitizer build's leak check fails this test if it comes back).
    std::string error;
    EXPECT_FALSE(
        DecodeAudioClip(ReadBytes(fs::path(FISTFUL_TEST_DATA) / "data" / "damaged_setup.ogg"), "x", error));
    EXPECT_EQ(error, "not a readable Ogg Vorbis stream");
}

TEST(AudioClip, RefusesOggCommentHeadersWhoseLengthsRunPastTheirEnd) {
    // The decoder trusts these lengths: a comment count of 2^29 + 1 made it write outside its memory.
    const std::vector<uint8_t> tone = ReadBytes(fs::path(FISTFUL_TEST_DATA) / "data" / "tone.ogg");
    // The search starts at 4 to step over the first page's own "OggS" mark, so it stops at the
    // second page.
    size_t second = 4;
    while (second + 4 <= tone.size() && std::memcmp(tone.data() + second, "OggS", 4) != 0) ++second;
    ASSERT_LT(second + 27, tone.size()) << "tone.ogg has a second page";
    // An Ogg page header has 27 fixed bytes, the last of which counts the segment table entries
    // that follow. The packet data starts after that table: with 10 entries, 37 bytes into the
    // page.
    size_t packet = second + 27 + tone[second + 26];
    ASSERT_EQ(tone[packet], 3) << "the second page starts with the comment header";
    // The packet type byte and the six letters of "vorbis" come before the vendor length. The
    // vendor text follows that length, and the comment count follows the text.
    size_t vendorAt = packet + 7;
    uint32_t vendor =
        tone[vendorAt] | tone[vendorAt + 1] << 8 | tone[vendorAt + 2] << 16 | tone[vendorAt + 3] << 24;
    size_t countAt = vendorAt + 4 + vendor;
    // Works on a fresh copy, so each case has a single wrong length in an otherwise intact file.
    // The page checksum isn't recomputed.
    auto patched = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> bytes = tone;
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
        return bytes;
    };
    std::vector<uint8_t> cut = patched(countAt, 0x20000001u);
    cut.resize(countAt + 8);  // the file ends inside the header, which claims more than the file holds
    // Covers a huge count, a vendor length at the 32-bit maximum, a modest count that the header
    // still can't hold, and a file that stops 4 bytes after the count.
    for (const auto& bytes :
         {patched(countAt, 0x20000001u), patched(vendorAt, 0xFFFFFFFFu), patched(countAt, 1000), cut}) {
        std::string error;
        EXPECT_FALSE(DecodeAudioClip(bytes, "damaged", error));
        EXPECT_EQ(error, "the Ogg Vorbis comment header is damaged (a length runs past its end)");
    }
}

TEST(AudioClip, RefusesOggRatesOutsideWhatIsPlayed) {
    // The rate is unsigned in the stream: 3409075746 Hz once came back as a negative clip frequency.
    const std::vector<uint8_t> tone = ReadBytes(fs::path(FISTFUL_TEST_DATA) / "data" / "tone.ogg");
    // The 12 bytes are 1 for the type, 6 for the name, 4 for the version and 1 for the channel
    // count. The check below reads that channel byte to confirm the offset before anything is
    // patched.
    size_t rateAt = 27 + tone[26] + 12;  // first packet: type, "vorbis", version, channels
    ASSERT_EQ(tone[rateAt - 1], 1) << "tone.ogg is mono";
    // The first two values lie just outside either end of the accepted range. The third is above
    // the largest 32-bit signed value, so the message must print it unsigned to match.
    for (uint32_t rate : {999u, 384001u, 3409075746u}) {
        std::vector<uint8_t> bytes = tone;
        for (int i = 0; i < 4; ++i) bytes[rateAt + i] = static_cast<uint8_t>(rate >> (8 * i));
        std::string error;
        EXPECT_FALSE(DecodeAudioClip(bytes, "rate", error)) << rate;
        EXPECT_EQ(error, "a sample rate of " + std::to_string(rate) + " Hz; 1000..384000 are played");
    }
}

TEST(AudioSource, PlayPositionAdvancesAndOneShotsOverlap) {
    SceneFixture f;
    // The test environment has no sound card: OpenAL Soft's null output plays in real time.
    ASSERT_TRUE(AudioDevice::Get().UsesOpenAL())
        << "expected the null output, got " << AudioDevice::Get().DeviceName();
    auto* source = f.scene->CreateObject("Speaker")->AddComponent<AudioSource>();
    source->clip = Tone(1.0f, "music");
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // The bounds below are far wider than the 150 ms slept, because a busy machine may wake the
    // thread late.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    float t = source->GetTime();
    EXPECT_GT(t, 0.05f);
    EXPECT_LT(t, 0.9f);
    source->PlayOneShot(Tone(0.2f, "hit"));
    EXPECT_EQ(source->PlayingOneShots(), 1);
    source->PlayOneShot(Tone(0.2f, "hit2"));
    EXPECT_EQ(source->PlayingOneShots(), 2) << "one-shots overlap each other too";
    EXPECT_GE(source->GetTime(), t) << "the main clip goes on under the one-shots";
    // By now both 0.2 s one-shots have run out, while the 1 s main clip is only about half-way and
    // must still be playing.
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    f.Frame();
    EXPECT_EQ(source->PlayingOneShots(), 0);
    EXPECT_TRUE(source->IsPlaying());

    source->Pause();
    float paused = source->GetTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_NEAR(source->GetTime(), paused, 1e-3f);
    EXPECT_FALSE(source->IsPlaying());
    source->UnPause();
    // Leaves 0.1 s of the 1 s clip, so the 250 ms sleep carries it past its end.
    source->SetTime(0.9f);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_FALSE(source->IsPlaying()) << "a non-looping clip ends";

    source->loop = true;
    // At double speed the 1 s clip lasts 0.5 s, so after 600 ms only looping can keep it playing.
    source->pitch = 2;
    source->Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_TRUE(source->IsPlaying()) << "looping: still going after its length at double speed";
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST(AudioSource, SilentClockAdvancesWithTheFrames) {
    SceneFixture f;
    // Without a device the position follows simulated time, so no sleeps are needed. At pitch 0.5,
    // half a second of frames moves the clip by 0.25 s.
    Voice voice(/*useDevice=*/false);
    voice.SetPitch(0.5f);
    voice.Play(Tone(0.5f));
    f.Simulate(0.5f);
    EXPECT_NEAR(voice.Time(), 0.25f, 0.02f);
    EXPECT_TRUE(voice.Playing());
    voice.Pause();
    f.Simulate(0.5f);
    EXPECT_NEAR(voice.Time(), 0.25f, 0.02f);
    voice.Resume();
    // 0.6 s at half speed is 0.3 s of clip, more than the 0.25 s left. The voice stops, and its
    // position stays exactly at the clip's length instead of running past it.
    f.Simulate(0.6f);
    EXPECT_FALSE(voice.Playing());
    EXPECT_FLOAT_EQ(voice.Time(), 0.5f);
    voice.SetLoop(true);
    voice.Play(Tone(0.5f));
    // The pitch is changed after Play and must affect the running clip: 0.75 s at normal speed
    // goes once round the 0.5 s clip and ends at 0.25 s.
    voice.SetPitch(1);
    f.Simulate(0.75f);
    EXPECT_TRUE(voice.Playing());
    EXPECT_NEAR(voice.Time(), 0.25f, 0.02f);
}

TEST(AudioAssets, LoadsSyncAndAsyncReportsFailuresAndUnloads) {
    // The process id keeps test processes running at the same time out of each other's directory.
    fs::path root = fs::temp_directory_path() / ("fistful_audio_" + std::to_string(::getpid()));
    fs::create_directories(root / "Sounds");
    auto wav = Wav(1, 22050, 16, 1, 2205);
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // anything loads them.
    std::ofstream(root / "Sounds" / "Beep.wav", std::ios::binary)
        .write(reinterpret_cast<char*>(wav.data()), wav.size());
    fs::copy_file(fs::path(FISTFUL_TEST_DATA) / "data" / "tone.ogg", root / "Sounds" / "Tone.ogg");
    std::ofstream(root / "Sounds" / "Bad.wav") << "not a sound";
    Resources::SetRoot(root);
    RegisterAudioTypes();
    LogCapture log;

    auto beep = Resources::Load<AudioClip>("Sounds/Beep");
    ASSERT_TRUE(beep);
    EXPECT_EQ(beep->name, "Beep");
    EXPECT_NEAR(beep->Length(), 0.1f, 1e-4f);

    std::shared_ptr<const AudioClip> tone;
    bool done = false;
    Resources::LoadAsync<AudioClip>("Sounds/Tone", [&](std::shared_ptr<const AudioClip> c) {
        tone = std::move(c);
        done = true;
    });
    // Limits the wait to 500 turns of about 2 ms, so a load that never finishes fails the
    // assertion below instead of hanging the test.
    for (int i = 0; i < 500 && !done; ++i) {
        Resources::PollAsync();
        if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(done);
    ASSERT_TRUE(tone);
    EXPECT_NEAR(tone->Length(), 0.5f, 0.01f);

    // A failed load returns null and logs the decoder's message behind the asset type and path.
    EXPECT_FALSE(Resources::Load<AudioClip>("Sounds/Bad"));
    EXPECT_TRUE(log.Has(LogType::Error, "AudioClip 'Sounds/Bad': neither a WAV nor an Ogg Vorbis file"));

    // Templates give sources their clip and settings.
    RegisterAssetTypes();
    {
        // The inner scope ends the scene and its source before the unload check, so they no longer
        // hold the clip.
        SceneFixture f;
        Template t{"Templates/Speaker",
                   nlohmann::json::parse(R"({"name": "Speaker", "components": [{"type": "AudioSource",
            "clip": {"asset": "Sounds/Beep"}, "volume": 0.5, "pitch": 1.1, "loop": true, "playOnAwake": true}]})")};
        SceneObject* speaker = Templates::Instantiate(t);
        ASSERT_TRUE(speaker);
        auto* source = speaker->GetComponent<AudioSource>();
        ASSERT_TRUE(source);
        // Compares pointers: the template must get the clip already loaded, not a second copy.
        EXPECT_EQ(source->clip, beep);
        EXPECT_FLOAT_EQ(source->volume, 0.5f);
        EXPECT_TRUE(source->loop);
        EXPECT_TRUE(source->IsPlaying()) << "played on awake";
        f.scene->DestroyImmediate(speaker);
    }

    size_t cached = Resources::CachedCount();
    // The test's own references have to go first, since a clip still held here counts as used.
    beep.reset();
    tone.reset();
    Resources::UnloadUnused();
    EXPECT_LT(Resources::CachedCount(), cached);
    fs::remove_all(root);
}

TEST(AudioAssets, TheGamesSoundsAllDecode) {
    Resources::SetRoot(FISTFUL_SOURCE_ASSETS);
    RegisterAudioTypes();
    LogCapture log;
    auto paths = Resources::List<AudioClip>("Sounds");
    for (const auto& path : paths) {
        auto clip = Resources::Load<AudioClip>(path);
        ASSERT_TRUE(clip) << path;
        EXPECT_GT(clip->Length(), 0) << path;
    }
    // Also catches errors that were logged although a clip came back.
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

}  // namespace
}  // namespace engine
