// Blasts, explosives and their chains, force fields and the black hole.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/gimmicks/explosions/BlackHole.h"
#include "game/gimmicks/explosions/Explosion.h"
#include "game/gimmicks/explosions/Explosive.h"
#include "game/gimmicks/explosions/ForceField.h"
#include "tests/game/gimmicks/GimmickFixture.h"

namespace game::test {
namespace {

// Checks blasts, the explosives that set them off, force fields and the black hole, partly by
// calling their static rules directly and partly by stepping a scene. The fixture builds a blast
// as a trigger sphere with an Explosion on it, and an explosive as a body with an inactive blast
// as its child. Detonating switches that child on and moves it under the level, where its volume
// can set off the neighbouring explosives. Stepped tests create their objects, run a number of
// physics steps and then read velocities, active flags and references. Objects expected to be
// destroyed are held through Ref, which tests false once its target is gone.
struct ExplosionFixture : GimmickFixture {
    /// A blast at `position`: a trigger sphere of `radius` carrying an Explosion of `force`.
    Explosion* MakeBlast(glm::vec3 position, float radius, float force, bool delayed,
                         engine::Transform* parent = nullptr, bool active = true) {
        engine::SphereCollider* sphere = MakeSphereTrigger("Blast", position, radius, parent);
        auto* blast = sphere->Object().AddComponent<Explosion>();
        blast->force = force;
        blast->collider = sphere;
        blast->isDelayExplosion = delayed;
        // Set last, when the fields are filled in. An explosive asks for an inactive blast so that
        // it does nothing until it is detonated.
        sphere->Object().SetActive(active);
        return blast;
    }

    /// A body carrying an Explosive whose blast (inactive) is its child; under the level unless `parent`.
    Explosive* MakeExplosive(const std::string& name, glm::vec3 position, bool destroyObject = false,
                             engine::Transform* parent = nullptr) {
        // The level is the default parent because a detonating explosive looks for a level above
        // it to hand its blast to. Passing a parent outside the level exercises the other path.
        engine::RigidBody* rb = MakeBody(name, position, 1, false, parent ? parent : &level->GetTransform());
        auto* explosive = rb->Object().AddComponent<Explosive>();
        explosive->rb = rb;
        explosive->destroyObject = destroyObject;
        // The blast is centred on its body and reaches 1.5 m, a distance the chain test's spacing
        // depends on.
        Explosion* blast = MakeBlast(position, 1.5f, 0.1f, true, &rb->GetTransform(), false);
        blast->Object().SetName(name + "Blast");
        explosive->explosion = &blast->Object();
        return explosive;
    }
};

// The impulse is the unit direction from centre to body times the force. With force 4, a body 3 m
// below gets (0, -4, 0) and one only 0.5 m away still gets a length of 4.
TEST(ExplosionPush, PointsAwayFromTheCentreWithTheSameStrengthAtAnyDistance) {
    struct Case {
        glm::vec3 body;
        glm::vec3 impulse;
    } cases[] = {
        {{1, 0, 0}, {4, 0, 0}},
        {{0, -3, 0}, {0, -4, 0}},
        {{0, 0, 0.5f}, {0, 0, 4}},
        {{0, 0, 0}, {0, 0, 0}},  // at the centre: no direction, no push
    };
    for (const Case& c : cases) {
        glm::vec3 got = Explosion::PushImpulse({0, 0, 0}, c.body, 4);
        EXPECT_NEAR(glm::distance(got, c.impulse), 0, 1e-5) << c.body.x << "," << c.body.y << "," << c.body.z;
    }
}

// Compares two bodies at different distances inside one blast with a third beyond its reach.
TEST_F(ExplosionFixture, PushesEveryBodyInsideAlikeAndNothingOutside) {
    Start();
    // Clear of the ground, so only the blast moves them.
    engine::RigidBody* near = MakeBody("Near", {0.6f, 5, 0});
    // The centres of the first two lie 0.6 m and 1.5 m from the blast, inside its radius of 2. The
    // third is 3.5 m away and its nearest face 3.25 m, so it must stay at rest.
    engine::RigidBody* far = MakeBody("Far", {0, 5, -1.5f});
    engine::RigidBody* outside = MakeBody("Outside", {3.5f, 5, 0});
    MakeBlast({0, 5, 0}, 2, 0.2f, true);
    PhysicsSteps(10);
    EXPECT_GT(glm::length(near->Velocity()), 0.1f);
    // Both bodies have mass 1, so equal impulses show up as equal speeds.
    EXPECT_NEAR(glm::length(near->Velocity()), glm::length(far->Velocity()), 1e-3f);
    EXPECT_GT(near->Velocity().x, 0);
    EXPECT_LT(far->Velocity().z, 0);
    EXPECT_EQ(outside->Velocity(), glm::vec3(0));
}

// One kind of blast and the frames between which its volume must switch off.
struct DelayCase {
    const char* name;
    bool delayed;
    int framesStillOn;  // the volume is still on after this many frames
    int framesOff;      // and off after this many
};

class BlastDelay : public ExplosionFixture, public ::testing::WithParamInterface<DelayCase> {};

// Follows one blast through its two stages: first the collider is disabled, and much later the
// whole object is destroyed.
TEST_P(BlastDelay, VolumeActsForItsDelayThenTheObjectGoesAfterFiveSeconds) {
    const DelayCase& c = GetParam();
    Start();
    engine::RigidBody* body = MakeBody("Body", {1, 5, 0});
    Explosion* blast = MakeBlast({0, 5, 0}, 2, 0.5f, c.delayed);
    engine::Ref<engine::SceneObject> object(&blast->Object());
    // The one-step case has 0 here, so it makes no claim that the volume is still on and goes
    // straight to the check that it is off.
    if (c.framesStillOn > 0) {
        PhysicsSteps(c.framesStillOn);
        EXPECT_TRUE(blast->collider->Enabled());
    }
    // Steps only the difference, so framesOff counts from the creation of the blast: 4 and then 3
    // more for the delayed case.
    PhysicsSteps(c.framesOff - c.framesStillOn);
    EXPECT_FALSE(blast->collider->Enabled());
    if (!c.delayed) {
        // A one-step blast pushes exactly once.
        EXPECT_NEAR(glm::length(body->Velocity()), 0.5f, 1e-3f);
    }
    // Takes away the frames already run, which brings the blast to about 0.1 s before the end of
    // its lifetime. The ten steps after the check carry it past the end.
    PhysicsSteps(static_cast<int>((Explosion::kLifetime - 0.1f) / kStep) - c.framesOff);
    EXPECT_TRUE(object);
    PhysicsSteps(10);
    EXPECT_FALSE(object);
}

INSTANTIATE_TEST_SUITE_P(Blasts, BlastDelay,
                         ::testing::Values(DelayCase{"Delayed", true, 4, 7},
                                           DelayCase{"OneStep", false, 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sets off only the first of three explosives and records the frame in which each blast becomes
// active.
TEST_F(ExplosionFixture, AChainOfThreeGoesOffOnceEachInOrder) {
    Start();
    // Each blast reaches only its neighbours.
    Explosive* a = MakeExplosive("A", {0, 0, 0});
    // Bodies are 1.4 m apart and 0.5 m wide. The near face of a neighbour is 1.15 m from a blast,
    // inside its 1.5 m reach, but the next body's face is 2.55 m away, so the third can go off
    // only through the second.
    Explosive* b = MakeExplosive("B", {1.4f, 0, 0});
    Explosive* c = MakeExplosive("C", {2.8f, 0, 0});
    // References are needed because the explosives are gone by the end, and raw pointers to them
    // could not be tested.
    engine::Ref<engine::SceneObject> blasts[] = {a->explosion, b->explosion, c->explosion};
    engine::Ref<Explosive> explosives[] = {a, b, c};
    int wentOff[3] = {-1, -1, -1};
    a->Explosion();
    // The flags are read before the step, so a blast switched on directly by the call above is
    // recorded as frame 0.
    for (int frame = 0; frame < 30; ++frame) {
        for (int i = 0; i < 3; ++i)
            if (wentOff[i] < 0 && blasts[i] && blasts[i]->ActiveSelf()) wentOff[i] = frame;
        PhysicsSteps();
    }
    EXPECT_EQ(wentOff[0], 0);
    EXPECT_GT(wentOff[1], wentOff[0]);
    EXPECT_GT(wentOff[2], wentOff[1]);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(explosives[i]) << "explosive " << i << " is still armed";
        // An assertion, since the next check dereferences the blast.
        ASSERT_TRUE(blasts[i]);
        EXPECT_EQ(blasts[i]->ParentObject(), &level->Object())
            << "the blast outlives its prop under the level";
    }
    // Three blasts under the level, no more.
    int underLevel = 0;
    for (auto& child : level->Object().Children())
        if (child->GetComponent<Explosion>()) ++underLevel;
    EXPECT_EQ(underLevel, 3);
}

// The second call comes before any step has run, so the explosive has to ignore it by its own
// state and not rely on having been removed.
TEST_F(ExplosionFixture, DetonatesOnceWhenCalledTwiceInAFrame) {
    Start();
    Explosive* e = MakeExplosive("E", {0, 0, 0});
    engine::Ref<engine::SceneObject> blast = e->explosion;
    e->Explosion();
    e->Explosion();
    PhysicsSteps();
    // The object was made with destroyObject off, so it stays and loses only its Explosive
    // component.
    EXPECT_FALSE(e->Object().GetComponent<Explosive>());
    EXPECT_TRUE(blast->ActiveSelf());
}

// Whether the explosive's object is to be destroyed along with the detonation.
struct NoLevelCase {
    const char* name;
    bool destroyObject;
};

class ExplosiveWithoutLevel : public ExplosionFixture, public ::testing::WithParamInterface<NoLevelCase> {};

// Without a level to receive the blast, the explosive must log the problem and still finish its
// own clean-up.
TEST_P(ExplosiveWithoutLevel, LogsAndStillGoesOffOnce) {
    std::vector<engine::LogEntry> logs;
    // The collector writes into a local vector, so it has to be detached before the test returns.
    engine::Log::CollectOnThisThread(&logs);
    auto* loose = scene->CreateObject("Loose");
    // The parent is a plain scene object outside the level, so the search upwards finds no level.
    Explosive* e = MakeExplosive("E", {5, 0, 0}, GetParam().destroyObject, &loose->GetTransform());
    engine::Ref<engine::SceneObject> object(&e->Object());
    e->Explosion();
    PhysicsSteps();
    engine::Log::CollectOnThisThread(nullptr);
    bool logged = false;
    for (auto& entry : logs) logged = logged || entry.message.find("no level above it") != std::string::npos;
    EXPECT_TRUE(logged);
    // With destroyObject set the whole object goes. Otherwise it remains without its Explosive, so
    // it cannot go off again.
    if (GetParam().destroyObject)
        EXPECT_FALSE(object);
    else
        EXPECT_FALSE(object->GetComponent<Explosive>());
}

INSTANTIATE_TEST_SUITE_P(Explosives, ExplosiveWithoutLevel,
                         ::testing::Values(NoLevelCase{"Kept", false}, NoLevelCase{"Destroyed", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- force fields -------------------------------------------------------------------------------

TEST(PullInFanRule, StopsBodiesMovingAwayOrRestingBeforeThePull) {
    // The rule is called directly on a fan in a bare scene, so no physics step takes part.
    engine::Scene scene("Fan");
    auto* fanObject = scene.CreateObject("Fan");
    auto* fan = fanObject->AddComponent<PullInFan>();
    fan->pullDirection = {0, 0, 1};
    fan->mainPullForce = 10;
    fan->pullToCenterForce = 0;
    struct Case {
        glm::vec3 velocity;
        bool kill;
    } cases[] = {
        {{0, 0, -3}, false}, {{0, 0, 3}, true}, {{0, 0, 0}, true}, {{4, 0, 0}, true}, {{1, 0, -3}, false}};
    // A body is stopped when its speed along pullDirection is zero or more. Sideways motion (4, 0,
    // 0) has none along it and is stopped, while (1, 0, -3) is already moving with the pull and is
    // kept. The acceleration is (0, 0, -10) in all five cases.
    for (const Case& c : cases) {
        bool kill = false;
        glm::vec3 acc = fan->Acceleration({0, 0, 2}, c.velocity, kill);
        EXPECT_EQ(kill, c.kill) << c.velocity.x << "," << c.velocity.z;
        EXPECT_NEAR(glm::distance(acc, glm::vec3(0, 0, -10)), 0, 1e-4);
    }
    bool kill = false;
    // The black hole follows the same rule: the body is 2 m above the centre and moving up, so it
    // is pulled down with strength 5 and its old motion is stopped.
    EXPECT_NEAR(glm::distance(BlackHole::Pull({0, 0, 0}, {0, 2, 0}, {0, 1, 0}, 5, kill), glm::vec3(0, -5, 0)),
                0, 1e-5);
    EXPECT_TRUE(kill);
}

TEST(SwirlRule, TurnsTheXyOffsetAQuarterTurn) {
    // An offset (x, y) becomes (y, -x) at unit length, and z is ignored: (2, 0) gives (0, -1) and
    // (0, 3) gives (1, 0). A body straight ahead of the centre has no offset to turn and gets
    // zero.
    EXPECT_NEAR(glm::distance(SwirlDirection({0, 0, 0}, {2, 0, 5}), glm::vec3(0, -1, 0)), 0, 1e-5);
    EXPECT_NEAR(glm::distance(SwirlDirection({0, 0, 0}, {0, 3, -1}), glm::vec3(1, 0, 0)), 0, 1e-5);
    EXPECT_EQ(SwirlDirection({1, 1, 0}, {1, 1, 9}), glm::vec3(0));
}

// The fan itself has no volume here. A separate trigger zone registers bodies with it on entry and
// removes them on exit.
TEST_F(ExplosionFixture, AFieldActsOnlyWhileTheBodyIsRegistered) {
    Start();
    auto* fanObject = scene->CreateObject("Fan");
    fanObject->GetTransform().SetPosition({0, 5, 0});
    auto* fan = fanObject->AddComponent<PullInFan>();
    fan->pullDirection = {0, 0, 1};
    fan->mainPullForce = 10;
    // Switches off the pull towards the axis, leaving only the pull along z to measure.
    fan->pullToCenterForce = 0;
    auto* zone = scene->CreateObject("Zone");
    zone->GetTransform().SetPosition({0, 5, 2});
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->SetSize({3, 3, 3});
    box->SetTrigger(true);
    zone->AddComponent<ForceFieldRegistrator>()->forceField = fan;

    // The zone spans z from 0.5 to 3.5, so both bodies start inside it and only the kinematic flag
    // separates them.
    engine::RigidBody* inside = MakeBody("Inside", {0, 5, 2.5f});
    engine::RigidBody* still = MakeBody("Kinematic", {0.8f, 5, 2.5f});
    still->SetKinematic(true);
    PhysicsSteps(5);
    EXPECT_TRUE(fan->IsRegistered(inside));
    EXPECT_FALSE(fan->IsRegistered(still)) << "kinematic bodies are never registered";
    EXPECT_LT(inside->Velocity().z, -0.5f);

    // Out of the zone: unregistered, and from then on it keeps its velocity.
    inside->GetTransform().SetPosition({0, 5, 20});
    PhysicsSteps(2);
    EXPECT_FALSE(fan->IsRegistered(inside));
    // A velocity against the pull: if the fan still acted on the body, it would fall below 1 or be
    // stopped.
    inside->SetVelocity({0, 0, 1});
    PhysicsSteps(5);
    EXPECT_NEAR(inside->Velocity().z, 1, 1e-4);
}

// --- black hole ---------------------------------------------------------------------------------

TEST_F(ExplosionFixture, ABlackHoleWinsTheLevelFiveSecondsAfterTheFirstEnemyReachesIt) {
    Enemy* enemy = MakeEnemy("Enemy", {1.5f, 0, 0});
    Start();
    auto* core = MakeSphereTrigger("BlackHole", {0, 2, 0}, 0.3f);
    engine::SphereCollider* reach = MakeSphereTrigger("Range", {0, 2, 0}, 3, &core->GetTransform());
    auto* hole = core->Object().AddComponent<BlackHole>();
    hole->range = reach;
    // Called after range is set, because the greatest distance is derived from it: reach 3 less
    // the core's 0.3 gives 2.7.
    hole->Init();
    reach->Object().AddComponent<BlackHoleRange>()->origin = hole;
    EXPECT_NEAR(hole->maxDist, 2.7f, 1e-5);

    // Checked at about 4.8 s and again at about 5.2 s, on either side of the five-second delay, so
    // rounding in the step count does not matter.
    PhysicsSteps(static_cast<int>(4.8f / kStep));
    EXPECT_FALSE(level->Completed());
    // The enemy is already held by the hole although the level is not yet won, so the delay runs
    // from being caught.
    EXPECT_FALSE(hole->rbs.empty());
    PhysicsSteps(static_cast<int>(0.4f / kStep));
    EXPECT_TRUE(level->Completed());
    EXPECT_TRUE(enemy->killed);
    EXPECT_EQ(kills, 1);
}

}  // namespace
}  // namespace game::test
