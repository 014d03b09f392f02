// Enemy core: contact kills, the three-step death, counting, the punch falloff, grabbing and throwing,
// the colour draw and the group's all-killed flag.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsTypes.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace game::test {
namespace {

// One row of the contact table: speed becomes the z part of the relative velocity, otherLayer goes
// on the object that hits, and kills is the expected answer for both the killed flag and the later
// count.
struct ContactCase {
    const char* name;
    float speed;
    int otherLayer;
    bool kills;
};

class EnemyContact : public EnemyFixture, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(EnemyContact, KillsOnlyAboveDeadPowerAndNeverFromLayer7) {
    const ContactCase& c = GetParam();
    Enemy* enemy = MakeEnemy("Enemy", {0, 0, 0});
    Start();
    // The rows below are chosen around 13, so a different deadPower stops the case here instead of
    // giving misleading results.
    ASSERT_EQ(enemy->deadPower, 13.0f);  // taken from the A/B value at Init

    auto* other = scene->CreateObject("Thrown");
    other->SetLayer(c.otherLayer);
    engine::ContactPoint point;
    point.point = {0, 1, 0};
    engine::Collision hit;
    hit.gameObject = other;
    hit.relativeVelocity = {0, 0, c.speed};
    // The span only views the local point, so point has to stay alive until OnCollisionEnter
    // returns.
    hit.contacts = std::span<const engine::ContactPoint>(&point, 1);
    enemy->OnCollisionEnter(hit);

    EXPECT_EQ(enemy->killed, c.kills);
    // The killed flag is set inside the contact call, but the count follows some physics steps
    // later, so it is read only after ten steps.
    PhysicsSteps(10);
    EXPECT_EQ(kills, c.kills ? 1 : 0);
}

// The comparison is strict: 13.0 against a deadPower of 13 spares the enemy and 13.01 kills it.
// The two rows at 40 differ only in layer, which shows that layer 7 is exempt at a deadly speed
// while layer 6 is not.
INSTANTIATE_TEST_SUITE_P(Enemy, EnemyContact,
                         ::testing::Values(ContactCase{"ExactlyDeadPower", 13.0f, 0, false},
                                           ContactCase{"JustAbove", 13.01f, 0, true},
                                           ContactCase{"Slow", 5.0f, 0, false},
                                           ContactCase{"FastFromTheHandLayer", 40.0f, 7, false},
                                           ContactCase{"FastDeadPart", 40.0f, 6, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyFixture, RealImpactAboveThresholdKills) {
    Enemy* enemy = MakeEnemy("Enemy", {0, 0, 0});
    Start();
    auto* ball = scene->CreateObject("Ball");
    ball->GetTransform().SetPosition({0, 0.9f, -3});
    auto* rb = ball->AddComponent<engine::RigidBody>();
    rb->SetUseGravity(false);
    ball->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.4f));
    // From z = -3 at 25 units per second the ball needs about 0.12 s, or six steps of 0.02 s, to
    // reach the enemy, so 30 steps are ample. With gravity off it stays at height 0.9 on the way.
    rb->SetVelocity({0, 0, 25});
    PhysicsSteps(30);
    EXPECT_TRUE(enemy->killed);
    EXPECT_EQ(kills, 1);
}

TEST_F(EnemyFixture, KillIsCountedThreePhysicsStepsLaterAndOnlyOnce) {
    Enemy* enemy = MakeEnemy("Enemy", {0, 0, 0});
    MakeEnemy("Other", {3, 0, 0});
    Start();
    PhysicsSteps();
    enemy->Kill(Enemy::KillType::Power, {0, 1, 0}, glm::vec3(0), 5);
    // A second Kill before the first has been counted must not start another death; the final
    // count of 1 depends on that.
    enemy->Kill(Enemy::KillType::Power, {0, 1, 0}, glm::vec3(0), 5);
    EXPECT_TRUE(enemy->killed);
    // Taken right after Kill, so the difference below is the delay from the kill to its count. The
    // loop gives up after 10 steps, so a death that is never counted fails the test instead of
    // hanging it.
    int at = counter->steps;
    while (kills == 0 && counter->steps - at < 10) PhysicsSteps();
    EXPECT_EQ(counter->steps - at, 3);
    EXPECT_FALSE(enemy->Enabled());
    EXPECT_EQ(enemy->ragdollParts[0]->Object().Layer(), 6);
    // SetDead after Kill changes nothing but the layer.
    enemy->SetDead();
    // Extra steps give a wrong second count time to appear before the total is checked.
    PhysicsSteps(5);
    EXPECT_EQ(kills, 1);
    // "Other" is still alive, so one counted death does not finish the group.
    EXPECT_FALSE(group->IsAllKilled());
}

// The expected values fit 50 * (1 - distance / 2), held at zero: distance 1 gives 25, 2 gives 0,
// and 3 stays at 0 instead of turning into a pull.
struct FalloffCase {
    float distance;  // of the part from the hit point
    glm::vec3 dir;
    float expectedImpulse;
};

class PunchFalloff : public EnemyFixture, public ::testing::WithParamInterface<FalloffCase> {};

TEST_P(PunchFalloff, ImpulseFadesWithDistanceFromTheHit) {
    const auto& c = GetParam();
    // High in the air so nothing touches the part while it is pushed.
    Enemy* enemy = MakeEnemy("Enemy", {0, 10, 0}, {{c.distance, 0, 0}});
    Start();
    // The hit point is the enemy's own position, so the part's x offset is its distance from the
    // hit. The 999 does not show up in the expected impulses, which peak at 50 for a punch.
    enemy->Kill(Enemy::KillType::Punch, {0, 10, 0}, c.dir, 999);
    PhysicsSteps(3);
    engine::RigidBody* part = enemy->ragdollRigidbodies[0].Get();
    glm::vec3 v = part->Velocity();
    // An impulse changes velocity by impulse / mass, so the tolerance, 1% of the full 50, is
    // divided by the mass too. Only z is read, which keeps the fall along y out of the result.
    EXPECT_NEAR(v.z, c.expectedImpulse / part->Mass(), 0.01f * 50 / part->Mass());
}

// The last two rows cover the direction's length: a zero vector gives no push, and {0, 0, 4} gives
// the same 50 as a unit vector, so length does not scale the punch.
INSTANTIATE_TEST_SUITE_P(Enemy, PunchFalloff,
                         ::testing::Values(FalloffCase{0, {0, 0, 1}, 50}, FalloffCase{1, {0, 0, 1}, 25},
                                           FalloffCase{2, {0, 0, 1}, 0}, FalloffCase{3, {0, 0, 1}, 0},
                                           FalloffCase{0, {0, 0, 0}, 0}, FalloffCase{0, {0, 0, 4}, 50}));

TEST_F(EnemyFixture, HeldEnemyIsCountedOnlyWhenThrown) {
    Enemy* enemy = MakeEnemy("Enemy", {0, 0, 0});
    Start();
    enemy->SetGrabbed();
    // Ten steps are well past the three after which a killed enemy is counted, so a grab that
    // started a death would show here.
    PhysicsSteps(10);
    EXPECT_FALSE(enemy->killed);
    EXPECT_TRUE(enemy->isGrabbed());
    EXPECT_EQ(enemy->throwableState(), IThrowableObject::ThrowableState::Grabbed);
    EXPECT_EQ(enemy->ragdollParts[0]->Object().Layer(), 12);
    EXPECT_EQ(kills, 0);
    enemy->Throw({0, 1, 0}, {0, 0, 1}, 150);
    enemy->SetDead();
    // No physics step runs between SetDead and this check: after a throw the death is counted at
    // once, unlike the delayed count after Kill.
    EXPECT_EQ(kills, 1);
    EXPECT_TRUE(group->IsAllKilled());
    EXPECT_EQ(enemy->throwableState(), IThrowableObject::ThrowableState::Thrown);
    EXPECT_EQ(enemy->ragdollParts[0]->Object().Layer(), 6);
}

TEST_F(EnemyFixture, DeadEnemyCanBePickedUpAgainWithoutCountingTwice) {
    Enemy* enemy = MakeEnemy("Enemy", {0, 0, 0});
    Start();
    enemy->Kill(Enemy::KillType::Power, {0, 1, 0}, glm::vec3(0), 1);
    PhysicsSteps(5);
    // The grab below has to work on a component that its death has already disabled, so this state
    // is asserted first.
    ASSERT_FALSE(enemy->Enabled());
    engine::LogCapture log;
    enemy->SetGrabbed();
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    EXPECT_TRUE(enemy->isGrabbed());
    EXPECT_EQ(enemy->ragdollParts[0]->Object().Layer(), 12);
    enemy->Throw({0, 1, 0}, {0, 0, 1}, 150);
    enemy->SetDead();
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(enemy->ragdollParts[0]->Object().Layer(), 6);
}

TEST_F(EnemyFixture, EmptyGroupIsAllKilledOnlyAfterAKill) {
    Enemy* stray = MakeEnemy("Stray", {0, 0, 0});
    // Done before Start, so that the group finds no enemies when it starts.
    stray->GetTransform().SetParent(nullptr);  // not in the group
    Start();
    EXPECT_TRUE(group->enemies.empty());
    EXPECT_FALSE(group->IsAllKilled());
    // An empty list alone does not count as all killed; the flag needs at least one kill, even of
    // an enemy outside the list.
    group->Kill(*stray);
    EXPECT_TRUE(group->IsAllKilled());
    EXPECT_EQ(kills, 1);
}

TEST_F(EnemyFixture, DeathMakesTheOthersGlance) {
    Enemy* a = MakeEnemy("A", {0, 0, 0});
    Enemy* b = MakeEnemy("B", {2, 0, 0});
    Start();
    a->Kill(Enemy::KillType::Power, {0, 1, 0}, glm::vec3(0), 1);
    EXPECT_TRUE(b->coForceLookAt.has_value());
    EXPECT_FALSE(a->coForceLookAt.has_value());
    b->SetLookWhenOtherDead(false);
    // With the option off, the call leaves no look running, and the one started by A's death is
    // gone as well.
    b->ForceLookAt(a->GetTransform());
    EXPECT_FALSE(b->coForceLookAt.has_value());
}

// The weights add up to 100, so r = 0.59 falls within the first 60, 0.61 passes it and lands on
// index 1, and 0.71 passes 70 and lands on index 2. r = 1 must still give the last index, 4, and
// not run off the end.
TEST(EnemyColor, WeightedDrawWalksTheRunningTotal) {
    std::vector<int> w = Enemy::ColorWeights(0);
    ASSERT_EQ(w, (std::vector<int>{60, 10, 10, 10, 10}));
    struct {
        float r;
        int index;
    } cases[] = {{0, 0}, {0.59f, 0}, {0.61f, 1}, {0.69f, 1}, {0.71f, 2}, {0.99f, 4}, {1, 4}};
    for (auto& c : cases) EXPECT_EQ(Enemy::WeightedIndex(w, c.r), c.index) << "r=" << c.r;
    EXPECT_EQ(Enemy::WeightedIndex({}, 0.5f), 0);
    // An unknown group yields an empty list, for which the draw above falls back to index 0.
    EXPECT_TRUE(Enemy::ColorWeights(7).empty());
    EXPECT_EQ(Enemy::ColorWeights(3).front(), 86);
}

TEST(EnemyColor, OriginalGroupPicksTheFirstPairSixtyPercentOfTheTime) {
    std::vector<int> w = Enemy::ColorWeights(0);
    int counts[5] = {};
    const int n = 20000;
    // Evenly spaced values replace random ones, so each run gives the same counts. Index 0 should
    // get about 12000 of the 20000, and the tolerance of 0.001 allows 20 either way.
    for (int i = 0; i < n; ++i) counts[Enemy::WeightedIndex(w, (i + 0.5f) / n)]++;
    EXPECT_NEAR(counts[0] / double(n), 0.6, 0.001);
    for (int k = 1; k < 5; ++k) EXPECT_NEAR(counts[k] / double(n), 0.1, 0.001);
}

}  // namespace
}  // namespace game::test
