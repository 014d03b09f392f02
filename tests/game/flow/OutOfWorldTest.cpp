// Bodies that fall out of the world: an enemy is killed and counted once, so its level can still be
// completed; a prop is removed; the player rig's bodies and dead enemies are left alone.

#include <gtest/gtest.h>

#include "../enemies/EnemyFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSettings.h"
#include "game/flow/OutOfWorld.h"
#include "game/player/Player.h"

namespace game::test {
namespace {

struct OutOfWorldTest : EnemyFixture {
    OutOfWorldTest() { engine::PhysicsSettings::Instance().worldBound = 30; }
    ~OutOfWorldTest() override { engine::PhysicsSettings::Instance().Reset(); }

    // A loose box body under the level (a prop) or under `parent`.
    engine::RigidBody* Box(const std::string& name, glm::vec3 position, engine::Transform* parent) {
        auto* o = scene->CreateObject(name, parent);
        o->GetTransform().SetPosition(position);
        o->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.5f));
        return o->AddComponent<engine::RigidBody>();
    }
};

TEST_F(OutOfWorldTest, AnEnemyThatFallsOutIsKilledAndCountedOnce) {
    Enemy* faller = MakeEnemy("Faller", {0, 0, 25}, {{0, 1, 0}, {0, 1.5f, 0}});  // beyond the ground
    Enemy* stander = MakeEnemy("Stander", {0, 0, 0});
    Start();
    engine::LogCapture log;
    PhysicsSteps(200);  // 4 s: far more than the 30 m to the bound under the enemies' doubled gravity
    EXPECT_TRUE(faller->killed);
    EXPECT_FALSE(stander->killed) << "the one on the ground lives";
    EXPECT_EQ(kills, 1) << "counted once, though its root and parts all left";
    EXPECT_TRUE(
        log.Has(engine::LogType::Log,
                "Level: the enemy 'Level/Enemies/Faller' fell out of the world; it is killed and counted"));
}

TEST(OutOfWorldFrameStepTest, FixedAndVariableFrameStepsEndTheSameWay) {
    // The frame steps of a fixed 1/60 s run and of uneven frames as a phone gives them.
    const std::vector<std::vector<float>> patterns = {
        {1 / 60.0f}, {1 / 30.0f, 1 / 90.0f, 1 / 45.0f, 1 / 120.0f}, {0.1f, 0.004f}};
    for (const auto& pattern : patterns) {
        struct Run : EnemyFixture {
            void TestBody() override {}
        } run;
        engine::PhysicsSettings::Instance().worldBound = 30;
        Enemy* faller = run.MakeEnemy("Faller", {0, 0, 25});
        Enemy* stander = run.MakeEnemy("Stander", {0, 0, 0});
        run.Start();
        float elapsed = 0;
        for (size_t i = 0; elapsed < 5; ++i) {
            float dt = pattern[i % pattern.size()];
            run.scene->Tick(dt);
            elapsed += dt;
        }
        EXPECT_TRUE(faller->killed) << pattern.size() << " step pattern";
        EXPECT_FALSE(stander->killed) << pattern.size() << " step pattern";
        EXPECT_EQ(run.kills, 1) << pattern.size() << " step pattern";
        engine::PhysicsSettings::Instance().Reset();
    }
}

TEST_F(OutOfWorldTest, WhatElseLeavesIsRemovedOrLeftAlone) {
    Start();
    engine::RigidBody* prop = Box("Barrel", {0, 40, 0}, &level->GetTransform());
    auto* rig = scene->CreateObject("Player", &level->GetTransform());
    rig->AddComponent<Player>();
    engine::RigidBody* hand = Box("Hand", {5, 40, 0}, &rig->GetTransform());
    engine::RigidBody* stranger = Box("NotTheLevels", {-5, 40, 0}, nullptr);
    for (engine::RigidBody* b : {prop, hand, stranger}) b->SetVelocity({0, 300, 0});
    engine::Ref<engine::RigidBody> propRef = prop;
    PhysicsSteps(10);
    EXPECT_FALSE(propRef) << "the prop is removed";
    EXPECT_NE(hand->Object().GetComponent<engine::RigidBody>(), nullptr) << "the player rig is left asleep";
    EXPECT_NE(stranger->Object().GetComponent<engine::RigidBody>(), nullptr) << "not the level's";
    EXPECT_EQ(kills, 0);
}

TEST_F(OutOfWorldTest, ADeadEnemyLeavingIsNotCountedAgain) {
    Enemy* enemy = MakeEnemy("Thrown", {0, 0, 0});
    Start();
    enemy->SetDead();
    ASSERT_EQ(kills, 1);
    EXPECT_EQ(ApplyOutOfWorldRule(*level, *enemy->ragdollRigidbodies[0]), OutOfWorldAction::None);
    EXPECT_EQ(kills, 1);
}

}  // namespace
}  // namespace game::test
