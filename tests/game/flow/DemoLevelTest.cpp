// Demo playback: the track rule (edges never skipped, restarts, playback speed), and a replay that
// gives the player rig the same pointer flags, frame by frame, as the run that recorded the track.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Input.h"
#include "game/enemies/Enemy.h"
#include "game/flow/DemoLevel.h"
#include "game/flow/InputRecorder.h"
#include "tests/game/GameFixture.h"

namespace game::test {
namespace {

// Covers recorded pointer tracks from three sides: the cursor that plays them, their JSON form,
// and the level component that records and replays them. The cursor tests are pure: Track writes a
// track from a string, Play steps a cursor through it, and Flags turns the result back into a
// string to compare. The fixture tests run a real level, where a probe writes the same letters
// from the input manager, so a live run and its replay can be compared as text. A track of n
// samples lasts n - 1 frames of this length, and that difference of one recurs throughout.
constexpr float kDt = 1.0f / 60.0f;

/// A track sampled every frame as the recorder writes it: `down[k]` is the pointer in frame k.
std::vector<InputData> Track(const std::string& down, glm::vec3 from = {0, 1, 5}, glm::vec3 to = {1, 1, 5}) {
    std::vector<InputData> track;
    float time = 0;
    for (size_t k = 0; k < down.size(); ++k) {
        // The first sample stays at time 0, so 31 samples span 30 frames, or half a second.
        if (k) time += kDt;
        // Runs from 0 at the first sample to 1 at the last, so three samples give 0, 0.5 and 1. A
        // single sample would divide by zero and gets 0 instead.
        float u = down.size() > 1 ? float(k) / float(down.size() - 1) : 0;
        track.push_back({time, from + u * (to - from), down[k] == '#'});
    }
    return track;
}

/// Flags per frame as text: "D" just down, "U" just up, "#" held, "." released.
std::string Flags(const std::vector<DemoFrame>& frames) {
    // The edges are tested before the held state, so a frame that is both just down and down is
    // written as D.
    std::string out;
    for (const DemoFrame& f : frames)
        out += f.justPointerDown ? 'D' : f.justPointerUp ? 'U' : f.pointerDown ? '#' : '.';
    return out;
}

// Starts a new cursor on every call, so each run begins at the start of the track. A step longer
// than kDt plays the track faster.
std::vector<DemoFrame> Play(const std::vector<InputData>& track, int frames, float step = kDt) {
    DemoCursor cursor;
    std::vector<DemoFrame> out;
    for (int i = 0; i < frames; ++i) out.push_back(cursor.Step(track, step));
    return out;
}

TEST(DemoCursorTest, ReplaysEachSampleInItsFrameWithEveryEdge) {
    struct Case {
        const char* name;
        std::string track, expected;
    } cases[] = {
        {"press, hold, release", "###....###..", "D##U...D##"},
        {"never pressed: only aims", "..........", "........"},
        {"a one-frame press", "..#.....", "..DU...."},
    };
    // In the first case the very first sample is down and already counts as a press, giving D in
    // frame 0. Samples 1 and 2 hold, and sample 3 is the release, seen as U for one frame. The
    // one-frame press shows no # at all, because its release follows directly.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<DemoFrame> frames = Play(Track(c.track), static_cast<int>(c.expected.size()));
        EXPECT_EQ(Flags(frames), c.expected);
        EXPECT_TRUE(frames[0].restarted) << "the first step starts the track (and spawns the enemies)";
    }
    std::vector<DemoFrame> frames = Play(Track(".........."), 5);
    EXPECT_GT(frames[4].pos.x, frames[0].pos.x) << "the aim moves along the track";
}

TEST(DemoCursorTest, SeveralSamplesInOneFrameStillReportPressAndRelease) {
    // At four times the speed a frame covers four samples; the scan stops at each edge.
    std::vector<DemoFrame> frames = Play(Track("....##......"), 3, 4 * kDt);
    // Only the presence of both edges is required, not their frames, which depend on where the
    // scan stops.
    std::string flags = Flags(frames);
    EXPECT_NE(flags.find('D'), std::string::npos) << flags;
    EXPECT_NE(flags.find('U'), std::string::npos) << flags;
}

TEST(DemoCursorTest, TheTrackRestartsAtItsEndAndFasterPlaybackRestartsSooner) {
    std::vector<InputData> track = Track(std::string(301, '.'));  // 5 s
    // Returns the frames in which the track started over, frame 0 included. The speed is applied
    // by lengthening the step.
    auto restarts = [&](float speed, int frames) {
        std::vector<int> at;
        std::vector<DemoFrame> played = Play(track, frames, kDt * speed);
        for (int i = 0; i < frames; ++i)
            if (played[i].restarted) at.push_back(i);
        return at;
    };
    // 301 samples span 300 frames, so 700 frames hold starts at 0, 300 and 600. At double speed a
    // pass takes about 150 frames, which gives five starts, the last near 600.
    EXPECT_EQ(restarts(1, 700), (std::vector<int>{0, 300, 600}));
    std::vector<int> fast = restarts(2, 700);
    ASSERT_EQ(fast.size(), 5u) << "every 2.5 s at double speed";
    for (size_t i = 1; i < fast.size(); ++i) EXPECT_NEAR(fast[i] - fast[i - 1], 150, 1);
}

TEST(InputDataTest, TrackFilesRoundTripExactlyAndBadSamplesAreNamed) {
    std::vector<InputData> track = Track("..##..", {0.123456f, 1, 5}, {2, 1, 5});
    std::vector<InputData> read;
    std::string error;
    ASSERT_TRUE(TrackFromJson(TrackToJson(track), read, error)) << error;
    ASSERT_EQ(read.size(), track.size());
    for (size_t i = 0; i < track.size(); ++i) {
        EXPECT_EQ(read[i].time, track[i].time) << "times exactly, or a replay drifts by a frame";
        EXPECT_EQ(read[i].pointerDown, track[i].pointerDown);
        // Positions may lose some digits in the file, unlike the times.
        EXPECT_LT(glm::distance(read[i].pos, track[i].pos), 1e-4f);
    }
    // Samples are numbered from 0. In the third row the error names sample 1, so sample 0, which
    // has only a time, was accepted: members may be left out, but unknown ones are refused.
    struct Bad {
        const char* text;
        const char* error;
    } bad[] = {
        {"{}", "expected a JSON array of samples"},
        {R"([{"time": 0, "pos": [1, 2], "pointerDown": true}])", "sample 0: pos: expected [x, y, z]"},
        {R"([{"time": 0}, {"time": "x"}])", "sample 1: time: expected a number"},
        {R"([{"down": true}])", "sample 0: unknown member 'down' (use time, pos, pointerDown)"},
    };
    for (const Bad& b : bad) {
        EXPECT_FALSE(TrackFromJson(b.text, read, error)) << b.text;
        EXPECT_EQ(error, b.error);
    }
}

struct DemoFixture : GameFixture {
    /// Per frame, the pointer flags as the player rig reads them in its update.
    struct FlagProbe : engine::Component {
        const engine::TypeInfo* Type() const override { return nullptr; }
        InputManager* input = nullptr;
        std::string seen;
        void Update() override {
            // Uses the letters and the order of Flags, so the two kinds of string read alike.
            seen += input->justPointerDown ? 'D'
                    : input->justPointerUp ? 'U'
                    : input->pointerDown   ? '#'
                                           : '.';
        }
    };
    // Keeps the input manager that is current at the time of the call and starts with empty text,
    // so a new probe is needed after the scene and its input are replaced.
    FlagProbe* Probe() {
        // Created after the level, so it updates after the level (and its demo) in each frame.
        auto* probe = scene->CreateObject("Probe")->AddComponent<FlagProbe>();
        probe->input = input;
        return probe;
    }
};

TEST_F(DemoFixture, AReplayGivesTheSameFlagsFrameByFrameAsTheRecordedRun) {
    ASSERT_NE(LoadLevel("Levels/Level01"), nullptr);
    main->level = level;
    auto* recorder = scene->CreateObject("Recorder")->AddComponent<InputRecorder>();
    FlagProbe* live = Probe();
    Frame(3);
    glm::vec2 enemy(engine::Camera::Main()->WorldToScreenPoint(
        level->enemyParent->enemies[0]->_chest->GetTransform().Position()));
    Press(enemy);
    // Holds the press for 8 frames while the finger slides 3 pixels a frame, 21 in all, so the
    // track has moving positions and not just a tap.
    for (int i = 0; i < 8; ++i) {
        MoveTo(enemy + glm::vec2(i * 3, 0));
        Frame();
    }
    Lift();
    Frame(30);
    Press({270, 300});
    Frame(5);
    Lift();
    Frame(20);
    std::vector<InputData> track = recorder->Track();
    // From the first press on, 8 + 30 + 5 + 20 = 63 frames were played.
    ASSERT_GT(track.size(), 60u);
    // The track begins at the first press, so the idle frames before it are cut off. The last
    // sample is left out because a replay of n samples starts over in frame n - 1; the replay
    // below runs for the same number of frames.
    std::string recorded = live->seen.substr(live->seen.find('D'), track.size() - 1);

    // Replay on a fresh copy of the level, with real input off as in the showcase.
    scene = std::make_unique<engine::Scene>("Replay");
    // The new scene destroys the old main and input along with the level, so all of them are made
    // again before the level is loaded.
    auto* driverObject = scene->CreateObject("Main");
    driverObject->SetActive(false);
    main = driverObject->AddComponent<Main>();
    input = scene->CreateObject("Input")->AddComponent<InputManager>();
    main->input = input;
    Main::instance = main;
    auto* o = engine::Templates::Instantiate("Levels/Level01");
    ASSERT_NE(o, nullptr);
    // The demo and its track are put on the level before Init, so both are in place when the level
    // is set up.
    auto* demo = o->AddComponent<DemoLevel>();
    demo->inputs = track;
    level = o->GetComponent<Level>();
    level->Init(*main);
    // With real input off, any flag the probe sees comes from the demo.
    input->inputEnabled = false;
    FlagProbe* replay = Probe();
    Frame(static_cast<int>(track.size()) - 1);
    EXPECT_EQ(replay->seen, recorded);
    EXPECT_TRUE(level->enemyParent->enemies[0]->isGrabbed() || level->enemyParent->enemies[0]->killed)
        << "the replayed punch reaches the enemy it was aimed at";
}

TEST_F(DemoFixture, EnemyTemplatesAreHiddenAndFreshCopiesSpawnAtEveryRestart) {
    ASSERT_NE(LoadLevel("Levels/Level01"), nullptr);
    Enemy* model = level->enemyParent->enemies[0].Get();
    auto* demo = level->Object().AddComponent<DemoLevel>();
    demo->level = level;
    demo->enemyTemplates = {model};
    demo->inputs = Track(std::string(31, '.'));  // half a second
    demo->Init();
    EXPECT_FALSE(model->Object().ActiveSelf());
    std::vector<engine::Ref<Enemy>> spawned;  // the enemy of each play
    // The track lasts 30 frames, so 70 updates restart it at 0, 30 and 60.
    for (int i = 0; i < 70; ++i) {
        demo->ManualUpdate();
        // Plays() rises at each restart, so this stores one enemy per play. They are kept as Refs,
        // which turn false when the enemy is destroyed; raw pointers could not show that.
        if (static_cast<int>(spawned.size()) < demo->Plays() && !demo->enemies.empty())
            spawned.push_back(demo->enemies[0]);
        Frame();
    }
    EXPECT_EQ(demo->Plays(), 3) << "at 0, 0.5 and 1 s";
    ASSERT_EQ(spawned.size(), 3u) << "one fresh enemy per play";
    EXPECT_FALSE(spawned[0]) << "destroyed at the restart";
    EXPECT_FALSE(spawned[1]);
    EXPECT_TRUE(spawned[2]);
    ASSERT_EQ(demo->enemies.size(), 1u);
    EXPECT_LT(glm::distance(demo->enemies[0]->GetTransform().LocalPosition(),
                            model->GetTransform().LocalPosition()),
              0.01f);
    EXPECT_TRUE(demo->enemies[0]->Object().ActiveSelf());
    // A copy of the model itself, not of a generic enemy: its own name and look, its parts its own.
    Enemy* copy = demo->enemies[0].Get();
    EXPECT_EQ(copy->Object().Name(), model->Object().Name() + "(Clone)");
    EXPECT_EQ(copy->animationName, model->animationName);
    ASSERT_TRUE(copy->_chest);
    // Climbs from o through its parents, counting o itself, and gives false once it runs out of
    // parents.
    auto inside = [](const engine::SceneObject* o, const engine::SceneObject* root) {
        for (; o; o = o->ParentObject())
            if (o == root) return true;
        return false;
    };
    EXPECT_TRUE(inside(copy->_chest.Get(), &copy->Object())) << "the copy's chest is its own";
    EXPECT_NE(copy->_chest.Get(), model->_chest.Get());
}

TEST_F(DemoFixture, InDevelopmentARecordingIsWrittenToTheDataFolderWhenItEnds) {
    namespace fs = std::filesystem;
    // The process id gives runs at the same time separate folders.
    fs::path data = fs::temp_directory_path() / ("fistful-demo-record-" + std::to_string(::getpid()));
    fs::create_directories(data);
    fs::path previousData = engine::App::DataDirectory();
    // The data folder and the development flag are shared by the whole program, so both are put
    // back once the file has been written.
    engine::App::SetDataDirectory(data);
    engine::App::SetDevelopment(true);
    ASSERT_NE(LoadLevel("Levels/Level01"), nullptr);
    main->level = level;
    auto* demo = level->Object().AddComponent<DemoLevel>();
    demo->level = level;
    demo->record = true;
    demo->Init();
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            // The demo is updated by hand ahead of each frame, so its sample is taken before the
            // rest of the game moves on.
            demo->ManualUpdate();
            Frame();
        }
    };
    step(3);  // waiting for the first press
    engine::Input::FeedMouseButton(0, true);
    Press({270, 500});
    step(10);
    engine::Input::FeedMouseButton(0, false);
    Lift();
    step(5);
    EXPECT_EQ(demo->RecordingFile().filename(), "DemoTrack-Level01.json");
    demo->record = false;  // recording ends: the track is written
    // Clearing the flag writes nothing by itself; the demo notices the change in its next update
    // and saves the track then.
    demo->ManualUpdate();
    engine::App::SetDevelopment(false);
    engine::App::SetDataDirectory(previousData);
    std::ifstream in(data / "DemoTrack-Level01.json");
    std::stringstream text;
    text << in.rdbuf();
    std::vector<InputData> track;
    std::string error;
    ASSERT_TRUE(TrackFromJson(text.str(), track, error)) << error;
    // 10 held frames and 5 released ones. The 3 frames of waiting and the final update add no
    // sample.
    EXPECT_EQ(track.size(), 15u) << "one sample a frame from the press on";
    EXPECT_TRUE(track.front().pointerDown);
    EXPECT_FALSE(track.back().pointerDown);
    fs::remove_all(data);
}

TEST_F(DemoFixture, OutsideDevelopmentATrackSavedForRecordingPlays) {
    ASSERT_NE(LoadLevel("Levels/Level01"), nullptr);
    auto* demo = level->Object().AddComponent<DemoLevel>();
    demo->inputs = Track("..###.....");
    demo->record = true;
    demo->Init();
    // Init drops the recording request here, which leaves the demo free to play its track.
    EXPECT_FALSE(demo->record);
    // The three updates play samples 0, 1 and 2, and sample 2 is the first one down. The loop ends
    // on an update with no frame after it, so the one-frame edge is still there to read.
    for (int i = 0; i < 3; ++i) {
        if (i) Frame();
        demo->ManualUpdate();
    }
    EXPECT_TRUE(input->justPointerDown);
}

}  // namespace
}  // namespace game::test
