/*
 * Exercises single tweens from creation to their end: values on the way, loops, delays, kills,
 * time scales, physics steps, rotations, shakes and paths. A test usually creates a tween on a
 * scene object or a callback, simulates less than its length to check a value midway, then
 * simulates past the end to check the final value and that the handle is dead. Tweens advance only
 * when frames are simulated, so no value changes between two assertions without a frame, a kill or
 * a completion.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/core/SceneFixture.h"

namespace engine {
namespace {

using test::SceneFixture;

// One frame of slack: added to a simulated time, it keeps rounding in the summed frames from
// leaving a tween just short of its end.
constexpr float kFrame = 1.0f / 60.0f;

// Compares axis by axis, so the tolerance applies per component and not to the distance. A
// tolerance of 0 demands equal values.
void ExpectVec(glm::vec3 actual, glm::vec3 expected, float tolerance, const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// inverse(a) * b is the turn still missing from a to b. It is the identity, and the angle 0, when
// both rotations match.
float AngleBetween(glm::quat a, glm::quat b) { return glm::degrees(glm::angle(glm::inverse(a) * b)); }

struct TweenTest : ::testing::Test {
    SceneFixture f;
    Transform& MakeObject(const char* name = "Mover") { return f.scene->CreateObject(name)->GetTransform(); }
};

TEST_F(TweenTest, MoveReachesItsTargetOnTimeAndEasesOnTheWay) {
    Transform& t = MakeObject();
    Tween tween = Tweens::Move(t, {10, 0, 0}, 0.5f).SetEase(Ease::OutCubic);
    f.Simulate(0.25f);
    // Half of the time has passed, but the ease puts the value at 0.875, so x should be near 8.75
    // and not 5.
    EXPECT_NEAR(t.Position().x, 10 * Evaluate(Ease::OutCubic, 0.5f), 0.05f);
    EXPECT_TRUE(tween.IsActive());
    f.Simulate(0.25f + kFrame);
    ExpectVec(t.Position(), {10, 0, 0}, 1e-5f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, DelayReadsTheStartValueWhenTheDelayEnds) {
    Transform& t = MakeObject();
    Tweens::Move(t, {0, 4, 0}, 0.2f).SetEase(Ease::Linear).SetDelay(0.1f);
    f.Frame();
    // About 0.117 s will have passed after the next simulation, some 0.017 s of it in the 0.2 s
    // move. From x = 2 that gives roughly 1.83, whereas a start value read at creation would give
    // 0.
    t.SetPosition({2, 0, 0});  // moved during the delay: the tween starts from here
    f.Simulate(0.1f);
    EXPECT_GT(t.Position().x, 1.5f) << "starts from where the object was when the delay ended";
    EXPECT_LT(t.Position().x, 2.0f);
    f.Simulate(0.25f);
    ExpectVec(t.Position(), {0, 4, 0}, 1e-5f);
}

// Restart ends at the end value, and Yoyo ends there after an odd number of loops but at the start
// after an even one. Incremental carries on from where the last loop stopped, so three loops of 0
// to 1 end at 3.
TEST_F(TweenTest, LoopEndValues) {
    struct Case {
        LoopType type;
        int loops;
        float end;
    };
    const Case cases[] = {
        {LoopType::Restart, 2, 1}, {LoopType::Yoyo, 2, 0},        {LoopType::Yoyo, 3, 1},
        {LoopType::Incremental, 3, 3}, {LoopType::Incremental, 1, 1},
    };
    for (const auto& c : cases) {
        // Starts outside the tweened range, so a setter that never ran cannot pass for a result.
        float value = -1;
        int completions = 0;
        Tween t = Tweens::Float(0, 1, 0.1f, [&](float v) { value = v; })
                      .SetLoops(c.loops, c.type)
                      .OnComplete([&] { ++completions; });
        f.Simulate(0.1f * c.loops + 0.05f);
        EXPECT_FLOAT_EQ(value, c.end) << "loop type " << static_cast<int>(c.type) << " x" << c.loops;
        // Completion belongs to the whole tween, so several loops still report it once.
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, YoyoRunsBackwardsThroughTheEaseAndEndlessLoopsKeepGoing) {
    float value = 0;
    Tween t = Tweens::Float(0, 1, 0.2f, [&](float v) { value = v; }).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    // 0.3 s is one and a half loops of 0.2 s: up to 1, then half way down again.
    f.Simulate(0.3f);  // half way back
    EXPECT_NEAR(value, 0.5f, 0.02f);
    f.Simulate(10.0f);
    EXPECT_TRUE(t.IsActive());
    // 10.3 s hold 51 whole loops; asking for 50 leaves room for rounding.
    EXPECT_GE(t.CompletedLoops(), 50);
}

TEST_F(TweenTest, KillWithAndWithoutCompletion) {
    // Both kinds of kill are made at the same point, half way along 8 units. The plain one leaves
    // z near 4 and the completing one jumps to 8.
    for (bool complete : {false, true}) {
        Transform& t = MakeObject();
        t.SetPosition({0, 0, 0});
        std::vector<std::string> calls;
        Tween tween = Tweens::Move(t, {0, 0, 8}, 1.0f)
                          .SetEase(Ease::Linear)
                          .OnComplete([&] { calls.push_back("complete"); })
                          .OnKill([&] { calls.push_back("kill"); });
        f.Simulate(0.5f);
        tween.Kill(complete);
        EXPECT_FALSE(tween.IsActive());
        if (complete) {
            ExpectVec(t.Position(), {0, 0, 8}, 1e-5f, "completing jumps to the end");
            // The order is part of the contract: completion is reported before the kill, so a kill
            // action runs last and can still undo what completion did.
            EXPECT_EQ(calls, (std::vector<std::string>{"complete", "kill"}));
        } else {
            EXPECT_NEAR(t.Position().z, 4, 0.2f) << "a plain kill leaves the value where it is";
            EXPECT_EQ(calls, (std::vector<std::string>{"kill"}));
        }
        glm::vec3 after = t.Position();
        f.Simulate(0.5f);
        ExpectVec(t.Position(), after, 0, "nothing moves after the kill");
        tween.Kill(true);  // a dead handle does nothing
        EXPECT_EQ(calls.size(), complete ? 2u : 1u);
    }
}

TEST_F(TweenTest, StaleHandlesStayDeadWhenTheirSlotIsReused) {
    float a = 0, b = 0;
    Tween first = Tweens::Float(0, 1, 0.05f, [&](float v) { a = v; });
    f.Simulate(0.1f);
    ASSERT_FALSE(first.IsActive());
    Tween second = Tweens::Float(0, 1, 1.0f, [&](float v) { b = v; });
    first.Kill(true);  // must not touch the tween now living in the same slot
    // Had the old handle reached the new tween, the kill would have ended it, or this delay would
    // have held b at 0 for the whole simulation.
    first.SetDelay(5);
    f.Simulate(0.5f);
    EXPECT_TRUE(second.IsActive());
    EXPECT_GT(b, 0.3f);
}

TEST_F(TweenTest, KillAndCompleteEveryTweenOfATarget) {
    Transform& t = MakeObject();
    Transform& other = MakeObject("Other");
    int kills = 0;
    Tweens::Move(t, {5, 0, 0}, 1.0f).OnKill([&] { ++kills; });
    Tweens::Scale(t, 3.0f, 1.0f).OnKill([&] { ++kills; });
    // On another object, so it must survive when the tweens of the first target are killed.
    Tween untouched = Tweens::Move(other, {1, 1, 1}, 1.0f);
    f.Frame();
    EXPECT_TRUE(Tweens::IsTweening(&t));
    // Returns the number of tweens it ended: the move and the scale. With completion both jump to
    // their end values, and their kill actions still run.
    EXPECT_EQ(Tweens::Kill(t, /*complete=*/true), 2);
    ExpectVec(t.Position(), {5, 0, 0}, 1e-5f);
    ExpectVec(t.LocalScale(), {3, 3, 3}, 1e-5f);
    EXPECT_EQ(kills, 2);
    EXPECT_FALSE(Tweens::IsTweening(&t));
    EXPECT_TRUE(untouched.IsActive());

    int completes = 0;
    Tweens::Move(other, {9, 9, 9}, 1.0f).OnComplete([&] { ++completes; });
    f.Frame();
    // Counts two because the earlier move on this object is still running beside the new one.
    EXPECT_EQ(Tweens::Complete(other, /*withCallbacks=*/false), 2);
    EXPECT_EQ(completes, 0) << "completing without callbacks stays silent";
    EXPECT_FALSE(untouched.IsActive());
}

// Runs the same 0.5 s tween on scaled frame time, on physics steps and on real time. With the
// scale at 0, just the last one may move.
TEST_F(TweenTest, UpdateTypesUnderTimeScaleZero) {
    float normal = 0, fixed = 0, real = 0;
    Tweens::Float(0, 1, 0.5f, [&](float v) { normal = v; }).SetEase(Ease::Linear);
    Tweens::Float(0, 1, 0.5f, [&](float v) { fixed = v; }).SetEase(Ease::Linear).SetUpdate(UpdateType::Fixed);
    Tween realtime = Tweens::Float(0, 1, 0.5f, [&](float v) { real = v; })
                         .SetEase(Ease::Linear)
                         .SetUpdate(UpdateType::Normal, /*ignoreTimeScale=*/true);
    Time::SetTimeScale(0);
    f.Simulate(0.25f);
    EXPECT_EQ(normal, 0);
    EXPECT_EQ(fixed, 0);
    EXPECT_NEAR(real, 0.5f, 0.04f) << "real-time tweens keep running while the game is paused";
    // At a tenth of the speed, 0.3 s of real time are 0.03 s of scaled time, or 0.06 of the 0.5 s
    // tween. The real-time tween meanwhile reaches 0.55 s and finishes.
    Time::SetTimeScale(0.1f);
    f.Simulate(0.3f);
    EXPECT_FALSE(realtime.IsActive());
    EXPECT_EQ(real, 1);
    EXPECT_NEAR(normal, 0.06f, 0.01f) << "frame tweens follow scaled time";
}

TEST_F(TweenTest, PhysicsStepTweensAdvanceOnlyInPhysicsSteps) {
    float value = 0;
    std::vector<bool> inStep;
    Tweens::Float(0, 1, 0.1f, [&](float v) {
        value = v;
        // Records where the setter was called from, since the value alone would not show whether a
        // step or a frame drove it.
        inStep.push_back(Time::InFixedStep());
    }).SetEase(Ease::Linear).SetUpdate(UpdateType::Fixed);
    // Two frames of 0.01 s add up to one physics step of 0.02 s. The first must leave the value
    // alone, and the second advances it by 0.02 / 0.1 = 0.2.
    f.Frame(0.01f);  // no physics step yet
    EXPECT_EQ(value, 0);
    f.Frame(0.01f);
    EXPECT_NEAR(value, 0.2f, 1e-5f) << "one step of 0.02 s";
    for (bool b : inStep) EXPECT_TRUE(b);
}

TEST_F(TweenTest, RotationsTakeTheShortWayOrFullTurns) {
    Transform& spin = MakeObject();
    // In this mode the angles are kept as given, so 360 degrees is a full turn: 90 after a quarter
    // of the time and 180 after half. The default mode compares orientations, and 360 equals the
    // start.
    Tweens::LocalRotate(spin, {0, 360, 0}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Transform& fast = MakeObject("Fast");
    Tweens::LocalRotate(fast, {0, 360, 0}, 1.0f).SetEase(Ease::Linear);
    Transform& turn = MakeObject("Turn");
    Tweens::LocalRotate(turn, {0, 90, 0}, 1.0f).SetEase(Ease::Linear);
    f.Simulate(0.25f);
    EXPECT_NEAR(AngleBetween(spin.LocalRotation(), EulerToQuat({0, 90, 0})), 0, 1.0f);
    EXPECT_NEAR(AngleBetween(fast.LocalRotation(), glm::quat(1, 0, 0, 0)), 0, 0.01f)
        << "the short way to 360 degrees is no turn at all";
    f.Simulate(0.25f);
    EXPECT_NEAR(AngleBetween(spin.LocalRotation(), EulerToQuat({0, 180, 0})), 0, 1.0f);
    EXPECT_NEAR(AngleBetween(turn.LocalRotation(), EulerToQuat({0, 45, 0})), 0, 1.0f);
    f.Simulate(0.55f);
    EXPECT_NEAR(AngleBetween(spin.LocalRotation(), glm::quat(1, 0, 0, 0)), 0, 0.01f);
}

TEST_F(TweenTest, EndlessRelativeSpinKeepsTurning) {
    Transform& t = MakeObject();
    // Relative and incremental together make each loop start at the angle where the last one
    // ended. After 2.25 s the total is 810 degrees, which is two full turns plus 90.
    Tweens::LocalRotate(t, {0, 360, 0}, 1.0f, RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    f.Simulate(2.25f);
    EXPECT_NEAR(AngleBetween(t.LocalRotation(), EulerToQuat({0, 90, 0})), 0, 1.5f);
}

TEST_F(TweenTest, ShakesStayWithinStrengthAndReturnHome) {
    Random::InitState(7);
    Transform& t = MakeObject();
    t.SetLocalPosition({1, 2, 3});
    float furthest = 0;
    bool moved = false;
    // Strength is given per axis, so only z may move. The checks sit in the update callback to
    // catch the offset as it plays, because the position afterwards is home again.
    Tween shake = Tweens::ShakePosition(t, 0.5f, glm::vec3(0, 0, 0.4f), 30, 90, false, true).OnUpdate([&] {
        glm::vec3 d = t.LocalPosition() - glm::vec3(1, 2, 3);
        furthest = std::max(furthest, glm::length(d));
        moved |= glm::length(d) > 1e-3f;
        EXPECT_NEAR(d.x, 0, 1e-5f) << "strength 0 on x keeps x still";
    });
    f.Simulate(0.6f);
    EXPECT_TRUE(moved);
    EXPECT_LE(furthest, 0.4f + 1e-4f);
    ExpectVec(t.LocalPosition(), {1, 2, 3}, 1e-5f);

    Transform& r = MakeObject("Rot");
    Tweens::ShakeRotation(r, 0.3f, {0, 20, 0}, 10, 90, true);
    f.Simulate(0.15f);
    // Sampled half way through the 0.3 s shake; the next simulation runs past its end, where the
    // rotation must be back.
    EXPECT_GT(AngleBetween(r.LocalRotation(), glm::quat(1, 0, 0, 0)), 0.01f);
    f.Simulate(0.2f);
    EXPECT_NEAR(AngleBetween(r.LocalRotation(), glm::quat(1, 0, 0, 0)), 0, 0.01f);
}

TEST_F(TweenTest, CameraShakeRestartRestoresThroughTheKillAction) {
    // The player rig's pattern: a new shake kills the running one, whose kill action puts the camera back.
    Transform& cam = MakeObject("Camera");
    cam.SetLocalPosition({0, 1, -10});
    // Starts as an empty handle, on which the first Kill has nothing to end.
    Tween running;
    int followEnabled = 0;
    auto shake = [&] {
        // Must come before the position is read. The kill action puts the camera back first; read
        // the other way round, start would hold a shaken position and the camera would drift with
        // each restart.
        running.Kill();
        glm::vec3 start = cam.LocalPosition();
        running = Tweens::ShakePosition(cam, 0.3f, glm::vec3(0, 0, 0.5f), 30, 90, false, true)
                      .SetUpdate(UpdateType::Realtime)
                      .OnKill([&cam, start] { cam.SetLocalPosition(start); })
                      .OnComplete([&] { ++followEnabled; });
    };
    // In slow motion a scaled 0.3 s shake would need 3 s. The real-time one is over within the
    // 0.35 s simulated after the restart.
    Time::SetTimeScale(0.1f);
    shake();
    f.Simulate(0.1f);
    shake();
    ExpectVec(cam.LocalPosition(), {0, 1, -10}, 1e-6f);
    f.Simulate(0.35f);
    EXPECT_EQ(followEnabled, 1) << "only the second shake completes";
    ExpectVec(cam.LocalPosition(), {0, 1, -10}, 1e-6f);
}

TEST_F(TweenTest, PathsPassTheirPointsAtEvenSpeedAndLookAhead) {
    Transform& t = MakeObject();
    // The path begins at the object's own position, here the origin, so the two points make two
    // legs of 10. Of 20 units in 2 s, 5 are done after 0.5 s and 15 after 1.5 s, which is half way
    // along the second leg.
    std::vector<glm::vec3> points{{10, 0, 0}, {10, 0, 10}};
    Tweens::Path(t, points, 2.0f, PathType::Linear).SetLookAt(0.01f);
    f.Simulate(0.5f);
    ExpectVec(t.Position(), {5, 0, 0}, 0.1f, "a quarter of the time is a quarter of the length");
    ExpectVec(t.Forward(), {1, 0, 0}, 1e-3f, "facing along the first leg");
    f.Simulate(1.0f);
    ExpectVec(t.Position(), {10, 0, 5}, 0.1f);
    ExpectVec(t.Forward(), {0, 0, 1}, 1e-3f);
    f.Simulate(0.6f);
    ExpectVec(t.Position(), {10, 0, 10}, 1e-4f);

    // A closed Catmull-Rom loop passes through each control point and returns to the start.
    Transform& c = MakeObject("Curve");
    // The start at the origin is the fourth corner, and closing the path adds the leg back to it.
    std::vector<glm::vec3> square{{4, 0, 0}, {4, 0, 4}, {0, 0, 4}};
    // Holds the closest distance seen per corner and starts huge so the first sample replaces it.
    // Samples come once per physics step: 50 steps along at least 16 units lie about 0.32 apart,
    // so an exact hit on a corner cannot be expected.
    std::vector<float> nearest(square.size(), 1e9f);
    Tweens::Path(c, square, 1.0f, PathType::CatmullRom)
        .SetClosedPath()
        .SetUpdate(UpdateType::Fixed)
        .OnUpdate([&] {
            for (size_t i = 0; i < square.size(); ++i)
                nearest[i] = std::min(nearest[i], glm::length(c.Position() - square[i]));
        });
    f.Simulate(1.1f);
    for (size_t i = 0; i < square.size(); ++i) EXPECT_LT(nearest[i], 0.35f) << "point " << i;
    ExpectVec(c.Position(), {0, 0, 0}, 1e-4f);
}

TEST_F(TweenTest, DestroyedTargetsEndTheirTweensSilently) {
    SceneObject* o = f.scene->CreateObject("Doomed");
    int kills = 0;
    Tween t = Tweens::Move(o->GetTransform(), {1, 0, 0}, 1.0f).OnKill([&] { ++kills; });
    f.Frame();
    // Once the target is gone the tween has nothing to write to. It ends without its kill action,
    // so cleanup that must happen on destruction cannot rely on OnKill.
    f.scene->Destroy(o);
    f.Frame();
    f.Frame();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(kills, 0);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweens) {
    Transform& t = MakeObject();
    Tween chained;
    // The second tween is created while the tween system is finishing the first, so its storage
    // may change during the callback. Both take 0.1 s and fit into the 0.3 s simulated.
    Tween first = Tweens::MoveX(t, 1, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
        chained = Tweens::MoveY(t, 2, 0.1f).SetEase(Ease::Linear);
    });
    // Declared before it is assigned so that the setter can capture the handle by reference and
    // end its own tween while that tween is being updated.
    Tween self;
    self = Tweens::Float(0, 1, 1.0f, [&](float v) {
        if (v > 0.1f) self.Kill();
    });
    f.Simulate(0.3f);
    ExpectVec(t.Position(), {1, 2, 0}, 1e-5f);
    EXPECT_FALSE(self.IsActive());
}

TEST_F(TweenTest, AThrowingCallbackEndsOnlyItsTween) {
    LogCapture log;
    float other = 0;
    // Throws on its first value. The exception must be logged and end this tween without stopping
    // the other one in the same update.
    Tween bad = Tweens::Float(0, 1, 1.0f, [](float) { throw std::runtime_error("boom"); });
    Tween good = Tweens::Float(0, 1, 0.5f, [&](float v) { other = v; });
    f.Simulate(0.6f);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_EQ(other, 1);
    EXPECT_TRUE(log.Has(LogType::Exception, "boom"));
}

TEST_F(TweenTest, BodyMovesGoThroughTheBodysOwnCalls) {
    SceneObject* o = f.scene->CreateObject("Body");
    glm::vec3 body(0);
    int moves = 0;
    // Reads and writes through the two callbacks, while the object serves as the target by which
    // the tween can be found and killed.
    Tweens::BodyMove(
        *o, [&] { return body; },
        [&](glm::vec3 p) {
            body = p;
            ++moves;
            EXPECT_TRUE(Time::InFixedStep());
        },
        {0, 0, 2}, 0.1f)
        .SetUpdate(UpdateType::Fixed);
    f.Simulate(0.2f);
    ExpectVec(body, {0, 0, 2}, 1e-5f);
    // 0.1 s at 0.02 s a step makes five writes, the last of which lands on the end value; there is
    // no extra write afterwards.
    EXPECT_EQ(moves, 5);
    EXPECT_EQ(Tweens::Kill(o->GetTransform()), 0) << "already done";
}

TEST_F(TweenTest, RigidBodyMovesRunBeforeEachPhysicsStep) {
    SceneObject* hand = f.scene->CreateObject("Hand");
    hand->AddComponent<SphereCollider>();
    auto* body = hand->AddComponent<RigidBody>();
    body->SetKinematic(true);
    f.Frame(0.02f);  // the body joins the world in its first step
    // One unit in 0.1 s is 0.2 per step of 0.02 s, the distance expected after the next frame.
    Tween move = Tweens::Move(*body, {0, 0, 1}, 0.1f).SetEase(Ease::Linear);
    f.Frame(0.02f);
    // The step that ran the tween also moved the body: physics saw the new place in the same step.
    EXPECT_NEAR(body->Position().z, 0.2f, 1e-4f);
    EXPECT_NEAR(hand->GetTransform().Position().z, 0.2f, 1e-4f);
    // Passes 0.02 as the frame length so that a frame matches one physics step; the remaining four
    // steps fit with one to spare.
    f.Simulate(0.1f, 0.02f);
    EXPECT_NEAR(body->Position().z, 1, 1e-4f);
    EXPECT_FALSE(move.IsActive());
    Tweens::Rotate(*body, {0, 90, 0}, 0.04f);
    f.Simulate(0.06f, 0.02f);
    EXPECT_NEAR(AngleBetween(body->Rotation(), EulerToQuat({0, 90, 0})), 0, 0.5f);
}

TEST_F(TweenTest, NaNEndValuesAreRefused) {
    LogCapture log;
    Transform& t = MakeObject();
    // Refused when created: the returned handle is already dead, and the target is not written to,
    // so no NaN reaches the transform.
    Tween bad = Tweens::Move(t, {std::nanf(""), 0, 0}, 1.0f);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_TRUE(log.Has(LogType::Error, "Tweens.Move: refused a NaN or infinite end value or duration"));
    f.Frame();
    ExpectVec(t.Position(), {0, 0, 0}, 0);
}

}  // namespace
}  // namespace engine
