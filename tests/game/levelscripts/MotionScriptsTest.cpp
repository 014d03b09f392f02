/*
 * Checks the motion scripts in two ways. Static helpers such as RingPosition, StartDirection and
 * DriveVector are compared with tables of expected values, with no scene needed. Components are
 * put into the fixture's scene, get their fields set, and are then driven by Tick, so a test must
 * finish its setup before the first Tick. One Tick may span several physics steps, and the
 * expected positions and velocities are worked out from the number of steps rather than the number
 * of frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/gimmicks/triggers/Gimic.h"
#include "game/levelscripts/motion/Car.h"
#include "game/levelscripts/motion/Conveyor.h"
#include "game/levelscripts/motion/Jumpers.h"
#include "game/levelscripts/motion/Pendulum.h"
#include "game/levelscripts/motion/Rigs.h"
#include "game/levelscripts/motion/Spinners.h"
#include "tests/game/levelscripts/ScriptScene.h"

namespace game {
namespace {

// Seconds in one physics step. The tests multiply it, so a Tick of kStep * 3 is one frame that has
// to run three steps.
constexpr float kStep = 0.02f;

struct SceneFixture : test::ScriptScene {};

// The angle is i × 360 / count plus the offset, measured from +x towards +y. Enemy 3 of 4 at
// radius 2 sits at 270 degrees, which gives (0, -2), and zOffset is then added on z.
TEST(Circle, RingPlacesEveryEnemyAroundTheBombInItsXYPlane) {
    struct Case {
        int i, count;
        float radius, angleOffset, zOffset;
        glm::vec3 expected;
    };
    const glm::vec3 c(1, 2, 3);
    const Case cases[] = {
        {0, 4, 10, 0, 0, c + glm::vec3(10, 0, 0)},
        {1, 4, 10, 0, 0, c + glm::vec3(0, 10, 0)},
        {2, 4, 10, 0, 0, c + glm::vec3(-10, 0, 0)},
        {0, 4, 2, 90, 0, c + glm::vec3(0, 2, 0)},  // the offset is in degrees
        {3, 4, 2, 0, 1.5f, c + glm::vec3(0, -2, 1.5f)},
        {0, 0, 2, 0, 0, c + glm::vec3(2, 0, 0)},  // no places: no division by zero
    };
    for (const auto& k : cases) {
        glm::vec3 p = Circle::RingPosition(c, k.i, k.count, k.radius, k.angleOffset, k.zOffset);
        EXPECT_NEAR(glm::distance(p, k.expected), 0, 1e-4f) << "enemy " << k.i << " of " << k.count;
    }
}

// Even indices go right and odd ones left, and y drops by 0.1 for each pair. Index 7 is odd and in
// pair 3, so it gives (-1, 0.6 - 0.3) before normalising.
TEST(Pendulum, StartDirectionAlternatesSidesAndFlattensPerPair) {
    struct Case {
        int startIndex;
        glm::dvec3 unnormalised;
    };
    const Case cases[] = {
        {0, {1, 0.6, 0}}, {1, {-1, 0.6, 0}}, {2, {1, 0.5, 0}}, {3, {-1, 0.5, 0}}, {7, {-1, 0.3, 0}}};
    for (const auto& k : cases) {
        glm::dvec3 d = NPendulumSimulatorDouble::StartDirection(k.startIndex);
        EXPECT_NEAR(glm::distance(d, glm::normalize(k.unnormalised)), 0, 1e-12) << k.startIndex;
    }
}

TEST(Pendulum, ChainKeepsItsAnchorAndSectionLengthsWhileItFalls) {
    NPendulumSimulatorDouble sim;
    // Three sections need four nodes. With unit lengths along +x and no turn, the last one starts
    // 3 units from the anchor.
    sim.Init({0, 5, 0}, 3, 1.0, {1, 0, 0}, 0);
    ASSERT_EQ(sim.nodes.size(), 4u);
    EXPECT_NEAR(sim.nodes[3].position.x, 3, 1e-12);
    // An inverse mass of zero means no correction or force can move the node, which is what pins
    // the anchor. The exact comparison after the run relies on it.
    EXPECT_EQ(sim.nodes[0].inverseMass, 0);
    EXPECT_DOUBLE_EQ(sim.nodes[1].inverseMass, 1 / NPendulumSimulatorDouble::kMass);
    // One second of sub-steps as a pendulum runs them.
    for (int i = 0; i < 50 * Pendulum::kSubSteps; ++i) sim.Step(kStep / Pendulum::kSubSteps);
    EXPECT_EQ(sim.nodes[0].position, glm::dvec3(0, 5, 0));
    for (size_t i = 0; i + 1 < sim.nodes.size(); ++i)
        EXPECT_NEAR(glm::distance(sim.nodes[i].position, sim.nodes[i + 1].position), 1.0, 1e-3)
            << "section " << i;
    EXPECT_LT(sim.nodes[3].position.y, 4) << "the free end swung down";
    // Turning each section: a quarter turn per section from +x runs up the y axis next.
    sim.Init({0, 0, 0}, 2, 1.0, {1, 0, 0}, 90);
    // The first section runs along +x to (1, 0) and the second, turned by 90 degrees, goes up to
    // (1, 1).
    EXPECT_NEAR(glm::distance(sim.nodes[2].position, glm::dvec3(1, 1, 0)), 0, 1e-12);
}

TEST_F(SceneFixture, CarDrivesPerPhysicsStepWrapsPastTheCameraAndBlowsUpWhenItFalls) {
    auto* carObject = Object("Car", {0, 1, -25.45f});
    carObject->GetTransform().SetEulerAngles({0, 180, 0});  // driving towards -z
    auto* car = carObject->AddComponent<Car>();
    car->speed = 5;
    auto* rider = Object("Rider", {9, 9, 9})->AddComponent<engine::RigidBody>();
    // Without gravity the rider's position can come only from the car that carries it.
    rider->SetUseGravity(false);
    car->enemy = rider;
    car->offset = {0, 1, 0};
    int fired = 0;
    // Counts into an int owned by the test, so the number of calls can be read after the car is
    // gone.
    struct Counting : Gimic {
        int* count = nullptr;
        void OnGimic() override { ++*count; }
    };
    auto* bomb = Object("Bomb")->AddComponent<Counting>();
    bomb->count = &fired;
    car->bomb = bomb;

    scene->Tick(kStep);  // Start and one physics step
    const float z0 = -25.45f;
    EXPECT_NEAR(carObject->GetTransform().Position().z, z0 - 5 * kStep, 1e-4f);
    // At speed 5 each step covers 0.1, so four steps in total bring the car to z = -25.85.
    scene->Tick(kStep * 3);  // one frame, three physics steps
    EXPECT_NEAR(carObject->GetTransform().Position().z, z0 - 4 * 5 * kStep, 1e-3f);
    EXPECT_NEAR(glm::distance(rider->GetTransform().Position(),
                              carObject->GetTransform().Position() + glm::vec3(0, 1, 0)),
                0, 1e-3f);
    // Without the wrap the sixth step would end at -26.05. The car must be exactly at its start
    // here, so the wrap has to happen on that step and not on the fifth.
    scene->Tick(kStep * 2);  // past the wrap line: back at its start
    EXPECT_NEAR(carObject->GetTransform().Position().z, z0, 1e-4f);
    EXPECT_EQ(fired, 0);

    carObject->GetTransform().SetPosition({0, 0.5f, 0});
    // The reference turns false once the object is destroyed, whereas the raw pointer must not be
    // used after that.
    engine::Ref<engine::SceneObject> alive(carObject);
    scene->Tick(kStep);
    EXPECT_EQ(fired, 1);
    scene->Tick(kStep);
    EXPECT_FALSE(alive) << "the car removed itself";
    EXPECT_EQ(fired, 1);
}

TEST_F(SceneFixture, ConveyorPushesOnlyBodiesSlowerThanTheBeltAndOnlyWhileOn) {
    // The belt is 1 high and centred at -0.5, so its top is at y = 0 and the box below starts
    // resting on it.
    auto* belt = Object("Belt", {0, -0.5f, 0});
    belt->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
    auto* conveyor = belt->AddComponent<Conveyor>();
    conveyor->direction = Conveyor::Direction::Right;
    conveyor->TargetDriveSpeed = -3;  // the sign is ignored: the direction decides
    auto* box = Object("Box", {0, 0.5f, 0});
    box->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
    auto* body = box->AddComponent<engine::RigidBody>();
    for (int i = 0; i < 10; ++i) scene->Tick(kStep);
    ASSERT_EQ(conveyor->CarriedCount(), 1u) << "the box is on the belt";
    EXPECT_GT(body->Velocity().x, 0.2f);
    for (int i = 0; i < 100; ++i) scene->Tick(kStep);
    // A body just under the belt's speed can still receive one more push, so the limit is 3 plus
    // 50 × 0.02 = 1, with 0.01 to spare.
    EXPECT_LT(body->Velocity().x, 3 + 50 * kStep + 0.01f) << "no push once at the belt's speed";
    EXPECT_GT(body->Velocity().x, 2.0f);
    // The speed is reported with the sign it was given, although the box was pushed towards +x.
    EXPECT_EQ(conveyor->CurrentSpeed(), -3);

    conveyor->TurnOff();
    EXPECT_EQ(conveyor->CurrentSpeed(), 0);
    // Clears the speed gained earlier, so whatever x velocity shows up afterwards would be a push
    // from the stopped belt.
    body->SetVelocity({0, 0, 0});
    for (int i = 0; i < 5; ++i) scene->Tick(kStep);
    EXPECT_NEAR(body->Velocity().x, 0, 0.05f);

    scene->DestroyImmediate(box);
    scene->Tick(kStep);
    EXPECT_EQ(conveyor->CarriedCount(), 0u) << "a destroyed body is dropped";
}

TEST(ConveyorDirection, EachMemberPicksItsWorldAxis) {
    const std::pair<Conveyor::Direction, glm::vec3> cases[] = {
        {Conveyor::Direction::Up, {0, 1, 0}},      {Conveyor::Direction::Down, {0, -1, 0}},
        {Conveyor::Direction::Left, {-1, 0, 0}},   {Conveyor::Direction::Right, {1, 0, 0}},
        {Conveyor::Direction::Forward, {0, 0, 1}}, {Conveyor::Direction::Backward, {0, 0, -1}},
    };
    for (const auto& [d, v] : cases) EXPECT_EQ(Conveyor::DriveVector(d), v) << engine::EnumName(d);
}

TEST_F(SceneFixture, TimersCountPhysicsTimeNotFrames) {
    // Hoppers on a clock: frames of different lengths must not change when they jump.
    auto* frog = Object("Frog", {0, 10, 0});
    auto* frogBody = frog->AddComponent<engine::RigidBody>();
    frogBody->SetUseGravity(false);
    auto* f = frog->AddComponent<DogezaFrog>();
    f->jumpInterval = 0.1f;
    f->jumpPower = {0, 1, 0};
    auto* mole = Object("Mole", {5, 10, 0});
    auto* moleBody = mole->AddComponent<engine::RigidBody>();
    moleBody->SetUseGravity(false);
    auto* m = mole->AddComponent<HoleGroundJumpingEnemy>();
    m->jumpInterval = 0.1f;
    m->jumpPower = 2;

    scene->Tick(kStep * 4);  // 0.08 s: not yet
    EXPECT_NEAR(frogBody->Velocity().y, 0, 1e-5f);
    EXPECT_FALSE(m->IsJumping());
    scene->Tick(kStep);  // 0.1 s
    EXPECT_NEAR(frogBody->Velocity().y, 1, 1e-4f) << "impulse 1 on a 1 kg body";
    EXPECT_TRUE(m->IsJumping());
    EXPECT_NEAR(moleBody->Velocity().y, 2, 1e-4f);
    // Only the velocity is cleared. The mole has not landed, so it still counts as jumping, and a
    // second jump would show up as 2 again.
    moleBody->SetVelocity({0, 0, 0});
    scene->Tick(kStep * 5);  // the next interval: still in the air, so no second jump
    EXPECT_NEAR(moleBody->Velocity().y, 0, 1e-4f);
    // The frog has no such landing check: with no gravity the second impulse adds to the first, 1
    // + 1 = 2.
    EXPECT_NEAR(frogBody->Velocity().y, 2, 1e-3f) << "the frog jumps again";
}

TEST_F(SceneFixture, LoopPutsAFallenObjectBackOnTop) {
    struct Case {
        float y;
        float expected;
    };
    // The comparison with the lower limit is strict: -1 stays, -1.01 moves. However far it fell,
    // the object lands exactly on the upper limit and keeps its x and z.
    const Case cases[] = {{5, 5}, {-1, -1}, {-1.01f, 8}, {-50, 8}};
    for (const auto& k : cases) {
        auto* o = Object("Star", {3, k.y, 4});
        auto* loop = o->AddComponent<Loop>();
        loop->under = -1;
        loop->over = 8;
        scene->Tick(kStep);
        EXPECT_EQ(o->GetTransform().Position(), glm::vec3(3, k.expected, 4)) << "from " << k.y;
        scene->DestroyImmediate(o);
    }
}

TEST_F(SceneFixture, RingWalkerClockStartsAtItsOffsetWrappedIntoOneLap) {
    struct Case {
        float offset, clock;
    };
    // A lap lasts 6, so 13 wraps to 1 and a negative offset counts back from the end, -1 becoming
    // 5.
    const Case cases[] = {{0, 0}, {2.5f, 2.5f}, {6, 0}, {13, 1}, {-1, 5}};
    for (const auto& k : cases) {
        auto* script = Object("Walker")->AddComponent<qe_1>();
        script->timeOffset = k.offset;
        // Called directly instead of through a Tick, so no time has been added to the clock when
        // it is read.
        script->Start();
        EXPECT_NEAR(script->Clock(), k.clock, 1e-5f) << k.offset;
    }
}

}  // namespace
}  // namespace game
