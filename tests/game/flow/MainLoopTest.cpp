// The driver's level loop in the real main scene, stepped frame by frame over time-limit levels:
// failures do not advance, completion wins over death, the celebration variants, numbering and HUD.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/assets/Preferences.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/core/AbTests.h"
#include "game/core/EffectManager.h"
#include "game/enemies/EnemyParent.h"
#include "game/flow/KillCount.h"
#include "game/flow/Level.h"
#include "game/flow/Main.h"
#include "game/flow/MainUi.h"
#include "game/player/InputManager.h"
#include "game/player/Player.h"
#include "kit/LevelComplete.h"
#include "kit/LocalAdMediation.h"
#include "tests/game/MainSceneFixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Steps the driver through whole level cycles and checks what each one left in the results list,
// the saved user data, the log and the HUD. A test first writes the tables, assets or stored
// progress it needs, because StartGame builds the scene from them, and then runs frames until
// enough cycles have ended. Levels end through calls on the driver, through their own time limit
// or through a touch. The results list grows during a test, so RunCycles takes the total number of
// cycles, not how many more to run.
class MainLoopTest : public test::MainSceneFixture {
  protected:
    void SetUp() override {
        // The level number modulo the three lines picks the entry, so levels 0, 3 and 6 all play
        // Timed01.
        SetUpMainScene("fistful-loop", "Timed/Timed01\nTimed/Timed02\nTimed/Timed03\n", kit::AdsMode::Never);
    }
    void TearDown() override { TearDownMainScene(); }
    // Builds the main scene; the driver starts on the first frame.
    void StartGame() { LoadMainScene(); }
    // Steps frames until `count` cycles have ended (at most `maxFrames`).
    void RunCycles(size_t count, int maxFrames = 2000) {
        // The count is a total: RunCycles(2) after RunCycles(1) waits for one more cycle. A failed
        // ASSERT below leaves this helper alone, and the calling test goes on.
        for (int i = 0; i < maxFrames && results.size() < count; ++i) Frame();
        ASSERT_EQ(results.size(), count);
    }
    // Gives a readable placeholder when no level is loaded, so a failed comparison prints a name
    // instead of crashing.
    std::string LevelName() const { return main->level ? main->level->Object().Name() : "<none>"; }
    bool BannerShown() const {
        // The banner counts as shown when its image is enabled; a missing banner or image counts
        // as hidden.
        kit::LevelComplete* banner = main->mainUi->LevelComplete();
        return banner && banner->image && banner->image->Enabled();
    }
    bool CompleteParticleActive() {
        // An effect without a pool counts as not playing, and null entries of the pool are passed
        // over.
        auto* pool = main->effect->GetPool("CompleteParticle");
        if (!pool) return false;
        for (auto& instance : *pool)
            if (instance && instance->ActiveSelf()) return true;
        return false;
    }
};

TEST_F(MainLoopTest, DeadLevelIsPlayedAgainAndCompletedAdvancesByOne) {
    StartGame();
    EXPECT_EQ(LevelName(), "Timed01(Clone)");
    EXPECT_FALSE(main->mainUi->levelText->Object().ActiveSelf()) << "level 0 shows no header";
    Frame();
    // LevelReset ends the running level as a failure, so the stored number stays at 0 and the same
    // table line comes up again.
    main->LevelReset();
    RunCycles(1);
    EXPECT_EQ(results[0].outcome, CycleOutcome::Failed);
    EXPECT_EQ(results[0].level, 0);
    EXPECT_EQ(Main::user.level, 0);
    Frame();
    EXPECT_EQ(LevelName(), "Timed01(Clone)") << "the same level number is played again";

    // Completion moves the number from 0 to 1, which selects the second table line and makes the
    // header visible.
    main->LevelComplete();
    RunCycles(2);
    EXPECT_EQ(results[1].outcome, CycleOutcome::Completed);
    EXPECT_EQ(Main::user.level, 1);
    Frame();
    EXPECT_EQ(LevelName(), "Timed02(Clone)");
    EXPECT_TRUE(main->mainUi->levelText->Object().ActiveSelf());
    EXPECT_EQ(main->mainUi->levelText->GetText(), "Level 1");
}

TEST_F(MainLoopTest, CompletedAndDeadInOneFrameCountsAsCompleted) {
    StartGame();
    Frame();
    // The death is flagged first and no frame runs between the two calls, so the driver finds both
    // flags in the same step.
    main->LevelReset();
    main->LevelComplete();
    RunCycles(1);
    EXPECT_EQ(results[0].outcome, CycleOutcome::Completed);
    EXPECT_EQ(Main::user.level, 1);
}

TEST_F(MainLoopTest, TimeLimitLevelsEndOnTheirOwnAndTheTableRepeats) {
    UserData stored;
    stored.level = 7;
    stored.handName = "HandPunch";
    stored.handNames = {"HandPunch"};
    // Saved before the scene is built, because start-up loads the progress from the file.
    stored.Save();
    StartGame();
    EXPECT_EQ(LevelName(), "Timed02(Clone)") << "7 mod 3 is line 1";
    EXPECT_EQ(main->mainUi->levelText->GetText(), "Level 7");
    // No test call ends these levels; their timers do, within a cap of 1200 frames.
    RunCycles(2, 60 * 20);
    EXPECT_EQ(results[0].level, 7);
    EXPECT_EQ(results[1].level, 8);
    EXPECT_EQ(results[0].outcome, CycleOutcome::Completed);
    EXPECT_NEAR(results[0].seconds, 3, 0.1) << "Timed02 lasts 3 s";
    EXPECT_EQ(Main::user.level, 9);
}

// A skipped level says why: a level whose file is there but does not build is not reported missing.
TEST_F(MainLoopTest, ASkippedLevelSaysWhyItIsSkipped) {
    // The three files fail at different stages: this one parses but names an unknown component,
    // the next one builds but has no Level on its root, and the third is cut off in the middle of
    // the JSON.
    std::ofstream(base / "assets" / "Levels" / "Broken.json")
        << R"({"name": "Broken", "components": [{"type": "NoSuchScript"}]})";
    std::ofstream(base / "assets" / "Levels" / "NotALevel.json") << R"({"name": "NotALevel"})";
    std::ofstream(base / "assets" / "Levels" / "Garbled.json") << R"({"name": "Garbled", )";
    // Four unusable lines, each with its own reason, stand before one that plays, so a single
    // start has to skip four times in a row.
    for (const char* table : {"TableA", "TableB"})
        std::ofstream(base / "assets" / "LevelTables" / (std::string(table) + ".txt"))
            << "Broken\nGarbled\nNotALevel\nNoSuchLevel\nTimed/Timed02\n";
    engine::LogCapture log;
    StartGame();
    // The skipping is done by the time StartGame returns, and no cycle is spent on it.
    EXPECT_EQ(LevelName(), "Timed02(Clone)");
    EXPECT_TRUE(log.HasContaining(engine::LogType::Error,
                                  "Main: the level 'Levels/Broken' could not be built (Levels/Broken: node "
                                  "'Broken': unknown component type 'NoSuchScript'"));
    EXPECT_TRUE(log.Has(engine::LogType::Error,
                        "Main: the level 'Levels/Garbled' could not be read (see the error above); it is "
                        "skipped"));
    EXPECT_TRUE(log.HasContaining(engine::LogType::Error, "unknown component type 'NoSuchScript'"));
    EXPECT_TRUE(
        log.Has(engine::LogType::Error,
                "Main: the level 'Levels/NotALevel' has no Level component on its root; it is skipped"));
    EXPECT_TRUE(
        log.HasContaining(engine::LogType::Error, "Main: the level 'Levels/NoSuchLevel' of LevelTables/"));
    EXPECT_TRUE(log.HasContaining(engine::LogType::Error,
                                  " does not exist (no Levels/NoSuchLevel.json under the resource root); "
                                  "it is skipped"));
    // The wording with the table's name belongs to files that do not exist; Broken.json exists and
    // must not be reported that way.
    EXPECT_FALSE(log.HasContaining(engine::LogType::Error, "Levels/Broken' of LevelTables/"));
}

TEST_F(MainLoopTest, EmptyMiddleLineIsSkippedWithAnErrorAndTheCounterMovesOn) {
    // The Windows line endings are part of the test: the middle line holds a lone carriage return
    // and still has to count as empty, and the names must work without theirs.
    for (const char* table : {"TableA", "TableB"})
        std::ofstream(base / "assets" / "LevelTables" / (std::string(table) + ".txt"))
            << "Timed/Timed01\r\n\r\nTimed/Timed02\r\n";
    UserData stored;
    // Starts on the empty line. Skipping it moves the number from 1 to 2, and 2 mod 3 is the
    // Timed02 line.
    stored.level = 1;
    stored.Save();
    engine::LogCapture log;
    StartGame();
    EXPECT_TRUE(log.Has(
        engine::LogType::Error,
        "Main: an empty line of LevelTables/" + AbTests::LevelTableName + " names no level; it is skipped"));
    EXPECT_EQ(LevelName(), "Timed02(Clone)");
    EXPECT_EQ(Main::user.level, 2) << "the skipped number counts, and is saved with the next save";
    main->LevelComplete();
    RunCycles(1);
    EXPECT_EQ(results[0].level, 2);
    // The skip gave 2 and the completion adds one more.
    EXPECT_EQ(Main::user.level, 3);
}

TEST_F(MainLoopTest, WrongTypedFieldsInAssetsGiveStandInsAndTheLevelStillPlays) {
    // Each of these threw out of its loader: the game aborted at start-up or froze on an empty scene.
    struct Broken {
        // A file of the copied assets to overwrite, the faulty content, and the beginning of the
        // error it must cause.
        const char* file;
        const char* text;
        const char* error;
    } broken[] = {
        {"Materials/Crosshair.mat.json", R"({"shader": 3})",
         "Material 'Materials/Crosshair' (Crosshair.mat.json): \"shader\" must be a shader name"},
        {"Animations/HandReady.anim.json",
         R"({"curves": [{"property": ["rotation"], "keys": [[0, [0, 0, 0]]]}]})",
         "AnimationClip 'Animations/HandReady' (HandReady.anim.json): curves[0]: \"property\""},
        {"Animations/HandController.controller.json",
         R"({"clips": {"Ready": "Animations/HandReady"}, "layers": [{"name": 3, "states": [{"name": "A"}]}]})",
         "AnimatorController 'Animations/HandController' (HandController.controller.json): layers[0]: "
         "\"name\""},
    };
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the scene loads.
    for (const Broken& b : broken) std::ofstream(base / "assets" / b.file) << b.text;
    engine::LogCapture log;
    StartGame();
    EXPECT_EQ(LevelName(), "Timed01(Clone)") << "no level is skipped for a broken material or animation";
    for (const Broken& b : broken) {
        EXPECT_TRUE(log.HasContaining(engine::LogType::Error, b.error)) << b.file;
        // Counts log entries rather than just finding one, so an asset that is reported again at a
        // second use fails the test.
        auto mentions = std::count_if(
            log.Entries().begin(), log.Entries().end(),
            [&](const engine::LogEntry& e) { return e.message.find(b.error) != std::string::npos; });
        EXPECT_EQ(mentions, 1) << "one error per broken file: " << b.file;
    }
    main->LevelComplete();
    RunCycles(1);
    EXPECT_EQ(results[0].outcome, CycleOutcome::Completed);
    Frame();
    EXPECT_EQ(LevelName(), "Timed02(Clone)");
}

TEST_F(MainLoopTest, UnsafeTableEntriesAreLoggedAsRefusedWithControlBytesEscaped) {
    for (const char* table : {"TableA", "TableB"})
        std::ofstream(base / "assets" / "LevelTables" / (std::string(table) + ".txt"))
            << "Timed/Timed01\n../Timed/Timed01\nTimed/\x1b[2JTimed01\nTimed/Timed02\n";
    UserData stored;
    // Starts on the first refused entry. Two refusals move the number from 1 to 3, which is the
    // Timed02 line.
    stored.level = 1;
    stored.Save();
    engine::LogCapture log;
    StartGame();
    EXPECT_TRUE(
        log.HasContaining(engine::LogType::Error,
                          "the level table entry 'Levels/../Timed/Timed01' is refused (it has a '..' part)"));
    // The doubled backslash stands for the four visible characters \x1b in the log, not for the
    // byte itself.
    EXPECT_TRUE(log.HasContaining(engine::LogType::Error,
                                  "the level table entry 'Levels/Timed/\\x1b[2JTimed01' is refused"));
    // A refused entry is turned down for its name, so it must not also be reported as a missing
    // file.
    EXPECT_FALSE(log.HasContaining(engine::LogType::Error, "does not exist"));
    // Looks through the whole log, since another message could repeat the entry unescaped.
    for (const auto& entry : log.Entries())
        EXPECT_EQ(entry.message.find('\x1b'), std::string::npos) << "a raw control byte reached the log";
    EXPECT_EQ(LevelName(), "Timed02(Clone)");
    EXPECT_EQ(Main::user.level, 3);
}

TEST_F(MainLoopTest, KillsCountedDuringTheCelebrationBelongToTheClearedLevel) {
    // A kill is counted three physics steps after its hit, so a quick clear's last kill can land after
    // the level routine has ended.
    StartGame();
    Frame();
    main->level->IncrementKillCount();
    main->LevelComplete();
    // Five frames carry the driver past the end of the level routine and into the celebration.
    Frame(5);
    // Fatal, because if the cycle had already ended, the next kill would no longer test the
    // celebration.
    ASSERT_TRUE(results.empty()) << "the celebration is still running";
    main->level->IncrementKillCount();
    RunCycles(1);
    EXPECT_EQ(results[0].outcome, CycleOutcome::Completed);
    // One kill before completion and one during the celebration; both the cycle's count and the
    // lifetime total include them.
    EXPECT_EQ(results[0].kills, 2);
    EXPECT_EQ(Main::user.killCount, 2);
}

TEST_F(MainLoopTest, CelebrationVariantsShowBannerAndParticleOrNot) {
    struct Case {
        int version;
        bool banner, particle;
    };
    // Versions 0 and 2 show both the banner and the particle, versions 1 and 3 show neither.
    for (Case c : {Case{0, true, true}, Case{1, false, false}, Case{2, true, true}, Case{3, false, false}}) {
        SCOPED_TRACE("LevelCompleteVersion " + std::to_string(c.version));
        // The loop below runs while the list is empty, so the result of the previous variant has
        // to go first.
        results.clear();
        Main::user = UserData{};
        StartGame();
        AbTests::LevelCompleteVersion = c.version;
        Frame();
        EXPECT_FALSE(BannerShown());
        main->LevelComplete();
        bool banner = false, particle = false;
        // Both flags are gathered over the frames, since either sign may be visible for just a
        // part of the celebration. The loop stops when the cycle ends or after 120 frames.
        for (int i = 0; i < 120 && results.empty(); ++i) {
            Frame();
            banner |= BannerShown();
            particle |= CompleteParticleActive();
        }
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(banner, c.banner);
        EXPECT_EQ(particle, c.particle);
        Frame();
        EXPECT_FALSE(BannerShown()) << "the next cycle hides the banner";
        // Destroys the scene so that the next variant starts with a new driver, HUD and effect
        // pool.
        scene.reset();
    }
}

TEST_F(MainLoopTest, KillHeadersShowTheLifetimeTotalAndSaturate) {
    AbTests::UI_KillCount = UI_KillCountType::SlotHeader;
    Main::user.killCount = 40;
    UserData stored = Main::user;
    // The total is saved as well, because start-up replaces the user data with the stored
    // progress.
    stored.Save();
    StartGame();
    KillCount& kills = *main->mainUi->killCountUi;
    // Collects the strings of a header in order: one digit per text in the slot style, the whole
    // number in a single text in the coin style.
    auto texts = [](const KillCountUiInfo* info) {
        std::vector<std::string> out;
        for (auto& t : info->Texts) out.push_back(t->GetText());
        return out;
    };
    EXPECT_EQ(kills.CurrentKillCountType, UI_KillCountType::SlotHeader);
    EXPECT_TRUE(kills.slotHeader()->RootObj->ActiveSelf());
    EXPECT_FALSE(kills.coinHeader()->RootObj->ActiveSelf());
    main->level->IncrementKillCount();
    main->level->IncrementKillCount();
    // 40 + 2 kills give 42, padded with zeros to the four slots.
    EXPECT_EQ(texts(kills.slotHeader()), (std::vector<std::string>{"0", "0", "4", "2"}));
    // The next kill makes 12345, which does not fit into four slots, so each of them shows 9.
    Main::user.killCount = 12344;
    main->level->IncrementKillCount();
    EXPECT_EQ(texts(kills.slotHeader()), (std::vector<std::string>{"9", "9", "9", "9"}));
    EXPECT_EQ(Main::user.killCount, 12345) << "the stored total does not saturate";

    // The coin style writes the number into both the coin and the nagura header.
    AbTests::UI_KillCount = UI_KillCountType::CoinHeader;
    // The style goes back to None before Init, so the headers are set up again for the coin style.
    kills.CurrentKillCountType = UI_KillCountType::None;
    kills.Init();
    // The kill makes 123456, more than the five digits this style shows, so it stops at 99999.
    Main::user.killCount = 123455;
    main->level->IncrementKillCount();
    EXPECT_TRUE(kills.coinHeader()->RootObj->ActiveSelf());
    EXPECT_FALSE(kills.slotHeader()->RootObj->ActiveSelf());
    EXPECT_EQ(texts(kills.coinHeader()), std::vector<std::string>{"99999"});
    EXPECT_EQ(texts(kills.naguraHeader()), std::vector<std::string>{"99999"});
    // The kill makes exactly 99999, the highest number shown, here reached by counting and not by
    // the limit.
    Main::user.killCount = 99998;
    main->level->IncrementKillCount();
    EXPECT_EQ(texts(kills.coinHeader()), std::vector<std::string>{"99999"});
    // The slots showed 9s before the switch of style, so empty texts mean they were cleared and
    // not written again by the later kills.
    EXPECT_EQ(texts(kills.slotHeader()), (std::vector<std::string>{"", "", "", ""}))
        << "hidden headers stay empty";
}

TEST_F(MainLoopTest, PendingRewardOfferMakesTheNextCycleAShowcaseThatAdvancesNothing) {
    StartGame();
    Frame();
    // The offer is in place before the level completes, so the driver finds it when it chooses the
    // next cycle.
    Main::game.rewardData = RewardHandData{{"HandPunch", -1}, false, true};
    main->LevelComplete();
    RunCycles(2);
    EXPECT_EQ(results[0].outcome, CycleOutcome::Completed);
    EXPECT_EQ(results[1].outcome, CycleOutcome::Showcase);
    // The showcase carries number 1, the level that is due next, and leaves it unchanged for the
    // regular level that follows.
    EXPECT_EQ(results[1].level, 1);
    EXPECT_FALSE(Main::game.rewardData) << "the window clears the offer when it closes";
    EXPECT_EQ(Main::user.level, 1);
    Frame();
    EXPECT_EQ(LevelName(), "Timed02(Clone)") << "the regular level follows the showcase";
    // Input has to work again once the showcase is over.
    EXPECT_TRUE(main->input->inputEnabled);
}

TEST_F(MainLoopTest, DevelopmentLevelButtonsMoveTheCounterAndEndTheCycle) {
    StartGame();
    Frame();
    main->DebugNextLevel();
    RunCycles(1);
    // The cycle ends as a failure, which does not advance by itself, so the new number comes from
    // the button alone.
    EXPECT_EQ(results[0].outcome, CycleOutcome::Failed);
    EXPECT_EQ(Main::user.level, 1);
    Frame();
    EXPECT_EQ(LevelName(), "Timed02(Clone)");
    main->DebugPrevLevel();
    RunCycles(2);
    EXPECT_EQ(Main::user.level, 0);
    Frame();
    EXPECT_EQ(LevelName(), "Timed01(Clone)");
    // The number is already 0 and does not go negative, yet the cycle still ends.
    main->DebugPrevLevel();  // at level 0 it stays there
    RunCycles(3);
    EXPECT_EQ(Main::user.level, 0);
}

TEST_F(MainLoopTest, ATouchOnTheSceneReachesThePointerInputAndOneOnRetryDoesNot) {
    StartGame();
    Frame();
    // Feeds a press and a release in two separate frames, as a real touch would arrive, and
    // reports whether the scene's pointer input saw the press.
    auto tap = [&](glm::vec2 pixels) {
        bool down = false;
        engine::Input::BeginFrame();
        engine::Input::FeedFocus(true);
        engine::Input::FeedMousePosition(pixels);
        engine::Input::FeedMouseButton(0, true);
        Frame();
        // Read before the release is fed, because the state to check is that of the frame with the
        // button down.
        down = main->input->pointerDown;
        engine::Input::BeginFrame();
        engine::Input::FeedMouseButton(0, false);
        Frame();
        return down;
    };
    EXPECT_TRUE(tap({270, 480})) << "the middle of the screen is the pointer surface";
    EXPECT_FALSE(main->mainUi->fingerUi->ActiveSelf()) << "the first touch hides the finger hint";
    // The same kind of touch, but over a button: the UI takes it and the pointer input must not
    // see a press.
    EXPECT_FALSE(tap({55, 960 - 65})) << "the RETRY button takes its own touches";
    // Ten frames are enough because the button ends the level at once.
    RunCycles(1, 10);
    EXPECT_EQ(results[0].outcome, CycleOutcome::Failed) << "RETRY ends the level as a failure";
}

}  // namespace
}  // namespace game
