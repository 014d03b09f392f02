// Why an enemy died, as the level report reads it: hard contacts by what hit, the hand's release, a
// trap, a fall out of the world, an uncredited script kill; each death once; the mechanic that took
// the kill marked as acted.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/physics/PhysicsSettings.h"
#include "game/GameTypes.h"
#include "game/core/LevelReport.h"
#include "game/flow/OutOfWorld.h"
#include "game/gimmicks/explosions/ForceField.h"
#include "game/gimmicks/triggers/TriggerActions.h"
#include "game/levelscripts/enemies/EnemyKills.h"
#include "game/player/ThrowableObject.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace game::test {
namespace {

// LevelRecord::Current() is shared by all tests in the process, so each test begins a new record
// before anything dies. The exact kill counts below rely on that.
struct KillCauseFixture : EnemyFixture {
    KillCauseFixture() {
        RegisterGameTypes();
        LevelRecord::Current().Begin(engine::Time::Seconds());
    }

    // A hard hit (40 m/s) on `enemy` by `other`'s collider.
    void HitBy(Enemy& enemy, engine::SceneObject& other) {
        engine::ContactPoint point;
        point.point = {0, 1, 0};
        engine::Collision hit;
        hit.gameObject = &other;
        // This stays null when the object has no body of its own, as with the floor in the last
        // row, so a contact without a rigidbody is covered too.
        hit.rigidbody = other.GetComponent<engine::RigidBody>();
        // 40 is far above the enemy's deadPower of 13, so the speed never decides these cases;
        // only the kind of object does.
        hit.relativeVelocity = {0, 0, 40};
        hit.contacts = std::span<const engine::ContactPoint>(&point, 1);
        enemy.OnCollisionEnter(hit);
    }
};

// One row of the credit table: make builds the object that hits, and the other fields are what the
// record must then say. The unnamed namespace keeps this type apart from the ContactCase in
// EnemyTest.cpp.
struct ContactCase {
    const char* name;
    // Builds what hits the enemy.
    std::function<engine::SceneObject*(KillCauseFixture&)> make;
    KillCause cause;
    const char* by;
    bool mechanic;
};

struct KillCauseContactTest : KillCauseFixture, ::testing::WithParamInterface<ContactCase> {};

TEST_P(KillCauseContactTest, IsCreditedToWhatHit) {
    const ContactCase& c = GetParam();
    Enemy* victim = MakeEnemy("Victim", {0, 0, 0});
    // Built before Start, so that whatever the row adds to the scene starts together with the
    // victim.
    engine::SceneObject* other = c.make(*this);
    Start();
    HitBy(*victim, *other);
    HitBy(*victim, *other);  // a second hit on the dead enemy is no second death

    const LevelRecord& record = LevelRecord::Current();
    // Asserted, because kills[0] is read next and an empty list would make that access invalid. No
    // physics step has run: the record is written during the contact, not when the death is
    // counted.
    ASSERT_EQ(record.kills.size(), 1u);
    EXPECT_EQ(record.kills[0].cause, c.cause);
    EXPECT_EQ(record.kills[0].by, c.by);
    EXPECT_EQ(record.kills[0].mechanic, c.mechanic);
    // The acted marks are looked up by the credited name, so this holds in both directions: a
    // mechanic's name must be there, and a plain prop's or enemy's name must not.
    EXPECT_EQ(record.acted.count(c.by) > 0, c.mechanic) << "a mechanic's kill marks it as acted";
}

INSTANTIATE_TEST_SUITE_P(
    KillCause, KillCauseContactTest,
    ::testing::Values(ContactCase{"FlyingEnemyPart",
                                  [](KillCauseFixture& f) {
                                      // What hits is a ragdoll part of a second enemy, not the
                                      // enemy's own object. The expected credit is "Enemy", a
                                      // component's type name, and not the object's name "Thrown".
                                      return &f.MakeEnemy("Thrown", {3, 0, 0})->ragdollParts[0]->Object();
                                  },
                                  KillCause::Enemy, "Enemy", false},
                      ContactCase{"Prop",
                                  [](KillCauseFixture& f) {
                                      auto* o = f.scene->CreateObject("Crate");
                                      o->AddComponent<engine::RigidBody>();
                                      o->AddComponent<ThrowableObject>();
                                      return o;
                                  },
                                  KillCause::Prop, "ThrowableObject", false},
                      ContactCase{"PropWithAScript",
                                  [](KillCauseFixture& f) {
                                      auto* o = f.scene->CreateObject("Barrel");
                                      o->AddComponent<engine::RigidBody>();
                                      o->AddComponent<ThrowableObject>();
                                      // The added script changes the name and the mechanic flag,
                                      // but ThrowableObject still makes the cause a Prop. Compare
                                      // the crate above, which has no such script and is credited
                                      // as "ThrowableObject".
                                      o->AddComponent<ForceField>();
                                      return o;
                                  },
                                  KillCause::Prop, "ForceField", true},
                      ContactCase{"MovingGimmickBody",
                                  [](KillCauseFixture& f) {
                                      auto* o = f.scene->CreateObject("Hammer");
                                      // The same script without ThrowableObject gives a Gimmick
                                      // instead of a Prop.
                                      o->AddComponent<engine::RigidBody>()->SetKinematic(true);
                                      o->AddComponent<ForceField>();
                                      return o;
                                  },
                                  KillCause::Gimmick, "ForceField", true},
                      ContactCase{"BodyDrivenByAMechanicElsewhere",
                                  [](KillCauseFixture& f) {
                                      // A train: a plain body that a crossing's script sends down the track.
                                      auto* train = f.scene->CreateObject("Train");
                                      train->AddComponent<engine::RigidBody>()->SetKinematic(true);
                                      auto* crossing =
                                          f.scene->CreateObject("Crossing")->AddComponent<ForceField>();
                                      // The train carries no script, so this link is the only way
                                      // from the body that hits to the mechanic on another object
                                      // that moves it. Without it there would be no ForceField to
                                      // credit.
                                      LevelRecord::Current().Drives(*crossing, *train);
                                      return train;
                                  },
                                  KillCause::Gimmick, "ForceField", true},
                      ContactCase{"TheLevelItself",
                                  [](KillCauseFixture& f) {
                                      // A level-wide script on the level root is not what the enemy landed
                                      // on.
                                      f.level->Object().AddComponent<ForceField>();
                                      // The floor is a child of the level root and has no body or
                                      // script. Looking up through its parents would reach the
                                      // ForceField there, which must not get the credit, so the
                                      // cause stays Impact.
                                      return f.scene->CreateObject("Floor", &f.level->GetTransform());
                                  },
                                  KillCause::Impact, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Four deaths by four routes, recorded in the order of the calls below, which is why the checks
// can use fixed indices 0 to 3.
TEST_F(KillCauseFixture, TheHandsReleaseATrapAFallAndAnUncreditedKill) {
    Enemy* thrown = MakeEnemy("Thrown", {0, 0, 0});
    Enemy* trapped = MakeEnemy("Trapped", {2, 0, 0});
    // Two ragdoll bodies, so that the out-of-world rule runs twice for a single enemy.
    Enemy* faller = MakeEnemy("Faller", {4, 0, 0}, {{0, 1, 0}, {0, 1.5f, 0}});
    Enemy* scripted = MakeEnemy("Scripted", {6, 0, 0});
    auto* spikes = scene->CreateObject("Spikes", &level->GetTransform());
    spikes->AddComponent<engine::BoxCollider>()->SetTrigger(true);
    auto* trap = spikes->AddComponent<KillOnTrigger>();
    Start();

    thrown->SetGrabbed();
    thrown->OnReleased();
    // The handler is called directly with the enemy's collider, so the trap needs no physics step
    // or real overlap.
    trap->OnTriggerEnter(*trapped->collider);
    // The first body kills the enemy and counts it as lost alive. The second finds it already dead
    // and must add neither another kill nor a lostDead.
    for (auto& part : faller->ragdollRigidbodies) ApplyOutOfWorldRule(*level, *part);
    scripted->Kill(Enemy::KillType::Punch, {6, 1, 0}, {0, 0, 1}, 10);

    const LevelRecord& record = LevelRecord::Current();
    ASSERT_EQ(record.kills.size(), 4u);
    EXPECT_EQ(record.kills[0].cause, KillCause::Hand);
    EXPECT_EQ(record.kills[1].cause, KillCause::Trap);
    EXPECT_EQ(record.kills[1].by, "KillOnTrigger");
    EXPECT_TRUE(record.kills[1].mechanic);
    // A mechanic's kill leaves the mark "K" under its name. at() throws when the name is missing,
    // so that fails the test as well.
    EXPECT_EQ(record.acted.at("KillOnTrigger"), "K");
    EXPECT_EQ(record.kills[2].cause, KillCause::Fall);
    // Kill was called straight from the test, with no contact, hand, trap or fall behind it, so
    // the cause is Script.
    EXPECT_EQ(record.kills[3].cause, KillCause::Script);
    EXPECT_EQ(record.kills[3].by, "");
    EXPECT_EQ(record.lostAlive, 1) << "the faller counts once, though two of its bodies left";
    EXPECT_EQ(record.lostDead, 0);
}

TEST(KillCauseNames, EveryCauseHasItsOwnName) {
    std::set<std::string> names;
    // The loop casts 0 up to kKillCauseCount - 1, so the enum's values must run without gaps from
    // zero. The set drops duplicates, so its size matches the count only if no two causes share a
    // name.
    for (int i = 0; i < kKillCauseCount; ++i) names.insert(KillCauseName(static_cast<KillCause>(i)));
    EXPECT_EQ(names.size(), static_cast<size_t>(kKillCauseCount));
    // A single "?" would still be unique and pass the size check, so it is ruled out separately.
    EXPECT_EQ(names.count("?"), 0u);
}

}  // namespace
}  // namespace game::test
