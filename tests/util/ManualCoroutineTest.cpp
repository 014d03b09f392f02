/*
 * Pins down what one MoveNext call does when routines are stepped by hand. Each routine writes to
 * a log or counter owned by its test, so the assertions show how far a call ran. ManualCoroutine
 * stacks nested routines, and Depth reports the stack; yielding nullptr ends the call with true,
 * while the end of the root gives false. The timed helpers follow the global engine::Time clock,
 * so their tests begin a frame before stepping, and the fixture resets that clock around each
 * test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "util/ManualCoroutine.h"

namespace util {
namespace {

using engine::Routine;
using engine::Time;

// Each test drives the frame clock by hand: one BeginFrame per step.
class ManualCoroutineTest : public ::testing::Test {
  protected:
    void SetUp() override { Reset(); }
    // Frames here are longer than the default cap on a frame step.
    static void Reset() {
        Time::Reset();
        Time::SetMaximumDeltaTime(10);
    }
    void TearDown() override { Time::Reset(); }
    static void Frame(float dt) { Time::BeginFrame(dt); }
};

// The coroutine frame holds the log by reference, so a test declares it before the ManualCoroutine
// and keeps it alive until the last step.
Routine Finishes(std::vector<std::string>& log) {
    log.push_back("ran");
    co_return;
}

Routine YieldsNullTwice(std::vector<std::string>& log) {
    log.push_back("inner 1");
    co_yield nullptr;
    log.push_back("inner 2");
    co_yield nullptr;
    log.push_back("inner end");
}

Routine Outer(std::vector<std::string>& log) {
    log.push_back("outer start");
    co_yield YieldsNullTwice(log);
    log.push_back("outer after");
}

TEST_F(ManualCoroutineTest, RoutineWithoutYieldFinishesOnFirstStep) {
    std::vector<std::string> log;
    ManualCoroutine co(Finishes(log));
    EXPECT_FALSE(co.MoveNext());
    EXPECT_EQ(log, std::vector<std::string>{"ran"});
    EXPECT_FALSE(co.MoveNext()) << "a finished coroutine keeps returning false";
    EXPECT_EQ(co.Depth(), 0u);
}

TEST_F(ManualCoroutineTest, NestedRoutineRunsInlineAndOuterContinuesInTheSameCall) {
    std::vector<std::string> log;
    ManualCoroutine co(Outer(log));
    EXPECT_TRUE(co.MoveNext());
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner 1"}));
    EXPECT_EQ(co.Depth(), 2u);
    EXPECT_TRUE(co.MoveNext());
    EXPECT_FALSE(co.MoveNext());
    EXPECT_EQ(log,
              (std::vector<std::string>{"outer start", "inner 1", "inner 2", "inner end", "outer after"}));
}

// Counts up before each yield, so steps tells which yield stopped the call: the first MoveNext
// passes 42, the string and the wait and stops at nullptr with 4, the second runs to the end with
// 5.
Routine YieldsOtherValues(int& steps) {
    ++steps;
    co_yield 42;
    ++steps;
    co_yield std::string("text");
    ++steps;
    co_yield engine::WaitForSeconds{5};
    ++steps;
    co_yield nullptr;
    ++steps;
}

TEST_F(ManualCoroutineTest, NonRoutineValuesAndWaitsAreReAdvancedAtOnce) {
    int steps = 0;
    ManualCoroutine co(YieldsOtherValues(steps));
    EXPECT_TRUE(co.MoveNext());
    EXPECT_EQ(steps, 4) << "42, a string and a wait object must not suspend";
    EXPECT_FALSE(co.MoveNext());
    EXPECT_EQ(steps, 5);
}

TEST_F(ManualCoroutineTest, NullRootOrNullNestedRoutineStops) {
    ManualCoroutine empty{Routine()};
    EXPECT_FALSE(empty.MoveNext());

    auto yieldsNull = []() -> Routine { co_yield Routine(); };
    ManualCoroutine co(yieldsNull());
    EXPECT_FALSE(co.MoveNext());
    EXPECT_EQ(co.Depth(), 2u) << "the null routine stays on top";
}

Routine Throws(int& steps) {
    ++steps;
    co_yield nullptr;
    throw std::runtime_error("boom");
}

Routine WrapsThrowing(int& steps) { co_yield Throws(steps); }

TEST_F(ManualCoroutineTest, ErrorReachesCallerWithTheFailingRoutineOnTop) {
    int steps = 0;
    ManualCoroutine co(WrapsThrowing(steps));
    EXPECT_TRUE(co.MoveNext());
    // The exception leaves through MoveNext without popping the stack, so Throws still sits above
    // WrapsThrowing and Depth stays 2.
    EXPECT_THROW(co.MoveNext(), std::runtime_error);
    EXPECT_EQ(co.Depth(), 2u);
}

TEST_F(ManualCoroutineTest, CoWaitSuspendsWhileAccumulatedTimeIsAtMostTheDuration) {
    struct Case {
        float duration, step;
        int suspensions;
    };
    // The total is 0 on the first step, so that step's own frame does not count. With duration 1
    // and step 0.5 the totals 0, 0.5 and 1 suspend and 1.5 ends the wait, giving 3; a zero
    // duration still suspends once.
    for (Case c : {Case{0, 0.1f, 1}, Case{1, 0.5f, 3}, Case{1, 0.3f, 4}, Case{0.5f, 1, 1}}) {
        Reset();
        ManualCoroutine co(ManualCoroutine::CoWait(c.duration));
        int suspensions = 0;
        for (Frame(c.step); co.MoveNext(); Frame(c.step)) ++suspensions;
        EXPECT_EQ(suspensions, c.suspensions) << "duration " << c.duration << " step " << c.step;
    }
}

TEST_F(ManualCoroutineTest, CoWaitUsesScaledOrUnscaledTime) {
    Time::SetTimeScale(0);
    ManualCoroutine scaled(ManualCoroutine::CoWait(0.5f, false));
    ManualCoroutine unscaled(ManualCoroutine::CoWait(0.5f, true));
    int unscaledSteps = 0;
    for (int i = 0; i < 10; ++i) {
        Frame(0.25f);
        EXPECT_TRUE(scaled.MoveNext()) << "a paused clock never ends a scaled wait";
        if (unscaled.MoveNext()) ++unscaledSteps;
    }
    // The unscaled totals 0, 0.25 and 0.5 stay within the wait; the fourth step reaches 0.75 and
    // ends it, and the later steps return false.
    EXPECT_EQ(unscaledSteps, 3);
}

TEST_F(ManualCoroutineTest, CoLerpReportsFromOneStepInUpToExactlyOne) {
    struct Case {
        float duration, step;
        std::vector<float> reports;
        int trueSteps;
    };
    // Unlike CoWait, the first step already counts its frame: 0.5 of 0.8 reports 0.625, then 1.0
    // of 0.8 is capped at 1. The report of 1 suspends as well, hence 2 true steps, while a
    // duration of zero or below reports 1 and ends without suspending.
    for (const Case& c : {Case{0, 0.5f, {1.0f}, 0}, Case{0.8f, 0.5f, {0.625f, 1.0f}, 2},
                          Case{1, 0.25f, {0.25f, 0.5f, 0.75f, 1.0f}, 4}, Case{-1, 0.5f, {1.0f}, 0}}) {
        Reset();
        std::vector<float> reports;
        ManualCoroutine co(ManualCoroutine::CoLerp(c.duration, [&](float v) { reports.push_back(v); }));
        int trueSteps = 0;
        for (Frame(c.step); co.MoveNext(); Frame(c.step)) ++trueSteps;
        EXPECT_EQ(trueSteps, c.trueSteps) << "duration " << c.duration;
        ASSERT_EQ(reports.size(), c.reports.size()) << "duration " << c.duration;
        for (size_t i = 0; i < reports.size(); ++i) EXPECT_FLOAT_EQ(reports[i], c.reports[i]);
    }
    // A null callback leaves the stepping unchanged: 0.2 passes the 0.1 duration at once, that
    // step still suspends, and the next one ends.
    ManualCoroutine noCallback(ManualCoroutine::CoLerp(0.1f, nullptr));
    Frame(0.2f);
    EXPECT_TRUE(noCallback.MoveNext());
    EXPECT_FALSE(noCallback.MoveNext());
}

Routine YieldNTimes(int n, std::vector<int>& order, int id) {
    for (int i = 0; i < n; ++i) {
        order.push_back(id);
        co_yield nullptr;
    }
}

TEST_F(ManualCoroutineTest, CoWaitAllAdvancesMembersTogetherAndEndsWithTheLast) {
    std::vector<int> order;
    std::vector<Routine> list;
    list.push_back(YieldNTimes(1, order, 1));
    list.push_back(YieldNTimes(3, order, 2));
    list.push_back(YieldNTimes(2, order, 3));
    ManualCoroutine co(ManualCoroutine::CoWaitAll(std::move(list)));
    int trueSteps = 0;
    while (co.MoveNext()) ++trueSteps;
    EXPECT_EQ(trueSteps, 3);
    // Member 1 has ended by the second step and member 3 by the third, which leaves 2 alone; the
    // fourth call finds them all done and returns false.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 2, 3, 2})) << "list order within each step";
}

TEST_F(ManualCoroutineTest, CoWaitAllOverAnEmptyListEndsOnceTheInnerJoinHasRun) {
    // The first step enters the inner join, which finishes at once; the outer routine then ends within
    // the same call, so a stepped join over nothing never suspends.
    ManualCoroutine co(ManualCoroutine::CoWaitAll(std::vector<Routine>{}));
    EXPECT_FALSE(co.MoveNext());
}

TEST_F(ManualCoroutineTest, CoWaitAllOverWrappedCoroutinesStepsFinishedOnesAgain) {
    std::vector<int> order;
    std::vector<ManualCoroutine> wrapped;
    wrapped.emplace_back(YieldNTimes(0, order, 1));
    wrapped.emplace_back(YieldNTimes(2, order, 2));
    ASSERT_FALSE(wrapped[0].MoveNext());  // already finished before the join starts
    // The finished first member answers false when stepped again and adds no id, so the second
    // member's two yields alone set the length of the join.
    ManualCoroutine co(ManualCoroutine::CoWaitAll(std::move(wrapped)));
    EXPECT_TRUE(co.MoveNext());
    EXPECT_TRUE(co.MoveNext());
    EXPECT_FALSE(co.MoveNext());
    EXPECT_EQ(order, (std::vector<int>{2, 2}));
}

}  // namespace
}  // namespace util
