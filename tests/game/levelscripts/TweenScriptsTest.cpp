/*
 * Moves small motion scripts through simulated time and compares the resulting transforms with
 * values worked out by hand from the durations, delays and distances set on them. A scene test
 * builds bare objects, fills the script's public fields, then advances with scene->Tick for a
 * single game frame or StepFor for a stretch of physics-step frames. Fields must be set before the
 * first frame, because the scripts start from them. Many tests spend one Tick on start-up, so
 * later times run one frame ahead of the sums, and tolerances are chosen to absorb about a frame
 * of motion.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/core/LevelServices.h"
#include "game/gimmicks/movers/ConeWalkTween.h"
#include "game/levelscripts/motion/CurtainAndCrane.h"
#include "game/levelscripts/motion/EndlessTweens.h"
#include "game/levelscripts/motion/PressAndMoles.h"
#include "game/levelscripts/motion/SteppedSwings.h"
#include "game/levelscripts/motion/TweenedMoves.h"
#include "tests/game/levelscripts/ScriptScene.h"

namespace game {
namespace {

// Frame length in seconds, 50 frames a second. The ring test expects one physics step to turn 360
// * kStep degrees, so this has to equal the engine's physics step.
constexpr float kStep = 0.02f;

// StepFor rounds instead of truncating: a float quotient such as 0.06 / 0.02 can land just below
// 3, and cutting it off would lose a whole frame.
struct TweenScene : test::ScriptScene {
    /// The physics-step frames (PhysicsSteps) that make up `seconds`; Simulate runs game frames.
    void StepFor(float seconds) { PhysicsSteps(static_cast<int>(std::lround(seconds / kStep))); }
    /// Angle in degrees about y of a rotation that turns only about y.
    static float Yaw(glm::quat q) {
        // Turns the +z axis by q and reads its heading in the xz plane, so a quarter turn that
        // takes +z to +x gives 90. The result lies between -180 and 180, and a half turn may come
        // out with either sign, which is why callers use abs or fmod near there.
        glm::vec3 f = q * glm::vec3(0, 0, 1);
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

// Even parts turn by a positive angle and odd ones by a negative one, 180 degrees except for the
// last, which turns 90 but keeps the sign of its index: part 3 of 4 gives -90, part 2 of 3 gives
// 90. A single part is also the last, hence 90.
TEST(CartainBehavior, ForwardAnglesAlternateAndTheLastPartTurnsAQuarter) {
    const struct {
        int index, count;
        float angle;
    } cases[] = {{0, 4, 180}, {1, 4, -180}, {2, 4, 180}, {3, 4, -90}, {2, 3, 90}, {0, 1, 90}, {1, 2, -90}};
    for (const auto& k : cases)
        EXPECT_EQ(CartainBehavior::ForwardAngle(k.index, k.count), k.angle) << k.index << " of " << k.count;
}

TEST_F(TweenScene, CurtainPartsSwingInTurnForwardThenBackFromTheLastPart) {
    auto* c = Object("Curtains")->AddComponent<CartainBehavior>();
    engine::SceneObject* parts[3];
    for (int i = 0; i < 3; ++i) {
        parts[i] = Object("Part");
        c->curtains.push_back(parts[i]);
    }
    // Part i starts i * 0.2 s in and takes 0.4 s, so three parts finish at 0.8 s. At 0.3 s part 0
    // is at 180 * 0.3 / 0.4 = 135 and part 1 at -180 * 0.1 / 0.4 = -45.
    c->duration = 0.4f;
    c->delayAddAmount = 0.2f;
    // Starts the first swing without `set` being raised.
    c->isSetOnStart = true;
    auto yaw = [&](int i) { return Yaw(parts[i]->GetTransform().LocalRotation()); };

    StepFor(0.3f);  // part 0 is 3/4 of the way, part 1 a quarter, part 2 not started
    EXPECT_NEAR(yaw(0), 135, 2);
    EXPECT_NEAR(yaw(1), -45, 2);
    EXPECT_NEAR(yaw(2), 0, 1e-3f);
    EXPECT_TRUE(c->isMoving);
    c->set = true;  // raised while moving: ignored
    StepFor(0.6f);
    EXPECT_NEAR(std::abs(yaw(0)), 180, 1e-2f);
    EXPECT_NEAR(yaw(2), 90, 1e-2f) << "the last part turns a quarter";
    // 0.9 s have passed and the swing ended at 0.8 s. A request remembered from mid-swing would
    // have begun the backward swing by now, so this also shows that it was dropped.
    EXPECT_FALSE(c->isMoving);
    EXPECT_FALSE(c->isForward) << "the next call swings back";

    c->set = true;
    StepFor(0.3f);  // backward: the last part leads
    // One frame is allowed for the script to notice `set`: 90 - 90 * 0.28 / 0.4 = 27 degrees. A
    // frame is worth 4.5 degrees, so the tolerance of 6 forgives one frame either way. Part 0
    // starts back only after two delays, 0.4 s, and has not moved yet.
    EXPECT_NEAR(yaw(2), 90 - 90 * (0.3f - kStep) / 0.4f, 6) << "the last part is on its way back";
    EXPECT_NEAR(std::abs(yaw(0)), 180, 1e-2f) << "the first part waits its turn";
    StepFor(0.6f);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(yaw(i), 0, 1e-2f) << "part " << i;
    EXPECT_FALSE(c->isMoving);
}

TEST_F(TweenScene, RingTurnsInPhysicsStepsWhileTheClockAndUfoTurnEachFrame) {
    // A frame shorter than the physics step runs no physics step: only frame tweens move.
    auto* ringObject = Object("Ring");
    auto* ring = ringObject->AddComponent<Ring>();
    ring->_rotation = {0, 360, 0};
    ring->_duration = 1;
    auto* clockObject = Object("Clock");
    auto* clock = clockObject->AddComponent<xo_2_clock>();
    clock->_rotation = {0, 360, 0};
    clock->_duration = 1;
    auto* ufoObject = Object("Ufo");
    auto* saucer = Object("Saucer");
    auto* ufo = ufoObject->AddComponent<UFO>();
    ufo->lowerBody = saucer;
    ufo->rotateSpeed = 1;

    // The starting angles are read after this frame, so whatever the scripts turn during start-up
    // does not count in the differences below.
    scene->Tick(kStep);  // start-up frame
    float ring0 = Yaw(ringObject->GetTransform().LocalRotation());
    float clock0 = Yaw(clockObject->GetTransform().LocalRotation());
    float ufo0 = Yaw(saucer->GetTransform().LocalRotation());
    // Five frames of 0.005 s make 0.025 s. The frame-driven clock and saucer turn 360 * 0.025 = 9
    // degrees, while the ring gets one step of 0.02 s, 7.2 degrees. The tolerance of 0.2 keeps the
    // two apart.
    for (int i = 0; i < 5; ++i) scene->Tick(kStep / 4);  // 1.25 steps of time: at most one physics step
    float ringTurn = Yaw(ringObject->GetTransform().LocalRotation()) - ring0;
    EXPECT_NEAR(Yaw(clockObject->GetTransform().LocalRotation()) - clock0, 360 * 1.25f * kStep, 0.2f);
    EXPECT_NEAR(Yaw(saucer->GetTransform().LocalRotation()) - ufo0, 360 * 1.25f * kStep, 0.2f);
    EXPECT_NEAR(ringTurn, 360 * kStep, 0.2f) << "one physics step's worth";

    StepFor(2.0f);  // endless: still turning after two laps
    float before = Yaw(ringObject->GetTransform().LocalRotation());
    StepFor(0.1f);
    // Adding 360 before fmod removes the jump from 180 to -180: from 170 to -154 the difference is
    // -324, which becomes 36, the turn for 0.1 s at 360 degrees a second.
    EXPECT_NEAR(std::fmod(Yaw(ringObject->GetTransform().LocalRotation()) - before + 360, 360), 36, 1);
    ring->Kill();
    before = Yaw(ringObject->GetTransform().LocalRotation());
    StepFor(0.1f);
    EXPECT_EQ(Yaw(ringObject->GetTransform().LocalRotation()), before) << "killed";
}

TEST_F(TweenScene, ButtonIgnoresPushesWhilePushingAndRaisesItsEventAtTheBottom) {
    auto* top = Object("Top", {0, 1, 0});
    auto* base = Object("Base", {0, 0.8f, 0});
    auto* button = Object("Button")->AddComponent<GimiicButtonPress>();
    button->buttonTop = top;
    button->buttonBase = base;
    int pushed = 0;
    // The binding keeps the address of `count`, and the lambda refers to `pushed`, so both locals
    // must outlive every push in this test. Calling through a real binding checks the event itself
    // and not just the motion.
    engine::MethodInfo count{"Count", engine::MethodArgKind::None,
                             [&](engine::Component&, const engine::MethodArg&) { ++pushed; }};
    button->onPushed.bindings.push_back({engine::Ref<engine::Component>(button), &count, {}});
    scene->Tick(kStep);

    // The bottom is reached between 0.06 and 0.12 s after a push, and the button is free again by
    // 0.36 s. The steps below sample both sides of those moments.
    button->OnPushed();
    StepFor(0.06f);
    button->OnPushed();  // still on its way down
    EXPECT_EQ(pushed, 0);
    StepFor(0.06f);
    EXPECT_EQ(pushed, 1);
    EXPECT_TRUE(button->IsPushing()) << "on its way back up";
    StepFor(0.24f);
    // Still one after the whole press: the push made on the way down was neither counted nor kept
    // for later.
    EXPECT_EQ(pushed, 1);
    EXPECT_FALSE(button->IsPushing());
    EXPECT_NEAR(top->GetTransform().Position().y, 1, 1e-4f) << "back where it started";
    button->OnPushed();
    StepFor(0.4f);
    EXPECT_EQ(pushed, 2);
}

TEST_F(TweenScene, TrainLeavesOnlyForDeadRagdollPartsAtItsSpeed) {
    const struct {
        int layer;
        bool departs;
    } cases[] = {{0, false}, {9, false}, {10, false}, {6, true}};
    for (const auto& k : cases) {
        auto* train = Object("Train", {-10, 1, 0});
        auto* trigger = Object("Track")->AddComponent<TriggerTrain>();
        trigger->train = train;
        trigger->_speed = 30;
        auto* part = Object("Part");
        part->SetLayer(k.layer);
        auto* collider = part->AddComponent<engine::BoxCollider>();
        // Called directly, with no physics overlap, so the collider serves only to carry its
        // object and that object's layer to the trigger.
        trigger->OnTriggerEnter(*collider);
        EXPECT_EQ(trigger->Departed(), k.departs) << "layer " << k.layer;
        StepFor(1.0f);  // 60 m at 30 m/s takes 2 s
        // One second at 30 m/s takes the train from -10 to 20. A frame is worth 0.6 m, just inside
        // the tolerance.
        EXPECT_NEAR(train->GetTransform().Position().x, k.departs ? 20 : -10, 0.7f) << "layer " << k.layer;
        StepFor(1.2f);
        EXPECT_NEAR(train->GetTransform().Position().x, k.departs ? TriggerTrain::kGoalX : -10, 1e-3f);
        trigger->OnTriggerEnter(*collider);  // a second corpse does not send it again
        EXPECT_EQ(train->GetTransform().Position().y, 1);
        // All three objects go before the next case, so that a train or part left behind cannot
        // take part in it.
        scene->DestroyImmediate(train);
        scene->DestroyImmediate(&trigger->Object());
        scene->DestroyImmediate(part);
    }
}

TEST_F(TweenScene, TrainLeavesForADeadPartLandingInTheCrossingOrDyingThere) {
    // A living part (layer 9) inside the crossing sends nothing until it turns dead (layer 6) there.
    const struct {
        glm::vec3 from;
        int layer;
        bool killedInside;
    } cases[] = {{{0, 3, 0}, TriggerTrain::kDeadRagdollLayer, false}, {{0, 0.5f, 0}, 9, true}};
    // The first case drops a part that is already dead from above the zone; the second holds a
    // living part at the zone's centre and changes its layer there.
    for (const auto& k : cases) {
        auto* train = Object("Train", {-10, 1, 0});
        auto* crossing = Object("Crossing", {0, 0.5f, 0});
        auto* zone = crossing->AddComponent<engine::BoxCollider>();
        zone->SetSize({4, 1, 4});
        zone->SetTrigger(true);
        auto* trigger = crossing->AddComponent<TriggerTrain>();
        trigger->train = train;
        auto* part = Object("Part", k.from);
        part->SetLayer(k.layer);
        part->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
        // Dynamic parts fall under gravity, kinematic ones stay put. The falling box has 1.85 m to
        // go from its lower face at 2.85 to the zone's top at 1, about 0.6 s, so the one second
        // below is enough.
        part->AddComponent<engine::RigidBody>()->SetKinematic(k.killedInside);
        StepFor(1);
        EXPECT_EQ(trigger->Departed(), !k.killedInside);
        // Changes nothing in the first case. In the second the part does not enter again, so the
        // train leaves only if the layer is looked at while the part remains inside.
        part->SetLayer(TriggerTrain::kDeadRagdollLayer);
        StepFor(0.1f);
        EXPECT_TRUE(trigger->Departed());
        for (auto* o : {train, crossing, part}) scene->DestroyImmediate(o);
    }
}

TEST_F(TweenScene, DogeWaitsThenGoesOutAndBackWithItsDelaysUntilKilled) {
    auto* o = Object("Target", {1, 0, 0});
    auto* body = o->AddComponent<engine::RigidBody>();
    body->SetKinematic(true);
    auto* doge = o->AddComponent<Doge>();
    doge->_rigidbody = body;
    doge->_move = {2, 0, 0};
    doge->_duration = 0.5f;
    doge->startDelay = 0.3f;
    doge->delay1 = 0.2f;
    doge->delay2 = 0.4f;
    // A linear ease makes half the time half the distance, so the mid-leg rows of the timeline can
    // expect exactly x = 2. One frame moves 2 * 0.02 / 0.5 = 0.08, inside the tolerance of 0.1.
    doge->_ease = engine::Ease::Linear;
    auto x = [&] { return o->GetTransform().Position().x; };
    // `after` is the time since the previous row, not since the start. The first wait is 0.3 + 0.2
    // = 0.5 s, but the second outward leg waits only 0.2 s: the start delay is spent once, the leg
    // delays come round on each lap.
    const struct {
        float after, x;
        const char* what;
    } timeline[] = {{0.5f, 1, "start delay and the first leg's delay"},
                    {0.25f, 2, "half way out"},
                    {0.25f, 3, "out"},
                    {0.4f, 3, "the way back waits its own delay"},
                    {0.5f, 1, "back"},
                    {0.2f, 1, "the next leg's delay"},
                    {0.25f, 2, "out again"}};
    scene->Tick(kStep);
    for (const auto& step : timeline) {
        StepFor(step.after);
        EXPECT_NEAR(x(), step.x, 0.1f) << step.what;
    }
    // Kill also takes the component off the object, as the last check shows, so `doge` must not be
    // used after this test has moved on.
    doge->Kill();
    float at = x();
    StepFor(0.5f);
    EXPECT_EQ(x(), at) << "killed";
    EXPECT_EQ(o->GetComponent<Doge>(), nullptr) << "and removed";
}

TEST(SampleKeyCurve, LinearBetweenKeysAndFlatOutside) {
    // Keys are (time, value) pairs. At 0.25 the curve is half way from (0, 0) to (0.5, 1) and
    // gives 0.5; at -1 and 2 it holds the first and last values. The two keys sharing a time must
    // not lead to a division by their zero distance.
    const std::vector<glm::vec2> pulse{{0, 0}, {0.5f, 1}, {1, 0}};
    const struct {
        std::vector<glm::vec2> keys;
        float t, value;
    } cases[] = {
        {pulse, 0, 0},          {pulse, 0.25f, 0.5f},
        {pulse, 0.5f, 1},       {pulse, 0.75f, 0.5f},
        {pulse, 1, 0},          {pulse, -1, 0},
        {pulse, 2, 0},          {{}, 0.3f, 0.3f},          // no keys: a ramp
        {{{0.2f, 4}}, 0.9f, 4}, {{{0, 1}, {0, 3}}, 0, 1},  // a step at one time
    };
    for (const auto& k : cases) EXPECT_NEAR(SampleKeyCurve(k.keys, k.t), k.value, 1e-6f) << "t = " << k.t;
}

TEST_F(TweenScene, MouthSymbolThrobsAndFlipsItsTiltEveryRotationLoopInPhysicsSteps) {
    auto* symbol = Object("Note");
    // A base scale other than 1 shows that the target multiplies it: 2 * 1.5 = 3 at the peak.
    symbol->GetTransform().SetLocalScale({2, 2, 2});
    auto* c = Object("Song")->AddComponent<SymbolOnMouthController>();
    c->symbol = symbol;
    c->scaleAnimationTargetScale = 1.5f;
    c->rotationAnimationAngle = 20;
    scene->Tick(kStep);
    // The start-up frame already used kStep, so this brings the total to 0.5 s.
    StepFor(0.5f - kStep);  // half a loop: both curves at their peak
    EXPECT_NEAR(symbol->GetTransform().LocalScale().x, 3, 0.1f);
    glm::vec3 e = symbol->GetTransform().LocalEulerAngles();
    EXPECT_NEAR(e.y, 180, 0.1f);
    EXPECT_NEAR(e.z, 20, 1);
    EXPECT_GT(c->RotationSign(), 0);
    StepFor(1.0f);  // half way through the second loop: tilted the other way
    EXPECT_LT(c->RotationSign(), 0);
    // A tilt of -20 may be reported as -20 or 340; adding 360 and taking fmod turns both into 340.
    EXPECT_NEAR(std::fmod(symbol->GetTransform().LocalEulerAngles().z + 360, 360), 340, 1);
    EXPECT_NEAR(symbol->GetTransform().LocalScale().x, 3, 0.1f) << "the scale loop keeps its own time";

    glm::vec3 s = symbol->GetTransform().LocalScale();
    scene->Tick(kStep / 4);  // no physics step in this frame: nothing applied
    EXPECT_EQ(symbol->GetTransform().LocalScale(), s);
}

TEST_F(TweenScene, SwingIsSteppedEachFrameBetweenItsEnds) {
    auto* o = Object("Conductor");
    auto* swing = o->AddComponent<qe_10>();
    // 80 degrees in 0.8 s is 100 degrees a second, or 2 a frame. The start-up frame already counts
    // as one, so later samples are about 2 degrees off the round values, which the tolerance of
    // 2.5 allows.
    swing->from = {0, 0, 0};
    swing->to = {0, 80, 0};
    scene->Tick(kStep);  // Start, and the first step reports one frame in
    EXPECT_NEAR(Yaw(o->GetTransform().LocalRotation()), 80 * kStep / 0.8f, 1e-3f);
    StepFor(0.4f);
    EXPECT_NEAR(Yaw(o->GetTransform().LocalRotation()), 40, 2.5f);
    StepFor(0.4f);
    EXPECT_NEAR(Yaw(o->GetTransform().LocalRotation()), 80, 2.5f);
    StepFor(0.4f);
    EXPECT_NEAR(Yaw(o->GetTransform().LocalRotation()), 40, 2.5f) << "on the way back";
    // Frames are what count: ten short frames advance it as much as ten long ones would by time.
    float before = Yaw(o->GetTransform().LocalRotation());
    for (int i = 0; i < 10; ++i) scene->Tick(kStep / 2);
    // Ten frames of 0.01 s are 0.1 s, which is 10 degrees. The swing is on its way back, so the
    // angle falls and the earlier reading comes first in the subtraction.
    EXPECT_NEAR(before - Yaw(o->GetTransform().LocalRotation()), 80 * 10 * kStep / 2 / 0.8f, 1);
    EXPECT_TRUE(swing->Running());
}

TEST_F(TweenScene, MoleRisesFromARandomSpotSinksAndRestsBeforeTheNextOne) {
    auto* mole = Object("Mole", {0, -5, 0});
    auto* game = Object("Game")->AddComponent<mogura>();
    game->mole = mole;
    // The spots differ in x and neither lies at the mole's starting x, so the position check tells
    // which spot was taken and that the mole really went there.
    glm::vec3 spots[] = {{-2, -1, 4}, {2, -1, 4}};
    for (auto p : spots) game->hidingSpots.push_back(Object("Spot", p));
    game->moveDistance = 1;
    game->moveTime = 0.5f;

    scene->Tick(kStep);
    for (int cycle = 0; cycle < 3; ++cycle) {
        // Checked before the body of the loop, because LastSpot is used as an index just below and
        // needs a pick to have been made.
        ASSERT_FALSE(game->IsIdle());
        glm::vec3 low = spots[game->LastSpot()] + mogura::kSpotOffset;
        EXPECT_NEAR(mole->GetTransform().Position().x, low.x, 1e-4f) << "at the spot";
        EXPECT_NEAR(mole->GetTransform().Position().z, low.z, 1e-4f);
        float top = low.y;
        int frames = 0;
        // The highest point is tracked frame by frame since the mole starts sinking as soon as it
        // gets there. The limit of 500 frames, 10 s, ends the loop if the cycle never does.
        while (!game->IsIdle() && frames < 500) {
            scene->Tick(kStep);
            top = std::max(top, mole->GetTransform().Position().y);
            ++frames;
        }
        EXPECT_NEAR(top, low.y + 1, 1e-3f) << "up by the distance";
        EXPECT_NEAR(mole->GetTransform().Position().y, low.y, 1e-4f) << "and back down";
        // Up, down and the rest; a frame more for the sequence to start and one to see it end.
        EXPECT_NEAR(frames * kStep, 2 * 0.5f + mogura::kRestSeconds, 2.5f * kStep) << "cycle " << cycle;
        scene->Tick(kStep);  // the next pick
    }
}

TEST_F(TweenScene, PressCyclesEveryDownWaitUpWaitAndSendsTheWorkDownTheLine) {
    auto* pusher = Object("Pusher", {0, 3, 0});
    // The egg and the worker begin far from the line, so finding them at their start points proves
    // that the press put them there.
    auto* egg = Object("Egg", {9, 9, 9});
    auto* enemyObject = Object("Worker", {9, 9, 9});
    auto* body = enemyObject->AddComponent<engine::RigidBody>();
    body->SetKinematic(true);
    auto* f = Object("Line")->AddComponent<Factory>();
    f->pusher = pusher;
    f->distance = 2;
    f->down = 0.2f, f->wait1 = 0.2f, f->up = 0.6f, f->wait2 = 0.2f;  // 1.2 s a cycle
    f->egg = egg;
    f->eggStartPoint = Object("EggStart", {0, 0.5f, 0});
    f->pusherPoint = Object("EggUp", {0, 2.5f, 0});
    f->enemy = body;
    f->enemyStartPoint = Object("Start", {0, 0, 1});
    f->endPoint = Object("End", {0, 0, -5});

    scene->Tick(kStep);
    // Counted from the start of the cycle, the press lands at 0.2 s, the rise runs from 0.4 to 1.0
    // s and the next press lands at 1.4 s. The checks fall at about 0.2, 0.7, 1.0 and 1.4 s.
    StepFor(0.2f);
    EXPECT_EQ(f->Presses(), 1);
    EXPECT_NEAR(pusher->GetTransform().Position().y, 1, 1e-3f) << "down by the distance";
    EXPECT_NEAR(egg->GetTransform().Position().y, 0.5f, 1e-4f) << "snapped to its start";
    StepFor(0.5f);  // 0.3 s into the rise
    EXPECT_LT(enemyObject->GetTransform().Position().z, 0) << "on its way to the end";
    EXPECT_GT(enemyObject->GetTransform().Position().z, -5);
    StepFor(0.3f);
    EXPECT_NEAR(pusher->GetTransform().Position().y, 3, 1e-3f);
    EXPECT_NEAR(egg->GetTransform().Position().y, 2.5f, 1e-3f);
    EXPECT_NEAR(enemyObject->GetTransform().Position().z, -5, 1e-3f);
    StepFor(0.4f);  // the next press lands 1.2 s after the first
    EXPECT_EQ(f->Presses(), 2);
    EXPECT_NEAR(enemyObject->GetTransform().Position().z, 1, 1e-3f) << "back at the start";
}

TEST_F(TweenScene, CraneGoesDownPinchesRisesMovesAsideOpensAndComesBackTheOtherWay) {
    auto* arm = Object("Arm", {0, 5, 0});
    engine::SceneObject* pinch[2] = {Object("PinchL"), Object("PinchR")};
    auto* crane = Object("Claw")->AddComponent<CraneBehavior>();
    crane->arm = arm;
    crane->pinches = {pinch[0], pinch[1]};
    crane->armDownAmount = 2;
    crane->armHorizontalMoveAmount = 3;
    crane->moveDuration = 0.5f;
    crane->pinchDuration = 0.2f;
    auto roll = [&](int i) { return pinch[i]->GetTransform().LocalEulerAngles().z; };
    // Arm position at the end of each leg: down, pinch, up, aside, open. The second row repeats
    // them with the sideways move reversed, from x = 3 back to 0.
    const glm::vec3 ends[] = {{0, 3, 0}, {0, 3, 0}, {0, 5, 0}, {3, 5, 0}, {3, 5, 0},   // first cycle
                              {3, 3, 0}, {3, 3, 0}, {3, 5, 0}, {0, 5, 0}, {0, 5, 0}};  // and back
    const float lengths[] = {0.5f, 0.2f, 0.5f, 0.5f, 0.1f};
    scene->Tick(kStep);
    for (int i = 0; i < 10; ++i) {
        // Looked at just before each leg ends: the sequence began in the frame that built it.
        StepFor(lengths[i % 5] - 2 * kStep);
        EXPECT_NEAR(glm::distance(arm->GetTransform().Position(), ends[i]), 0, 0.05f) << "leg " << i;
        if (i % 5 == 1) {
            EXPECT_NEAR(roll(0) + roll(1), 2 * CraneBehavior::kClosedAngle, 1) << "closed";
        }
        if (i % 5 == 4) {
            // The opening leg lasts five frames and is seen two before its end, so the angles may
            // still be short of open; hence a wider tolerance than for closed.
            EXPECT_NEAR(roll(0) + roll(1), 2 * CraneBehavior::kOpenAngle, 4) << "open";
        }
        StepFor(2 * kStep);
    }
}

/// Messages logged while it lives.
struct LogLines {
    // The callback captures `this`, so the object must stay where it was built: a copy or move
    // would leave the subscription writing to the old address.
    LogLines()
        : id(engine::Log::Subscribe([this](const engine::LogEntry& e) { lines.push_back(e.message); })) {}
    // Without this the log would go on calling into a destroyed object after the test.
    ~LogLines() { engine::Log::Unsubscribe(id); }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    // Declared before `id` because members are initialised in that order: the list must exist
    // before subscribing, in case a message arrives at once.
    std::vector<std::string> lines;
    int id;
};

TEST_F(TweenScene, CarDrivesToTheGoalAgainAndAgainLoggingOneEmptyLineADrive) {
    LogLines log;
    auto* car = Object("Car", {3, 0.5f, 20});
    auto* body = car->AddComponent<engine::RigidBody>();
    body->SetKinematic(true);
    auto* accident = Object("Traffic")->AddComponent<CarAccident>();
    accident->body = body;
    // The goal differs from the car in all three axes, so a drive that also moved x would show up
    // in the check below.
    accident->goal = Object("Goal", {-7, -7, -4});
    accident->duration = 2;
    scene->Tick(kStep);
    StepFor(1.4f);
    EXPECT_EQ(log.Count(""), 0);
    StepFor(0.2f);
    EXPECT_EQ(log.Count(""), 1) << "1.5 s into the drive";
    StepFor(0.36f);  // a frame before the end of the drive
    EXPECT_NEAR(car->GetTransform().Position().z, -4, 0.5f);
    EXPECT_EQ(car->GetTransform().Position().x, 3) << "only z moves";
    // About 3.58 s in all, 1.58 s into the second drive and just past its 1.5 s message.
    StepFor(1.6f);
    EXPECT_EQ(log.Count(""), 2) << "the next drive";
    EXPECT_GT(car->GetTransform().Position().z, 0) << "it started again from the far end";
}

TEST_F(TweenScene, ConeFallsOffOnceWhenAnotherConeHitsIt) {
    LogLines log;
    auto* bearer = Object("Bearer");
    auto* walk = bearer->AddComponent<ConeWalkTween>();
    auto* coneObject = Object("Cone", {0, 2, 0});
    auto* coneBody = coneObject->AddComponent<engine::RigidBody>();
    coneBody->SetKinematic(true);
    coneBody->SetUseGravity(false);
    walk->ConeTransform = coneObject;
    walk->_coneRigidbody = coneBody;
    auto* cone = coneObject->AddComponent<ConeBehavior>();
    cone->coneWalkTween = walk;
    auto* otherCone = Object("OtherCone")->AddComponent<ConeBehavior>();
    auto* wall = Object("Wall");

    // Only gameObject is filled in, so what the cone decides rests on the object it struck.
    engine::Collision byWall;
    byWall.gameObject = wall;
    cone->OnCollisionEnter(byWall);
    EXPECT_FALSE(walk->isConeKilled) << "a wall is neither the hand nor a cone";
    EXPECT_EQ(log.Count("hit"), 0);

    engine::Collision byCone;
    byCone.gameObject = &otherCone->Object();
    cone->OnCollisionEnter(byCone);
    EXPECT_TRUE(walk->isConeKilled);
    EXPECT_FALSE(coneBody->IsKinematic()) << "knocked off";
    coneBody->SetKinematic(true);  // caught again: a second hit must not knock it off again
    cone->OnCollisionEnter(byCone);
    // Both cone hits log the message, but only the first knocks the cone off: the body made
    // kinematic by hand stays so.
    EXPECT_EQ(log.Count("hit"), 2);
    EXPECT_TRUE(coneBody->IsKinematic());
}

/// A level that is won when the test says so.
struct FakeLevel : LevelServices {
    // Set by Complete and read by Completed. The other services do nothing or return null, so a
    // script tested with this level must not need effects, input or enemies.
    bool won = false;
    void HitStop(float) override {}
    EffectManager* Effect() const override { return nullptr; }
    InputManager* Input() const override { return nullptr; }
    void ShakeCamera() override {}
    void HideFingerHint() override {}
    bool Showcase() const override { return false; }
    EnemyParent* Enemies() const override { return nullptr; }
    void IncrementKillCount() override {}
    void Complete() override { won = true; }
    bool Completed() const override { return won; }
};

TEST_F(TweenScene, BannerMovesOnceTheLevelIsWonAndOnlyThen) {
    auto* levelObject = Object("Level");
    auto* level = levelObject->AddComponent<FakeLevel>();
    auto* banner = Object("Banner", {0, 8, 0});
    auto* mover = Object("Finale")->AddComponent<OnCompleteMove>();
    // The script is not handed the level through a field; its object is placed under the level's
    // before the first frame.
    mover->Object().GetTransform().SetParent(&levelObject->GetTransform());
    mover->target = banner;
    mover->goal = Object("Drop", {0, 4, 0});
    // The banner covers 4 m within the 0.4 s below, so this cannot be metres a second, at which
    // the drop would take over 13 s.
    mover->speed = 0.3f;
    StepFor(1);
    EXPECT_EQ(banner->GetTransform().Position().y, 8) << "not before the win";
    level->Complete();
    StepFor(0.4f);
    EXPECT_NEAR(banner->GetTransform().Position().y, 4, 1e-3f);
    // Put back by hand while the level is still won: a script that acted on the state every frame
    // would pull it down again.
    banner->GetTransform().SetPosition({0, 8, 0});
    StepFor(0.4f);
    EXPECT_EQ(banner->GetTransform().Position().y, 8) << "once only";
}

TEST_F(TweenScene, MoverScalesToTwoKeepingSignsAndPinsItsBodyAtThePoint) {
    // Each axis ends at size 2 with the sign it had, whatever its size was, so mirrored objects
    // stay mirrored: (-1, 0.5, 3) becomes (-2, 2, 2).
    const struct {
        glm::vec3 scale, expected;
    } cases[] = {{{1, 1, 1}, {2, 2, 2}}, {{-1, 0.5f, 3}, {-2, 2, 2}}, {{0.2f, -0.2f, -4}, {2, -2, -2}}};
    for (const auto& k : cases) {
        auto* o = Object("Puck", {0, 0, 0});
        o->GetTransform().SetLocalScale(k.scale);
        auto* body = o->AddComponent<engine::RigidBody>();
        auto* mover = o->AddComponent<Mover>();
        mover->duration = 0.5f;
        mover->point = Object("Bell", {0, 4, 2});
        scene->Tick(kStep);
        mover->Move();
        EXPECT_TRUE(body->IsKinematic()) << "the move, not gravity, drives it";
        StepFor(0.6f);
        EXPECT_TRUE(mover->Pinned());
        EXPECT_NEAR(glm::distance(o->GetTransform().LocalScale(), k.expected), 0, 1e-4f);
        body->SetKinematic(false);  // made dynamic again: still held at the point (less one step of fall)
        StepFor(0.3f);
        // One step of fall is about 9.81 * 0.02 * 0.02 = 0.004 m, and half as much again is
        // allowed. A body let go for 0.3 s would have dropped about 0.44 m.
        EXPECT_NEAR(glm::distance(o->GetTransform().Position(), glm::vec3(0, 4, 2)), 0,
                    9.81f * kStep * kStep * 1.5f);
        scene->DestroyImmediate(o);
    }
}

}  // namespace
}  // namespace game
