/*
 * Checks ManualTimer against a frame clock that the tests move themselves. Frame begins a frame
 * and then drains the physics steps, so both clocks have caught up before ManualUpdate or
 * ManualFixedUpdate advances the timer. Progress is the time since the start, less the delay,
 * divided by the duration; the listeners' reports and the timer's queries are compared with it.
 * Updates have no effect until Start has been called.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "util/ManualTimer.h"

namespace util {
namespace {

using engine::Time;

class ManualTimerTest : public ::testing::Test {
  protected:
    void SetUp() override { Reset(); }
    // Frames here are longer than the default cap on a frame step.
    static void Reset() {
        Time::Reset();
        Time::SetMaximumDeltaTime(10);
    }
    void TearDown() override { Time::Reset(); }
    // One frame of `dt`, with the physics-step clock caught up as the frame loop does.
    static void Frame(float dt) {
        Time::BeginFrame(dt);
        // Start can read the fixed clock, so steps left undrained here would put StartTime behind
        // the frame time.
        while (Time::TakeFixedStep()) {
        }
        Time::EndFixedSteps();
    }
};

TEST_F(ManualTimerTest, DelayedRunReportsNegativeRatiosThenCompletesWithoutReportingOne) {
    ManualTimer timer(2);
    timer.SetDelay(1);
    std::vector<float> reports, extra;
    int completed = 0, extraCompleted = 0;
    timer.OnUpdate.Add([&](float r) { reports.push_back(r); });
    timer.OnCompleted.Add([&] { ++completed; });
    Frame(1);  // clocks at 1 s
    timer.Start();
    std::vector<bool> delayingBefore;
    for (int i = 0; i < 6; ++i) {
        delayingBefore.push_back(timer.IsDelaying());
        Frame(0.5f);
        timer.ManualUpdate([&](float r) { extra.push_back(r); }, [&] { ++extraCompleted; });
    }
    // The timer starts at 1 s, so the first frame, at 1.5, gives (0.5 - 1) / 2 = -0.25. The sixth
    // reaches 1, which goes to OnCompleted instead of OnUpdate. These fractions are exact in
    // binary, so plain equality works.
    EXPECT_EQ(reports, (std::vector<float>{-0.25f, 0, 0.25f, 0.5f, 0.75f}));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(extra, reports) << "the extra listeners hear the same advances";
    EXPECT_EQ(extraCompleted, 1);
    EXPECT_EQ(delayingBefore, (std::vector<bool>{true, true, false, false, false, false}));
    EXPECT_TRUE(timer.IsCompleted());
    EXPECT_FLOAT_EQ(timer.Rate(), 1);

    Frame(0.5f);
    timer.ManualUpdate();
    EXPECT_EQ(completed, 1) << "a completed timer without looping stays completed";
    EXPECT_EQ(reports.size(), 5u);
}

TEST_F(ManualTimerTest, StartTakesThePhysicsClockForNonPositiveTimes) {
    Frame(0.3f);  // fixed clock at 0.3 (15 steps of 0.02)
    ManualTimer timer(1);
    EXPECT_FALSE(timer.IsStarted());
    timer.Start(0);
    EXPECT_FLOAT_EQ(timer.StartTime(), static_cast<float>(Time::FixedSeconds()));
    // Rules out a fixed clock still at zero, which the comparison above would accept.
    EXPECT_GT(timer.StartTime(), 0.29f);
    timer.Start(-2);
    EXPECT_FLOAT_EQ(timer.StartTime(), static_cast<float>(Time::FixedSeconds()));
    timer.Start(5);
    EXPECT_FLOAT_EQ(timer.StartTime(), 5);
    EXPECT_TRUE(timer.IsStarted());
    timer.Stop();
    EXPECT_FALSE(timer.IsStarted());
    EXPECT_FALSE(timer.IsCompleted());
}

TEST_F(ManualTimerTest, OffsetTimeMovesTheStartButNotTheProgress) {
    ManualTimer timer(2);
    // A positive start is taken as given, where 0 would be replaced by the physics clock. At 1.01
    // one second of two has passed, so the rate is 0.5 and one second remains.
    timer.Start(0.01f);
    Frame(1.01f);
    timer.ManualUpdate();
    float rate = timer.Rate();
    timer.OffsetTime(0.5f);
    EXPECT_FLOAT_EQ(timer.StartTime(), 0.01f - 0.5f);
    EXPECT_FLOAT_EQ(timer.Rate(), rate);
    EXPECT_NEAR(timer.RemainingTime(), 1.0f, 1e-5f);
}

TEST_F(ManualTimerTest, LoopingRestartsAtOnceWithOnStartedAndTheDelayAgain) {
    ManualTimer timer(1);
    timer.SetDelay(0.5f);
    timer.EnabledLoop(true);
    std::vector<std::string> events;
    timer.OnStarted.Add([&] { events.push_back("started"); });
    timer.OnCompleted.Add([&] { events.push_back("completed"); });
    timer.Start();
    for (int i = 0; i < 3; ++i) {  // rates 0, 0.5, then completion at 1
        Frame(0.5f);
        timer.ManualFixedUpdate();
    }
    EXPECT_EQ(events, (std::vector<std::string>{"started", "completed", "started"}));
    EXPECT_TRUE(timer.IsDelaying()) << "the delay applies to every loop";
    // Completion is followed by the next start within the same update, so the completed state is
    // already gone when read here.
    EXPECT_FALSE(timer.IsCompleted());
}

TEST_F(ManualTimerTest, NotStartedTimerIgnoresAdvances) {
    ManualTimer timer(1);
    int calls = 0;
    timer.OnUpdate.Add([&](float) { ++calls; });
    Frame(0.5f);
    timer.ManualUpdate();
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(timer.Rate(), 0);
}

}  // namespace
}  // namespace util
