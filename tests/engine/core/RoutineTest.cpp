/*
 * Checks how routines started on a component run, wait, nest and end. StartCoroutine runs the body
 * up to its first wait, and later frames resume it when that wait is over. The routines report
 * through references to locals of the test, so those locals must live as long as the routine can
 * still be resumed. Disabling or destroying the component, or an exception, ends a routine early,
 * which the tests see from values that stop changing and from RunningRoutineCount.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using test::SceneFixture;

// Adds nothing to Component; it exists to own the routines.
struct Host : Component {};

Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner-1");
    // Yielding nullptr waits for the next frame.
    co_yield nullptr;
    log.push_back("inner-2");
}

Routine Outer(std::vector<std::string>& log) {
    log.push_back("outer-1");
    // Yielding another routine suspends this one until the inner one has finished.
    co_yield Inner(log);
    log.push_back("outer-2");
}

TEST(Routines, RunAtOnceThenNestDepthFirst) {
    SceneFixture f;
    std::vector<std::string> log;
    auto* host = f.scene->CreateObject("H")->AddComponent<Host>();
    host->StartCoroutine(Outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer-1", "inner-1"}));
    f.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"outer-1", "inner-1", "inner-2", "outer-2"}))
        << "the outer routine continues in the step in which the inner one finishes";
    EXPECT_EQ(f.scene->RunningRoutineCount(), 0u);
}

Routine WaitScaled(float seconds, bool& done) {
    co_yield WaitForSeconds{seconds};
    done = true;
}
Routine WaitReal(float seconds, bool& done) {
    co_yield WaitForSecondsRealtime{seconds};
    done = true;
}

TEST(Routines, ScaledAndRealWaitsUnderTimeScale) {
    struct Case {
        float timeScale;
        float afterSeconds;  // frame time passed
        bool scaledDone, realDone;
    };
    // At scale 0.1, 1.1 s of frames give 0.11 s of scaled time, too little for the 1 s wait, while
    // 10.2 s give 1.02 s. Real waits ignore the scale but count the simulated frame time, so they
    // end without the test having to sleep.
    for (Case c : {Case{1, 1.1f, true, true}, Case{0, 5.0f, false, true}, Case{0.1f, 1.1f, false, true},
                   Case{0.1f, 10.2f, true, true}, Case{1, 0.9f, false, false}}) {
        SceneFixture f;
        auto* host = f.scene->CreateObject("H")->AddComponent<Host>();
        Time::SetTimeScale(c.timeScale);
        bool scaled = false, real = false;
        host->StartCoroutine(WaitScaled(1.0f, scaled));
        host->StartCoroutine(WaitReal(1.0f, real));
        f.Simulate(c.afterSeconds, 0.05f);
        EXPECT_EQ(scaled, c.scaledDone) << "scale " << c.timeScale << " after " << c.afterSeconds;
        EXPECT_EQ(real, c.realDone) << "scale " << c.timeScale << " after " << c.afterSeconds;
    }
}

// Does not end by itself, so n goes on rising for as long as something resumes the routine.
Routine CountFrames(int& n) {
    for (;;) {
        ++n;
        co_yield nullptr;
    }
}

TEST(Routines, StopWithComponentDisableAndDestroy) {
    SceneFixture f;
    auto* host = f.scene->CreateObject("H")->AddComponent<Host>();
    int n = 0;
    host->StartCoroutine(CountFrames(n));
    f.Frame();
    // One count from StartCoroutine and one from the frame.
    EXPECT_EQ(n, 2);
    host->SetEnabled(false);
    f.Frame();
    EXPECT_EQ(n, 2);
    host->SetEnabled(true);
    f.Frame();
    EXPECT_EQ(n, 2) << "a stopped routine does not come back";
    host->StartCoroutine(CountFrames(n));
    f.scene->Destroy(&host->Object());
    f.Frame();
    f.Frame();
    // The third count comes from the second StartCoroutine. The host is already marked for
    // destruction when the next frame begins, so that frame does not resume the routine.
    EXPECT_EQ(n, 3);
    EXPECT_EQ(f.scene->RunningRoutineCount(), 0u);
}

Routine DestroySelf(Component& self, bool& after) {
    co_yield nullptr;
    self.GetScene().Destroy(&self.Object());
    // The routine is suspended here when its host goes away. The flag below would show that it had
    // been resumed afterwards.
    co_yield nullptr;
    after = true;
}

TEST(Routines, DestroyInsideRoutineEndsIt) {
    SceneFixture f;
    auto* host = f.scene->CreateObject("H")->AddComponent<Host>();
    Ref<Host> ref(host);
    bool after = false;
    host->StartCoroutine(DestroySelf(*host, after));
    for (int i = 0; i < 4; ++i) f.Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(after);
}

Routine Throws() {
    // Waits first, so that the exception is thrown inside Frame and not inside StartCoroutine.
    co_yield nullptr;
    throw std::runtime_error("routine failed");
}

TEST(Routines, ExceptionEndsRoutineAndIsLogged) {
    SceneFixture f;
    auto* host = f.scene->CreateObject("H")->AddComponent<Host>();
    host->StartCoroutine(Throws());
    LogCapture log;
    Log::SetEchoToStderr(false);
    f.Frame();
    Log::SetEchoToStderr(true);
    EXPECT_TRUE(log.Has(LogType::Exception, "routine failed"));
    EXPECT_EQ(f.scene->RunningRoutineCount(), 0u);
}

Routine AfterPhysics(std::vector<int>& order) {
    co_yield WaitForFixedUpdate{};
    // Tells three outcomes apart: an empty list means not resumed, 0 resumed outside a fixed step,
    // and 1 resumed inside one.
    order.push_back(static_cast<int>(Time::InFixedStep()));
}

TEST(Routines, WaitForFixedUpdateResumesInsideThePhysicsStep) {
    SceneFixture f;
    auto* host = f.scene->CreateObject("H")->AddComponent<Host>();
    std::vector<int> order;
    host->StartCoroutine(AfterPhysics(order));
    f.Frame(0.01f);
    EXPECT_TRUE(order.empty()) << "no physics step yet";
    // The two frames add up to 0.02 s, which makes the first fixed step due.
    f.Frame(0.01f);
    EXPECT_EQ(order, std::vector<int>{1});
}

}  // namespace
}  // namespace engine
