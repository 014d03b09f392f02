// Pushes, movers, spinners and hinges that run in the physics step.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/levelscripts/physics/Hinges.h"
#include "game/levelscripts/physics/Launchers.h"
#include "game/levelscripts/physics/Movers.h"
#include "game/levelscripts/physics/Orbits.h"
#include "game/levelscripts/physics/Rotators.h"
#include "game/player/ThrowableObject.h"
#include "tests/game/levelscripts/ScriptScene.h"

namespace game {
namespace {

constexpr float kStep = 0.02f;

struct PhysicsScripts : test::ScriptScene {
    /// A free 1 kg ball without gravity, so only the script moves it.
    engine::RigidBody* Ball(const char* name, glm::vec3 at, bool gravity = false) {
        auto* o = Object(name, at);
        o->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
        auto* body = o->AddComponent<engine::RigidBody>();
        body->SetUseGravity(gravity);
        return body;
    }
    // Ticks one step at a time, so each frame holds a single physics step and n can be read as a
    // step count.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) scene->Tick(kStep);
    }
};

// Compares by distance, which covers the three axes with one tolerance, and prints the actual
// vector because a distance alone does not show which axis is off.
void ExpectNear(glm::vec3 a, glm::vec3 b, float tolerance, const std::string& what) {
    EXPECT_NEAR(glm::distance(a, b), 0, tolerance)
        << what << ": (" << a.x << ", " << a.y << ", " << a.z << ")";
}

// Launcher calls are queued and replayed in call order by the next physics step. Order matters
// because SetSpeed rescales the velocity present at its turn: after Launch(6) on 2 kg it stretches
// 3 m/s to 10, but placed first it finds a body at rest, has no direction to scale, and leaves the
// launch at 3.
TEST_F(PhysicsScripts, LauncherCallsLandInTheNextPhysicsStepInTheOrderMade) {
    struct Case {
        const char* what;
        std::function<void(Launcher&)> calls;
        glm::vec3 velocity;  // after one step; the launcher faces +x
    };
    const Case cases[] = {
        {"launch: forward impulse over the 2 kg mass", [](Launcher& l) { l.Launch(6); }, {3, 0, 0}},
        {"launch up", [](Launcher& l) { l.LaunchUp(4); }, {0, 2, 0}},
        {"one step of acceleration", [](Launcher& l) { l.LaunchWithAcceleration(50); }, {50 * kStep, 0, 0}},
        {"speed set after the launch keeps its direction",
         [](Launcher& l) {
             l.Launch(6);
             l.SetSpeed(10);
         },
         {10, 0, 0}},
        {"speed set before the launch does nothing at rest",
         [](Launcher& l) {
             l.SetSpeed(10);
             l.Launch(6);
         },
         {3, 0, 0}},
        {"two launches add up",
         [](Launcher& l) {
             l.Launch(2);
             l.LaunchUp(2);
         },
         {1, 1, 0}},
    };
    for (const auto& c : cases) {
        // Destroys the old scene before the next one is built. A plain assignment would construct
        // the new scene first, and both would exist for a moment.
        scene.reset();
        scene = std::make_unique<engine::Scene>("Launcher");
        auto* body = Ball("Projectile", {0, 5, 0});
        body->SetMass(2);
        // Turns the body's forward axis from +z to +x, the direction the table expects for Launch.
        body->GetTransform().SetEulerAngles({0, 90, 0});
        auto* launcher = body->Object().AddComponent<Launcher>();
        c.calls(*launcher);
        EXPECT_EQ(body->Velocity(), glm::vec3(0)) << c.what << ": nothing before the physics step";
        Steps(1);
        // The queue must be empty even after a call that had no effect, or it would be replayed in
        // a later step.
        EXPECT_EQ(launcher->PendingCount(), 0u) << c.what;
        ExpectNear(body->Velocity(), c.velocity, 1e-3f, c.what);
    }
}

TEST_F(PhysicsScripts, LauncherStartLaunchReachesABodyThatWasNotInTheWorldYet) {
    // Built inactive, as template instances are: the body joins the world only on activation.
    auto* holder = Object("Holder");
    // Keeps the projectile out of the world while its components and fields are set, so the start
    // launch has to wait for a body that appears later.
    holder->SetActive(false);
    auto* o = scene->CreateObject("Projectile", &holder->GetTransform());
    o->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
    auto* body = o->AddComponent<engine::RigidBody>();
    body->SetUseGravity(false);
    auto* launcher = o->AddComponent<Launcher>();
    launcher->startLaunch = true;
    launcher->initialLaunchPower = 5;
    holder->SetActive(true);
    Steps(1);
    // The projectile is not rotated, so forward is +z, and an impulse of 5 on the default 1 kg
    // gives 5 m/s.
    ExpectNear(body->Velocity(), {0, 0, 5}, 1e-3f, "launched forward once");
    Steps(5);
    ExpectNear(body->Velocity(), {0, 0, 5}, 1e-3f, "and only once");
}

TEST_F(PhysicsScripts, PipeBlowsOnceAtItsTime) {
    auto* target = Ball("Ball", {0, 0, 0});
    auto* pipe = Object("Pipe")->AddComponent<Pipe>();
    pipe->targetRigidbody = target;
    pipe->duration = 0.1f;  // five steps
    pipe->power = 3;
    Steps(4);
    EXPECT_FALSE(pipe->Fired());
    EXPECT_EQ(target->Velocity(), glm::vec3(0));
    Steps(1);
    EXPECT_TRUE(pipe->Fired());
    ExpectNear(target->Velocity(), {0, 3, 0}, 1e-3f, "one impulse up");
    // Twenty steps are 0.4 s, four more times the pipe's duration. A timer that restarted would
    // have added 3 m/s each time.
    Steps(20);
    ExpectNear(target->Velocity(), {0, 3, 0}, 1e-3f, "never again");
}

TEST_F(PhysicsScripts, TrampolineThrowsALandingBodyAlongItsUpAndFountainLiftsWhatIsInside) {
    // The pad's top is at y = 0. The ball has radius 0.25 and starts at 0.4, so it drops 0.15
    // before it touches.
    auto* pad = Object("Pad", {0, -0.5f, 0});
    pad->AddComponent<engine::BoxCollider>()->SetSize({4, 1, 4});
    pad->AddComponent<Trampoline>()->power = 8;
    auto* dropped = Ball("Dropped", {0, 0.4f, 0}, true);
    dropped->SetMass(2);
    // Keeps the highest upward speed over the run, since gravity slows the ball as soon as it
    // leaves the pad and a single reading could miss the throw.
    float best = 0;
    for (int i = 0; i < 30; ++i) {
        Steps(1);
        best = std::max(best, dropped->Velocity().y);
    }
    // Under ordinary gravity the ball lands at about 1.7 m/s. Taking that off the 4 m/s throw
    // would leave about 2.3, so the lower limit also shows that the landing speed does not weaken
    // the throw.
    EXPECT_GT(best, 3.5f) << "8 N·s on 2 kg is 4 m/s up";
    EXPECT_LT(best, 4.5f);

    auto* jet = Object("Jet", {5, 2, 0});
    auto* volume = jet->AddComponent<engine::BoxCollider>();
    // The jet reaches from y = 0 to y = 4. The ball starts at 1 and rises by less than 1 during
    // the measured steps, so it stays inside.
    volume->SetSize({1, 4, 1});
    volume->SetTrigger(true);
    auto* fountain = jet->AddComponent<FountainLift>();
    fountain->power = 20;
    auto* floating = Ball("Floating", {5, 1, 0});
    // A second collider on the same body must not double the push.
    auto* extra = scene->CreateObject("Extra", &floating->GetTransform());
    extra->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
    // Gives the trigger time to report the ball before measuring begins.
    Steps(2);
    ASSERT_GE(fountain->BodyCount(), 1u);
    // Measuring from this speed makes the result independent of the step in which the first push
    // came.
    float v0 = floating->Velocity().y;
    Steps(10);
    // The expected gain is 20 × 10 × 0.02 = 4 m/s. Pushing once per collider instead of once per
    // body would give 8.
    EXPECT_NEAR(floating->Velocity().y - v0, 20 * 10 * kStep, 0.05f)
        << "20 m/s² for ten steps, once per body";
    floating->GetTransform().SetPosition({5, 20, 0});
    Steps(2);  // the exit is reported after the step that moved it out
    // The fountain may still push until the exit is reported, so that speed is cleared here. The
    // three steps that follow must leave exactly zero.
    floating->SetVelocity(glm::vec3(0));
    Steps(3);
    EXPECT_EQ(fountain->BodyCount(), 0u) << "a body that left is no longer lifted";
    EXPECT_EQ(floating->Velocity(), glm::vec3(0));
}

// Each axis moves one unit per unit of t and turns round at its own range. With range 4, t = 5 is
// one unit into the way back, so 3, and t = 9 is one unit into the second lap of 8, so 1. An axis
// with range 2 is already back at 1 when t = 3.
TEST(ObjectMoveController, OffsetGoesBackAndForthPerAxisOrStopsAtTheEnd) {
    struct Case {
        glm::vec3 moveVal;
        float t;
        bool pingpong;
        float adjust;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {{4, 0, 0}, 1, true, 1, {1, 0, 0}},   {{4, 0, 0}, 5, true, 1, {3, 0, 0}},  // turned at 4
        {{4, 0, 0}, 9, true, 1, {1, 0, 0}},                                        // on its second lap
        {{4, 2, 0}, 3, true, 1, {3, 1, 0}},    // each axis over its own range
        {{-4, 0, 0}, 1, true, 1, {-1, 0, 0}},  // a negative range goes the other way
        {{4, 0, 0}, 5, false, 1, {4, 0, 0}},   // without ping-pong it stays at the end
        {{4, 0, 0}, 1, true, -1, {-1, 0, 0}},  // directionAdjust mirrors
        {{0, 0, 0}, 3, true, 1, {0, 0, 0}},    // no range: no division by zero
    };
    for (const auto& c : cases)
        ExpectNear(ObjectMoveController::Offset(c.moveVal, c.t, c.pingpong, c.adjust), c.expected, 1e-4f,
                   "t=" + std::to_string(c.t));
}

// SteeringForce first turns the direction to the target into a wanted velocity and then works on
// the difference from the current one. The gains are passed per call, so each block switches on
// one term and leaves the others at zero. The Pid object carries the integral and the previous
// error from call to call, which is why each block starts with a new one.
TEST(GravitationManager, PidForceFollowsTheVelocityErrorAndIsCapped) {
    using G = GravitationManager;
    {  // proportional only: the force is Kp × (wanted − actual velocity)
        G::Pid pid;
        // The target is 10 away but the wanted speed is 2, so the error is 2 and a gain of 3 gives
        // a force of 6.
        glm::vec3 f = G::SteeringForce(pid, {0, 0, 0}, {0, 0, 0}, {10, 0, 0}, 2, 100, 3, 0, 0, kStep);
        ExpectNear(f, {6, 0, 0}, 1e-4f, "P");
        f = G::SteeringForce(pid, {0, 0, 0}, {2, 0, 0}, {10, 0, 0}, 2, 100, 3, 0, 0, kStep);
        ExpectNear(f, {0, 0, 0}, 1e-4f, "at the wanted speed there is no push");
    }
    {  // the integral keeps growing while the error stays
        G::Pid pid;
        // The velocity is passed in as zero each time, so the error stays at 1 and ten steps of
        // 0.02 add up to 0.2.
        for (int i = 0; i < 10; ++i)
            G::SteeringForce(pid, {0, 0, 0}, {0, 0, 0}, {0, 0, 5}, 1, 100, 0, 1, 0, kStep);
        ExpectNear(pid.integral, {0, 0, 10 * kStep}, 1e-4f, "I");
    }
    {  // the derivative is zero on the first step and reacts to a change after
        G::Pid pid;
        // There is no previous error yet. Treating it as zero would give a kick of 1 / 0.02 = 50
        // on the first step.
        glm::vec3 f = G::SteeringForce(pid, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, 1, 100, 0, 0, 1, kStep);
        ExpectNear(f, {0, 0, 0}, 1e-4f, "D first step");
        // The error falls from 1 to 0.5 within one step, a rate of -0.5 / 0.02 = -25, so the force
        // points against the motion.
        f = G::SteeringForce(pid, {0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}, 1, 100, 0, 0, 1, kStep);
        ExpectNear(f, {-0.5f / kStep, 0, 0}, 1e-2f, "D");
    }
    {  // capped at MaxForce, direction kept
        G::Pid pid;
        // The error of 5 times the gain of 10 asks for 50. The cap shortens that to 2 without
        // turning it.
        glm::vec3 f = G::SteeringForce(pid, {0, 0, 0}, {0, 0, 0}, {0, 10, 0}, 5, 2, 10, 0, 0, kStep);
        ExpectNear(f, {0, 2, 0}, 1e-4f, "cap");
        // Position and target coincide, so the direction has no length. Normalising it blindly
        // would give NaN; the wanted velocity has to be zero instead.
        f = G::SteeringForce(pid, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, 5, 2, 10, 0, 0, kStep);
        ExpectNear(f, {0, 0, 0}, 1e-4f, "on the target it only brakes (here at rest: nothing)");
    }
}

TEST_F(PhysicsScripts, BeltConveyorVisitsItsWayPointsInOrderAndStopsAtTheLast) {
    std::vector<engine::Ref<engine::SceneObject>> route;
    // The second point is only 0.02 past the first, far less than one frame's travel, so the crate
    // has to pass more than one point in a single Tick.
    for (glm::vec3 p : {glm::vec3(1, 0, 0), glm::vec3(1, 0, 0.02f), glm::vec3(1, 0, 2)})
        route.emplace_back(Object("P", p));
    auto* crate = Object("Crate")->AddComponent<BeltConveyor>();
    crate->positions = route;
    crate->speed = 3;
    scene->Tick(0.2f);  // 0.6 units: towards the first point
    ExpectNear(crate->GetTransform().Position(), {0.6f, 0, 0}, 1e-4f, "on the way");
    EXPECT_EQ(crate->NextIndex(), 0u);
    // This frame also has 0.6 to spend: 0.4 reaches the first point, 0.02 the second, and the
    // remaining 0.18 leads on to z = 0.2.
    scene->Tick(0.2f);  // reaches the first, the close second, then on towards the third
    EXPECT_EQ(crate->NextIndex(), 2u);
    ExpectNear(crate->GetTransform().Position(), {1, 0, 0.2f}, 1e-3f, "the leftover distance is used");
    // The last 1.8 units take three frames. The rest show that the crate stays put, with an index
    // equal to the number of points meaning the route is done.
    for (int i = 0; i < 10; ++i) scene->Tick(0.2f);
    EXPECT_EQ(crate->NextIndex(), 3u);
    ExpectNear(crate->GetTransform().Position(), {1, 0, 2}, 1e-4f, "stopped at the last point");
}

TEST_F(PhysicsScripts, FloorMovePushesAlongItsDirectionUntilTheTargetSpeed) {
    auto* floor = Object("Floor", {0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
    auto* move = floor->AddComponent<FloorMove>();
    // Only the direction counts. If its length went into the push, each step would add five times
    // as much and the upper speed limit checked below would be broken.
    move->DriveDirection = {0, 0, -5};  // not unit length
    move->TargetDriveSpeed = 1;
    move->_forcePower = 10;
    auto* box = Object("Box", {0, 0.5f, 0});
    box->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
    auto* body = box->AddComponent<engine::RigidBody>();
    Steps(60);
    ASSERT_EQ(move->BodyCount(), 1u);
    EXPECT_LT(body->Velocity().z, -0.8f);
    // The floor may push once more just below its target, adding at most 10 × 0.02 = 0.2 m/s,
    // hence the limit of -1.2 with a small margin.
    EXPECT_GT(body->Velocity().z, -1 - 10 * kStep - 0.01f) << "no push once at the floor's speed";
    EXPECT_NEAR(body->Velocity().x, 0, 1e-3f);
    move->TurnOff();
    // Starts again from rest, so leftover speed cannot be mistaken for a push from the
    // switched-off floor.
    body->SetVelocity(glm::vec3(0));
    Steps(5);
    EXPECT_GT(body->Velocity().z, -0.01f) << "an idle floor pushes nothing";
}

TEST_F(PhysicsScripts, InitialSpinLandsAtTheFirstStepAndTheFirstContactStopsIt) {
    auto* coin = Ball("Coin", {0, 3, 0});
    auto* spin = coin->Object().AddComponent<InitialAngularVelocity>();
    spin->initialAngularVelocity = {0, 5, 0};
    spin->stopIfCollisionEnter = true;
    Steps(1);
    EXPECT_NEAR(coin->AngularVelocity().y, 5, 0.05f);
    // The balls' centres are 0.6 apart and their radii add up to 0.5. The gap of 0.1 is covered in
    // about one step at 5 m/s, well within the ten steps run.
    auto* hit = Ball("Hit", {0, 3.6f, 0});
    hit->SetVelocity({0, -5, 0});
    Steps(10);
    // Not exactly zero, because the contact itself can leave a little spin on the coin.
    EXPECT_NEAR(glm::length(coin->AngularVelocity()), 0, 0.3f) << "stopped on contact";
}

TEST_F(PhysicsScripts, DrillSwingsBetweenItsSpeedsAndTheRollReportsEveryChange) {
    auto* drillObject = Object("Drill");
    auto* drillBody = drillObject->AddComponent<engine::RigidBody>();
    drillBody->SetUseGravity(false);
    drillObject->AddComponent<engine::SphereCollider>();
    auto* drill = drillObject->AddComponent<Drill>();
    drill->minSpeed = 10;
    drill->maxSpeed = 20;  // above the default 7 rad/s limit
    drill->duration = 0.5f;

    // Keeps the speeds in the order the event delivered them, so the first and last can be
    // compared with the roll's own values.
    struct Recorder : engine::Component {
        std::vector<float> speeds;
        void Take(float s) { speeds.push_back(s); }
    };
    auto* roll = Object("Roll", {5, 0, 0})->AddComponent<ToiletPaper>();
    roll->duration = 0.5f;
    auto* recorder = Object("Recorder")->AddComponent<Recorder>();
    // Describes Take to the event system, with a function that casts the component back to
    // Recorder and unpacks the float. It is static because the binding stores its address, which
    // must stay valid as long as the roll can fire.
    static const engine::MethodInfo take{"Take", engine::MethodArgKind::Float,
                                         [](engine::Component& c, const engine::MethodArg& a) {
                                             static_cast<Recorder&>(c).Take(std::get<float>(a));
                                         }};
    roll->OnSpeedChanged.bindings.push_back({recorder, &take, {}});

    // The starting values lie outside the possible range, so the first sample replaces lo and hi.
    float lo = 1e9f, hi = -1e9f, spinHi = 0;
    for (int i = 0; i < 120; ++i) {
        // Frames of 1/60 s do not line up with physics steps of 0.02 s, so the body can lag a
        // little behind the drill's speed. This is why the comparison of the two peaks allows 0.5.
        scene->Tick(1.0f / 60);
        lo = std::min(lo, drill->CurrentSpeed());
        hi = std::max(hi, drill->CurrentSpeed());
        spinHi = std::max(spinHi, drillBody->AngularVelocity().y);
    }
    EXPECT_GE(lo, 10 - 1e-3f);
    EXPECT_LE(hi, 20 + 1e-3f);
    EXPECT_GT(hi, 19.5f) << "reaches the top";
    // A body still held at the default limit would show 7 here, far from 20, so the drill must
    // also raise that limit.
    EXPECT_NEAR(spinHi, hi, 0.5f) << "the body really spins that fast";
    ASSERT_GT(recorder->speeds.size(), 60u);
    EXPECT_FLOAT_EQ(recorder->speeds.front(), 10) << "the roll defaults to 10..60";
    // The last reported value matches the current speed, so no change has gone unreported.
    EXPECT_FLOAT_EQ(recorder->speeds.back(), roll->CurrentSpeed());
    for (float s : recorder->speeds) {
        EXPECT_GE(s, 10 - 1e-3f);
        EXPECT_LE(s, 60 + 1e-3f);
    }
}

TEST_F(PhysicsScripts, TatamiKeepsOneOpenCloseCycleAndDrivesItsHingeSpring) {
    auto* panel = Object("Tatami", {0, 1, 0});
    panel->AddComponent<engine::BoxCollider>()->SetSize({1, 2, 0.1f});
    panel->AddComponent<engine::RigidBody>();
    auto* hinge = panel->AddComponent<engine::HingeJoint>();
    // Set before the script takes over the spring, to show that it changes only the stiffness and
    // the target angle.
    hinge->SetSpring({0, 3, 0});  // the template's damper
    auto* tatami = panel->AddComponent<NinjaTatami>();
    // Closed for 0.2 s and then open for 0.1 s, which makes a cycle of 0.3 s.
    tatami->close_t_time = 0.2f;
    tatami->open_t_time = 0.1f;
    tatami->openAngle = 80;
    struct Case {
        float at;  // seconds after start
        bool open;
    };
    // Closed at once, open at 0.2, closed at 0.3, open at 0.5, closed at 0.6...
    const Case cases[] = {{0.1f, false}, {0.24f, true}, {0.34f, false}, {0.54f, true}, {0.64f, false}};
    float t = 0;
    for (const auto& c : cases) {
        // Time runs on from one case to the next. The later samples are taken 0.04 s after a
        // switch, two steps of slack, so rounding in the summed time cannot change the answer.
        while (t < c.at) {
            scene->Tick(0.02f);
            t += 0.02f;
        }
        EXPECT_EQ(tatami->IsOpen(), c.open) << "at " << c.at << " s";
        EXPECT_TRUE(hinge->UseSpring());
        EXPECT_EQ(hinge->Spring().targetPosition, c.open ? 80 : 0) << "at " << c.at << " s";
        EXPECT_EQ(hinge->Spring().spring, 40);
        EXPECT_EQ(hinge->Spring().damper, 3) << "the damper is left as set";
    }
    // Opening by hand in the middle of a cycle restarts it instead of starting a second one.
    tatami->OpenTatami();
    for (int i = 0; i < 4; ++i) scene->Tick(0.02f);  // 0.08 s: still open
    EXPECT_TRUE(tatami->IsOpen());
    for (int i = 0; i < 3; ++i) scene->Tick(0.02f);  // past 0.1 s: closed, and it stays closed for 0.2 s
    EXPECT_FALSE(tatami->IsOpen());
    // Time is now about 0.9 s. The old cycle would have reopened at 0.8, while the restarted one
    // stays closed until roughly 0.94, so this window tells the two apart.
    for (int i = 0; i < 6; ++i) scene->Tick(0.02f);
    EXPECT_FALSE(tatami->IsOpen()) << "the old cycle would have opened it at 0.8 s";
}

// An object's angle is its share of the circle plus the offset plus the turn so far, measured from
// +x towards +z. Object 1 of 4 is therefore at 90 degrees, on +z.
TEST(Placements, CarouselSpreadsEvenlyAndTheSpiralWidensAndClimbs) {
    const glm::vec3 c(1, 0, 2);
    struct Case {
        int i, count;
        float offset, turned;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {0, 4, 0, 0, c + glm::vec3(2, 0, 0)},
        {1, 4, 0, 0, c + glm::vec3(0, 0, 2)},
        {2, 4, 0, 0, c + glm::vec3(-2, 0, 0)},
        {0, 4, 90, 0, c + glm::vec3(0, 0, 2)},    // the first at the offset
        {0, 4, 0, 180, c + glm::vec3(-2, 0, 0)},  // turned half round
        {0, 0, 0, 0, c + glm::vec3(2, 0, 0)},     // an empty ring does not divide by zero
    };
    for (const auto& k : cases)
        ExpectNear(CarouselMovement::Place(c, k.i, k.count, 2, k.offset, k.turned), k.expected, 1e-4f,
                   "object " + std::to_string(k.i));

    // Offset works from the fields alone, so the component can be tested without a scene or an
    // object.
    SpiralPlacement spiral;
    spiral.spiralRadius = 2;
    spiral.angleOffset = 90;
    spiral.xFactor = 0.5f;
    spiral.yFactor = 0.25f;
    spiral.heightFactor = 0.3f;
    spiral.heightOffset = 1;
    ExpectNear(spiral.Offset(0), {2, 1, 0}, 1e-4f, "first");
    // Each radius is spiralRadius × (1 + factor × i). Index 1 has z = 2 × 1.25 = 2.5 and y = 1 +
    // 0.3; index 2 is half round with x = -2 × (1 + 2 × 0.5) = -4.
    ExpectNear(spiral.Offset(1), {0, 1.3f, 2.5f}, 1e-4f,
               "second: a quarter round, z radius grown by yFactor");
    ExpectNear(spiral.Offset(2), {-4, 1.6f, 0}, 1e-4f, "third: x radius grown twice by xFactor");
}

TEST_F(PhysicsScripts, RotateAroundTargetOrbitsEachStepUntilStopped) {
    auto* centre = Object("Centre", {0, 1, 0});
    auto* moon = Object("Moon")->AddComponent<RotateAroundTarget>();
    moon->target = centre;
    moon->radius = 2;
    moon->speed = 90;
    // The first step both chooses the starting place and turns, so these steps add up with the 49
    // below to 50 × 1.8 = 90 degrees.
    Steps(1);  // an unset offset starts behind the target, then turns 1.8 degrees
    glm::vec3 p = moon->GetTransform().Position();
    EXPECT_NEAR(glm::distance(p, centre->GetTransform().Position()), 2, 1e-4f);
    EXPECT_NEAR(p.y, 1, 1e-5f);
    Steps(49);  // one second: a quarter turn from (0, 0, -2)
    ExpectNear(moon->GetTransform().Position(), {-2, 1, 0}, 1e-3f, "a quarter turn");
    centre->GetTransform().SetPosition({5, 1, 0});
    Steps(1);
    // Only the distance is checked, since the angle has moved on by another step in the meantime.
    EXPECT_NEAR(glm::distance(moon->GetTransform().Position(), glm::vec3(5, 1, 0)), 2, 1e-4f)
        << "follows the target";
    moon->Stop();
    glm::vec3 stopped = moon->GetTransform().Position();
    Steps(5);
    EXPECT_EQ(moon->GetTransform().Position(), stopped);
}

TEST_F(PhysicsScripts, PusherJoinsItsCylinderWithoutUpsettingTheLevelsActivation) {
    // Counts Awake calls through a pointer, so several objects can share one counter.
    struct CountAwake : engine::Component {
        int* count = nullptr;
        void Awake() override { ++*count; }
    };
    auto* levelRoot = Object("Level");
    levelRoot->SetActive(false);
    auto* drum = scene->CreateObject("Drum", &levelRoot->GetTransform());
    drum->GetTransform().SetPosition({0, 1, 0});
    auto* paddle = scene->CreateObject("Paddle", &levelRoot->GetTransform());
    paddle->GetTransform().SetPosition({0, 1, -0.5f});
    paddle->AddComponent<RotateCylinderPusher>()->parent = drum;
    int awoken = 0;
    // These are created after the paddle and so follow it among the root's children. If the paddle
    // changed parent while the root was still walking that list, the entries would shift and one
    // of them could be skipped.
    for (const char* name : {"StandL", "StandR"})
        scene->CreateObject(name, &levelRoot->GetTransform())->AddComponent<CountAwake>()->count = &awoken;
    levelRoot->SetActive(true);
    EXPECT_EQ(awoken, 2) << "the siblings after the pusher are activated too";
    Steps(1);
    EXPECT_EQ(paddle->ParentObject(), drum);
    // Changing parent must keep the world position, even though the local position is now relative
    // to the drum.
    ExpectNear(paddle->GetTransform().Position(), {0, 1, -0.5f}, 1e-5f, "where it was authored");
    // The paddle is 0.5 in front of the drum's axis on -z, so half a turn puts it 0.5 behind on
    // +z. That happens only if it really hangs on the drum.
    drum->GetTransform().SetEulerAngles({0, 180, 0});
    ExpectNear(paddle->GetTransform().Position(), {0, 1, 0.5f}, 1e-4f, "turns with the drum");
}

TEST_F(PhysicsScripts, HenAndCarouselLetGoOfWhatTheHandTakes) {
    auto* henObject = Object("Hen", {2, 0, 5});  // facing +z: the circle's centre is 1.5 to its left
    auto* henBody = henObject->AddComponent<engine::RigidBody>();
    // The hen is moved by its script. A dynamic body would also fall under gravity and drift off
    // the circle.
    henBody->SetKinematic(true);
    auto* henThrowable = henObject->AddComponent<ThrowableObject>();
    auto* hen = henObject->AddComponent<Hen>();
    hen->radius = 1.5f;
    hen->speed = 2;
    auto* rider = Object("Rider", {0, 0.5f, 0});
    auto* riderThrowable = rider->AddComponent<ThrowableObject>();
    auto* centre = Object("Centre", {0, 0, 0});
    auto* carousel = Object("Carousel")->AddComponent<CarouselMovement>();
    carousel->objects = {rider, Object("Other", {0, 0.5f, 0})};
    carousel->centerPoint = centre;
    carousel->radius = 2;
    carousel->speed = 90;
    Steps(25);  // half a second: the hen has walked one radian
    const glm::vec3 henCentre(0.5f, 0, 5);
    glm::vec3 p = henObject->GetTransform().Position();
    EXPECT_NEAR(glm::distance(p, henCentre), 1.5f, 1e-3f) << "on its circle";
    EXPECT_GT(glm::distance(p, glm::vec3(2, 0, 5)), 0.5f) << "and walking";
    glm::vec3 radial = glm::normalize(p - henCentre);
    // On a circle the direction of travel is at right angles to the radius, so the dot product
    // must vanish.
    EXPECT_NEAR(glm::dot(henObject->GetTransform().Forward(), radial), 0, 1e-3f) << "facing along the path";
    EXPECT_NEAR(rider->GetTransform().Position().y, 0.5f, 1e-5f) << "a rider keeps its height";
    glm::vec3 r = rider->GetTransform().Position();
    EXPECT_NEAR(std::hypot(r.x, r.z), 2, 1e-4f) << "on the carousel's circle";

    henThrowable->SetGrabbed();
    riderThrowable->SetGrabbed();
    // Read right after the grab. In the next ten steps the carousel alone would turn by 90 × 0.2 =
    // 18 degrees, so the exact comparisons fail if either script still writes a position.
    glm::vec3 henHeld = henObject->GetTransform().Position(), riderHeld = rider->GetTransform().Position();
    Steps(10);
    EXPECT_FALSE(hen->Walking());
    EXPECT_EQ(henObject->GetTransform().Position(), henHeld) << "the hen stays where the hand took it";
    EXPECT_EQ(rider->GetTransform().Position(), riderHeld) << "the carousel no longer places it";
}

}  // namespace
}  // namespace game
