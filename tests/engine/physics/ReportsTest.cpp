#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/FixedJoint.h"

namespace engine::test {
namespace {

using ReportsTest = PhysicsFixture;

// The ball starts a little above its resting height, so the contact begins partway through the 60
// steps and there is time left to count stays.
TEST_F(ReportsTest, SphereRestingOnBoxEntersOnceStaysEachStepAndExitsWhenLifted) {
    SceneObject* ground = Ground();
    Recorder* groundLog = Listen(ground);
    SceneObject* ball = Object("Ball", glm::vec3(0, 0.7f, 0));
    AddSphere(ball, 0.5f);
    AddBody(ball);
    Recorder* ballLog = Listen(ball);

    Step(60);
    ASSERT_EQ(ballLog->Count("enter"), 1);
    // stoi reads the leading step number and stops at the space. The assert above guarantees that
    // there is a first event to read.
    int enterStep = std::stoi(ballLog->events.front());
    // The step that reports the enter reports no stay. With an enter at step 12 and the counter at
    // 60, exactly 48 stays are expected.
    EXPECT_EQ(ballLog->Count("stay"), step - enterStep) << "a stay every step after the enter";
    EXPECT_EQ(ballLog->Count("exit"), 0);
    EXPECT_EQ(ballLog->events.front(), std::to_string(enterStep) + " enter Ground");
    EXPECT_EQ(groundLog->Count("enter"), 1) << "the other side hears the same pair";
    ASSERT_FALSE(ballLog->normals.empty());
    EXPECT_GT(ballLog->normals[0].y, 0.99f) << "normals point from the other collider into this one";

    // Moving the transform directly ends the contact without any physical separation, and the very
    // next step has to report the exit to both sides.
    ball->GetTransform().SetPosition(glm::vec3(0, 5, 0));
    Step();
    EXPECT_EQ(ballLog->events.back(), std::to_string(step) + " exit Ground");
    EXPECT_EQ(groundLog->events.back(), std::to_string(step) + " exit Ball");
    // Five more steps are too short for the ball to fall back from height 5, so a second exit
    // could only be a repeated report.
    Step(5);
    EXPECT_EQ(ballLog->Count("exit"), 1);
}

// One sweep: the pusher's speed along x, and whether it is moved through its body or by setting
// its transform.
struct SweepCase {
    float speed;
    bool byMovePosition;
};

// WithParamInterface is used because PhysicsFixture already brings the gtest base class.
// TestWithParam would add a second one.
class KinematicSweep : public PhysicsFixture, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(KinematicSweep, ContactCarriesTheSweepSpeed) {
    SweepCase c = GetParam();
    SceneObject* target = Object("Target", glm::vec3(0, 0, 0));
    AddBox(target, glm::vec3(1));
    RigidBody* targetBody = AddBody(target);
    // Without gravity the target stays at the origin until the pusher reaches it, so its later x
    // velocity comes from the push.
    targetBody->SetUseGravity(false);
    Recorder* log = Listen(target);

    SceneObject* pusher = Object("Pusher", glm::vec3(-2, 0, 0));
    AddBox(pusher, glm::vec3(0.5f));
    RigidBody* pusherBody = AddBody(pusher);
    pusherBody->SetKinematic(true);

    // Stops at the first recorded contact speed. The limit of 100 steps lets even the slowest
    // case, 2 units per second, travel 4 units, twice the distance between the two centres.
    for (int i = 0; i < 100 && log->speeds.empty(); ++i) {
        // The next position builds on the current one, so the step at the end of the loop must
        // have applied the previous move. At speed 15 and 0.02 s a step this is 0.3 units.
        glm::vec3 next = pusher->GetTransform().Position() + glm::vec3(c.speed * kDt, 0, 0);
        if (c.byMovePosition)
            pusherBody->MovePosition(next);
        else
            pusher->GetTransform().SetPosition(next);
        Step();
    }
    ASSERT_FALSE(log->speeds.empty()) << "the sweep never touched the target";
    // The tolerance grows with the speed: 0.1 at speed 2 and 0.75 at speed 15.
    EXPECT_NEAR(log->speeds[0], c.speed, c.speed * 0.05f);
    EXPECT_GT(targetBody->Velocity().x, 0.5f * c.speed) << "the kinematic body pushed with its real speed";
}

INSTANTIATE_TEST_SUITE_P(Speeds, KinematicSweep,
                         ::testing::Values(SweepCase{2, false}, SweepCase{6, false}, SweepCase{15, false},
                                           SweepCase{6, true}, SweepCase{15, true}));

// A punch: a kinematic body written most of a metre per step into a free body it does not hold, then
// stopped. Moving, it hands that body its own speed, as an infinitely heavy body does (a punched enemy
// slid off its level at 37 m/s and fell for a kilometre); placed, it pushes the body out of it and no
// more. MovePosition keeps moving it either way.
TEST_F(ReportsTest, AKinematicBodyThatIsPlacedPushesWhatItLandsInOutOfItWithoutItsSpeed) {
    struct Case {
        const char* name;
        bool place, byMovePosition, launches;
    };
    const Case cases[] = {
        {"moved by its transform", false, false, true},
        {"placed by its transform", true, false, false},
        {"placed, moved with MovePosition", true, true, true},
    };
    // Each step's advance, slowing down as a punch's ease does: 40 m/s, then 30 m/s as it goes in.
    const float advances[] = {0.8f, 0.8f, 0.6f, 0.3f, 0.1f};  // ends 0.6 m inside where the target stood
    float z = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        z += 10;
        SceneObject* target = Object(std::string("Target ") + c.name, glm::vec3(0, 0, z));
        AddBox(target, glm::vec3(1));
        RigidBody* targetBody = AddBody(target);
        targetBody->SetUseGravity(false);
        SceneObject* pusher = Object(std::string("Pusher ") + c.name, glm::vec3(-3, 0, z));
        AddBox(pusher, glm::vec3(1));
        RigidBody* pusherBody = AddBody(pusher);
        pusherBody->SetKinematic(true);
        pusherBody->SetTransformWritesPlace(c.place);
        glm::vec3 next = pusher->GetTransform().Position();
        for (float advance : advances) {
            next.x += advance;
            if (c.byMovePosition)
                pusherBody->MovePosition(next);
            else
                pusher->GetTransform().SetPosition(next);
            Step();
        }
        Step(10);
        const float gap = target->GetTransform().Position().x - pusher->GetTransform().Position().x;
        EXPECT_GT(gap, 0.85f) << "the target is pushed out of the pusher";
        if (c.launches)
            EXPECT_GT(targetBody->Velocity().x, 15);
        else
            EXPECT_LT(targetBody->Velocity().x, 3);
    }
}

// Who listens is remembered between steps; a listener added to a body already touching the ground, or
// to the ground itself, must still hear the contact from the next step.
TEST_F(ReportsTest, AListenerAddedDuringAContactHearsItFromTheNextStep) {
    SceneObject* ground = Ground();
    SceneObject* ball = Object("Ball", glm::vec3(0, 0.5f, 0));
    AddSphere(ball, 0.5f);
    AddBody(ball);
    // Lets the contact settle before anyone listens, so the enter seen below cannot come from the
    // landing itself.
    Simulate(0.5f);
    Recorder* ballLog = Listen(ball);
    Step();
    EXPECT_GE(ballLog->Count("enter"), 1) << "a listener that arrives mid-contact hears it begin";
    Recorder* groundLog = Listen(ground);
    Step(2);
    // Either report is accepted for the ground, since the pair was already being reported to the
    // ball when this listener arrived.
    EXPECT_GE(groundLog->Count("stay") + groundLog->Count("enter"), 1);
    EXPECT_GE(ballLog->Count("stay"), 2);
}

TEST_F(ReportsTest, TriggerHearsEachColliderOfACompoundBodyOnce) {
    SceneObject* zone = Object("Zone", glm::vec3(0, 0, 0));
    AddBox(zone, glm::vec3(2))->SetTrigger(true);
    Recorder* zoneLog = Listen(zone);

    SceneObject* cart = Object("Cart", glm::vec3(-6, 0, 0));
    RigidBody* body = AddBody(cart);
    body->SetUseGravity(false);
    for (int i = 0; i < 3; ++i) {
        // The parts sit at z -0.5, 0 and 0.5 with radius 0.2, which leaves gaps of 0.1 between
        // them. They are three separate colliders under one body.
        SceneObject* part =
            Object("Part" + std::to_string(i), glm::vec3(-6, 0, (i - 1) * 0.5f), &cart->GetTransform());
        AddSphere(part, 0.2f);
    }
    Recorder* cartLog = Listen(cart);
    body->SetVelocity(glm::vec3(10, 0, 0));

    Step(100);  // 20 m: through the zone and out again
    EXPECT_EQ(zoneLog->Count("trigger-enter"), 3);
    EXPECT_EQ(zoneLog->Count("trigger-exit"), 3);
    // The total of 3 above would also hold if one part were reported twice and another not at all,
    // so the enters are counted by name too.
    for (int i = 0; i < 3; ++i) {
        std::string name = "Part" + std::to_string(i);
        int enters = 0;
        for (auto& e : zoneLog->events)
            if (e.find("trigger-enter " + name) != std::string::npos) ++enters;
        EXPECT_EQ(enters, 1) << name;
    }
    EXPECT_EQ(cartLog->Count("trigger-enter"), 3) << "the body's object hears its children's reports";
    EXPECT_GT(zoneLog->Count("trigger-stay"), 3);
    EXPECT_GT(cart->GetTransform().Position().x, 2.0f) << "a trigger never pushes";
}

/// Calls `action` the first time its object hears a contact enter.
class OnFirstEnter : public Component {
  public:
    std::function<void(const Collision&)> action;
    // Counts later enters as well, although the action runs only for the first.
    int enters = 0;
    void OnCollisionEnter(const Collision& c) override {
        // The counter goes up before the action runs, and an empty action is skipped.
        if (enters++ == 0 && action) action(c);
    }
};

// Two balls land on the same ground in the same step. The first report changes the other ball,
// whose own report must then not be delivered.
TEST_F(ReportsTest, ChangesInsideACallbackApplyToLaterReportsOfTheSameStep) {
    struct Case {
        const char* name;
        std::function<void(SceneObject& other)> change;
    };
    const Case cases[] = {
        {"destroy", [](SceneObject& o) { Destroy(&o); }},
        {"deactivate", [](SceneObject& o) { o.SetActive(false); }},
        {"disable collider", [](SceneObject& o) { o.GetComponent<Collider>()->SetEnabled(false); }},
        {"layer that skips the ground", [](SceneObject& o) { o.SetLayer(9); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, because the previous change may have destroyed or disabled a
        // ball. The world belongs to the scene, so its pointer has to be fetched again.
        scene = std::make_unique<Scene>("PhysicsTest");
        world = &scene->GetSystem<PhysicsWorld>();
        SceneObject* ground = Ground();
        ground->SetLayer(10);  // EnemyCollider: does not touch EnemyBeforePunch (9)
        SceneObject* balls[2];
        for (int i = 0; i < 2; ++i) {
            // Equal heights make both balls land in the same step, and the spacing of 3 keeps them
            // from touching each other.
            balls[i] = Object("Ball" + std::to_string(i), glm::vec3(i * 3.0f, 0.6f, 0));
            AddSphere(balls[i], 0.5f);
            AddBody(balls[i]);
        }
        // The destroy case removes one of these recorders. A Ref can still be tested afterwards,
        // where a raw pointer would dangle.
        Ref<Recorder> ballLogs[2] = {Listen(balls[0]), Listen(balls[1])};
        // Stays -1 if the hook never ran, which the assert after the steps catches before it is
        // used as an index.
        int changed = -1;
        auto* hook = ground->AddComponent<OnFirstEnter>();
        hook->action = [&](const Collision& hit) {
            // Whichever ball lands first changes the other before that one's report is delivered.
            changed = hit.gameObject == balls[0] ? 1 : 0;
            c.change(*balls[changed]);
        };
        Recorder* groundLog = Listen(ground);
        Step(10);
        ASSERT_NE(changed, -1);
        // A second enter here would mean that the ground still heard about the ball that had been
        // changed.
        EXPECT_EQ(hook->enters, 1);
        EXPECT_EQ(groundLog->Count("enter"), 1);
        EXPECT_EQ(ballLogs[1 - changed]->Count("enter"), 1);
        // Empty after the destroy case. In the other cases the recorder is still there and must
        // have heard nothing.
        if (ballLogs[changed]) {
            EXPECT_EQ(ballLogs[changed]->Count("enter"), 0);
        }
    }
}

// A barrel that blows up at a touch destroys itself inside its report; a script beside it that counts
// touches must still hear that touch. Later reports of the destroyed object do not go out.
TEST_F(ReportsTest, AListenerThatDestroysItsObjectLeavesTheReportToTheObjectsOtherListeners) {
    Ground();
    SceneObject* ball = Object("Ball", glm::vec3(0, 0.6f, 0));
    AddSphere(ball, 0.5f);
    AddBody(ball);
    int destroyerHeard = 0, siblingHeard = 0;
    auto* destroyer = ball->AddComponent<OnFirstEnter>();
    destroyer->action = [&](const Collision&) {
        ++destroyerHeard;
        Destroy(ball);
    };
    ball->AddComponent<OnFirstEnter>()->action = [&](const Collision&) { ++siblingHeard; };
    Step(15);  // the ball is freed at the end of the step it landed in
    ASSERT_EQ(destroyerHeard, 1);
    EXPECT_EQ(siblingHeard, 1) << "the sibling hears the touch that destroyed the object";
}

TEST_F(ReportsTest, JointAddedInsideACallbackHoldsFromTheNextStep) {
    Ground();
    SceneObject* ball = Object("Ball", glm::vec3(0, 0.6f, 0));
    AddSphere(ball, 0.5f);
    RigidBody* body = AddBody(ball);
    auto* hook = ball->AddComponent<OnFirstEnter>();
    hook->action = [&](const Collision&) { ball->AddComponent<FixedJoint>(); };
    Step(15);
    ASSERT_EQ(hook->enters, 1);
    // Taken once the joint is in place, so it is the position that the joint has to hold.
    glm::vec3 held = ball->GetTransform().Position();
    // A large upward impulse that would throw a free ball far beyond the 0.05 allowed below.
    body->AddForce(glm::vec3(0, 5000, 0), ForceMode::Impulse);
    Step(10);
    EXPECT_NEAR(glm::length(ball->GetTransform().Position() - held), 0, 0.05f);
}

TEST_F(ReportsTest, ContactsOfChildCollidersReachTheBodyObject) {
    Ground();
    SceneObject* crate = Object("Crate", glm::vec3(0, 2, 0));
    AddBody(crate);
    SceneObject* leg = Object("Leg", glm::vec3(0.5f, 1.5f, 0), &crate->GetTransform());
    AddBox(leg, glm::vec3(0.2f, 1, 0.2f));
    Recorder* crateLog = Listen(crate);
    Recorder* legLog = Listen(leg);
    Simulate(1.5f);
    EXPECT_GE(crateLog->Count("enter"), 1);
    // The crate has no collider of its own, so its enters can only come from the leg. The counts
    // are compared rather than fixed at 1 because the leg may touch down more than once.
    EXPECT_EQ(crateLog->Count("enter"), legLog->Count("enter"));
}

}  // namespace
}  // namespace engine::test
