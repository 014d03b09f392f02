// Level, its completion rules and hit stops, stepped in a headless scene.

#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/core/AbTests.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyParent.h"
#include "game/flow/EliminateRule.h"
#include "game/flow/Level.h"
#include "game/flow/Main.h"
#include "game/flow/TimeLimitRule.h"
#include "tests/engine/core/SceneFixture.h"
#include "util/ManualCoroutine.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogType;
using engine::Time;

// A rule the test switches by hand.
class ManualRule : public CompleteRule {
  public:
    // Counts the calls so that a test can tell whether the level initialised the rule exactly
    // once.
    void Init(Level&) override { ++inits; }
    bool IsCompleted() override { return completed; }
    bool completed = false;
    int inits = 0;
};

// Main's user and game data, the time scale and the frame cap are static and outlive a test, so
// SetUp and TearDown put back what other tests could notice. The level is created bare; a test
// adds its rule or enemies first and then calls Init.
class LevelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::SetMaximumDeltaTime(1);  // frames of 0.5 s are not capped
        // Kill counts or a showcase offer left by an earlier test would change the results here.
        Main::user = UserData{};
        Main::game = GameData{};
        // The driver is never started here: Level only reads its effect pool.
        driverObject = fx.scene->CreateObject("Driver");
        // Switched off before Main is added, so the component joins an object that is already
        // inactive.
        driverObject->SetActive(false);
        main = driverObject->AddComponent<Main>();
        levelObject = fx.scene->CreateObject("Level");
        level = levelObject->AddComponent<Level>();
    }
    void TearDown() override { Time::SetTimeScale(1); }
    // Steps the level routine once per frame as the driver does; returns the steps that ran.
    int RunLevel(util::ManualCoroutine& co, int maxFrames = 1000) {
        // The step that ends the routine is counted, but no frame follows it. A routine that is
        // still running at the cap returns maxFrames.
        int steps = 0;
        while (steps < maxFrames) {
            ++steps;
            if (!co.MoveNext()) break;
            fx.Frame();
        }
        return steps;
    }
    // The raw pointers below refer to objects in this fixture's scene and are not deleted here.
    engine::test::SceneFixture fx;
    engine::SceneObject* driverObject = nullptr;
    engine::SceneObject* levelObject = nullptr;
    Main* main = nullptr;
    Level* level = nullptr;
};

TEST_F(LevelTest, WithoutARuleTheLevelGetsAnEliminateRuleThatWaitsForKills) {
    LogCapture log;
    // Development mode is global state, so it is on just for the Init call whose log lines are
    // checked.
    engine::App::SetDevelopment(true);
    level->Init(*main);
    engine::App::SetDevelopment(false);
    EXPECT_TRUE(log.Has(LogType::Log, "Level: the default completion rule is set (every enemy eliminated)"));
    EXPECT_TRUE(log.Has(LogType::Error, "Level 'Level' has no player rig; set its \"player\" field"));
    ASSERT_NE(levelObject->GetComponent<EliminateRule>(), nullptr);
    EXPECT_EQ(level->completeRule.Get(), levelObject->GetComponent<EliminateRule>());
    util::ManualCoroutine co(level->CoLevel());
    // 120 is the cap passed in, so the routine was still yielding when the stepping stopped.
    EXPECT_EQ(RunLevel(co, 120), 120) << "a group that records no kill never completes";
    EXPECT_FALSE(level->Completed());
}

TEST_F(LevelTest, ARuleOnTheRootIsUsedAndTheRoutineEndsOneStepAfterItReports) {
    // Added before Init, which takes a rule it finds on the root in place of adding the default
    // one.
    auto* rule = levelObject->AddComponent<ManualRule>();
    level->Init(*main);
    EXPECT_EQ(level->completeRule.Get(), rule);
    EXPECT_EQ(rule->inits, 1);
    EXPECT_EQ(levelObject->GetComponent<EliminateRule>(), nullptr);
    util::ManualCoroutine co(level->CoLevel());
    // The routine is stepped without frames, so each MoveNext below is exactly one look at the
    // rule.
    EXPECT_TRUE(co.MoveNext());
    EXPECT_TRUE(co.MoveNext());
    rule->completed = true;
    EXPECT_TRUE(co.MoveNext()) << "the step that sees the rule completes the level and still yields";
    EXPECT_TRUE(level->Completed());
    EXPECT_FALSE(co.MoveNext());
}

// A flag set between two steps ends the routine without a further yield, unlike a rule, whose
// completing step still yields.
TEST_F(LevelTest, FlagsEndTheRoutineAtItsNextStep) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*set)(Level&);
        bool completed, dead;
    };
    const Case cases[] = {
        {"complete", [](Level& l) { l.Complete(); }, true, false},
        {"death", [](Level& l) { l.Death(); }, false, true},
        {"complete and death in one frame",
         [](Level& l) {
             // Death comes first to show that a later completion is still recorded; both flags
             // stay set and the outcome is Completed.
             l.Death();
             l.Complete();
         },
         true, true},
        {"retry", [](Level& l) { l.SetRetry(true); }, false, false},
    };
    for (const Case& c : cases) {
        auto* object = fx.scene->CreateObject(c.name);
        auto* l = object->AddComponent<Level>();
        object->AddComponent<ManualRule>();
        l->Init(*main);
        util::ManualCoroutine co(l->CoLevel());
        // The first step has to yield, so that the flag is set while the routine is under way.
        EXPECT_TRUE(co.MoveNext()) << c.name;
        c.set(*l);
        EXPECT_FALSE(co.MoveNext()) << c.name;
        EXPECT_EQ(l->Completed(), c.completed) << c.name;
        EXPECT_EQ(l->Dead(), c.dead) << c.name;
        // Completion outranks death, and a level with neither flag counts as a retry.
        EXPECT_EQ(Main::OutcomeOf(l->Completed(), l->Dead(), false), c.completed ? CycleOutcome::Completed
                                                                     : c.dead    ? CycleOutcome::Failed
                                                                                 : CycleOutcome::Retry)
            << c.name;
    }
    // Retry set before the routine starts ends it at its first step.
    level->SetRetry(true);
    levelObject->AddComponent<ManualRule>();
    level->Init(*main);
    util::ManualCoroutine co(level->CoLevel());
    EXPECT_FALSE(co.MoveNext());
}

TEST_F(LevelTest, ShowcaseLevelNeverCompletesByElimination) {
    // A group whose only enemy is dead: the rule would complete the level but for the showcase.
    auto* groupObject = fx.scene->CreateObject("Enemies", &levelObject->GetTransform());
    // The group and its enemy are in place before Init, so the level is set up with them.
    level->enemyParent = groupObject->AddComponent<EnemyParent>();
    Enemy* enemy = fx.scene->CreateObject("Enemy", &groupObject->GetTransform())->AddComponent<Enemy>();
    level->Init(*main);
    auto* rule = levelObject->GetComponent<EliminateRule>();
    ASSERT_NE(rule, nullptr);
    EXPECT_FALSE(rule->IsCompleted());
    enemy->SetDead();
    // Fatal, because with a living enemy the rule would report false anyway and the showcase check
    // would prove nothing.
    ASSERT_TRUE(level->enemyParent->IsAllKilled());
    Main::game.rewardData = RewardHandData{{"HandCat", 60}, false, true};
    EXPECT_FALSE(rule->IsCompleted()) << "a showcase level never completes by elimination";
    Main::game.rewardData.reset();
    EXPECT_TRUE(rule->IsCompleted()) << "the same level completes once it is no showcase";
}

TEST_F(LevelTest, TimeLimitCountsDownInScaledTimeAndWinsWhenItRunsOut) {
    auto* rule = levelObject->AddComponent<TimeLimitRule>();
    rule->timeLimit = 11;
    level->Init(*main);
    // Init fills the remaining time from the limit.
    EXPECT_FLOAT_EQ(rule->leftTime, 11);
    util::ManualCoroutine co(level->CoLevel());
    ASSERT_TRUE(co.MoveNext());
    fx.Frame(0.5f);
    EXPECT_FLOAT_EQ(rule->leftTime, 10.5f);
    EXPECT_EQ(static_cast<int>(rule->leftTime), 10) << "the display truncates towards zero";
    // With a time scale of 0, ten frames of 0.5 s add no scaled time, so the 5 s do not count.
    Time::SetTimeScale(0);
    for (int i = 0; i < 10; ++i) fx.Frame(0.5f);
    EXPECT_FLOAT_EQ(rule->leftTime, 10.5f) << "a paused game does not count down";
    Time::SetTimeScale(1);
    // Starts at 1 for the frame already run before the pause.
    int frames = 1;
    while (co.MoveNext()) {
        // 10.5 and 0.25 are exact in binary, so 42 subtractions reach 0 without rounding. The
        // count is 1 + 42, plus 1 for the completing step that still yields, which makes 44.
        fx.Frame(0.25f);
        ++frames;
        // Stops a countdown that never ends from hanging the test.
        ASSERT_LT(frames, 100);
    }
    EXPECT_TRUE(level->Completed());
    EXPECT_TRUE(rule->isTimeOver);
    EXPECT_LE(rule->leftTime, 0);
    EXPECT_EQ(frames, 44) << "42 frames of 0.25 s run the 10.5 s out, the next step completes, one more ends";
}

TEST_F(LevelTest, OverlappingHitStopsEachRestoreFullSpeedWhenTheirOwnWaitEnds) {
    level->Init(*main);
    level->HitStop(0.5f);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.1f);
    // The waits run in real time, not at the slowed scale. The first stop ends at 0.5 s and the
    // second, begun at 0.2 s, at 0.7 s.
    fx.Simulate(0.2f, 0.05f);
    level->HitStop(0.5f);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.1f);
    fx.Simulate(0.35f, 0.05f);  // 0.55 s real time: the first wait is over
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1) << "the first hit stop restores full speed under the second";
    // 0.65 s: the second wait is still running, yet the scale is not lowered again.
    fx.Simulate(0.1f, 0.05f);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    // 0.85 s: the second wait has ended too, and restoring full speed once more changes nothing.
    fx.Simulate(0.2f, 0.05f);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
}

TEST_F(LevelTest, KillsAddToTheLifetimeTotalAndRaiseTheEvent) {
    // A start other than zero shows that kills are added to the stored total: 5 + 2 = 7.
    Main::user.killCount = 5;
    int raised = 0;
    level->OnIncrementKillCount.Add([&] { ++raised; });
    level->IncrementKillCount();
    level->IncrementKillCount();
    EXPECT_EQ(Main::user.killCount, 7);
    EXPECT_EQ(raised, 2);
}

}  // namespace
}  // namespace game
