// Wipe-out handlers: when they fire, how often, and in which order.

#include <gtest/gtest.h>

#include "game/enemies/EnemyWipeoutActiveHandler.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace game::test {
namespace {

// Checks the handler that shows waiting objects when the number of living enemies in a group falls
// to a given count. MakeHandler fills the list of waiting objects, Start makes the handler ready,
// and each test then kills enemies and steps frame by frame. Two stages are watched: a condition's
// is_triggered flag, and later the waiting object becoming active. The same index means the same
// entry in both lists.
struct WipeoutTest : EnemyFixture {
    // Makes one waiting object per count, in order, all with the same delay. It stores the current
    // group, so group must be set before the call.
    EnemyWipeoutActiveHandler* MakeHandler(std::vector<int> fireCounts, float delay = 0) {
        auto* h = scene->CreateObject("Waves")->AddComponent<EnemyWipeoutActiveHandler>();
        h->enemy_parent = group;
        for (size_t i = 0; i < fireCounts.size(); ++i) {
            auto* o = scene->CreateObject("Waiting" + std::to_string(i));
            h->waitingEnemies.push_back({o, fireCounts[i], delay});
        }
        return h;
    }
    // Follows the object reference, so it must not be given an entry whose object has been
    // destroyed.
    static bool Shown(const WaitingEnemy& w) { return w.gameObject->ActiveSelf(); }
};

// Each case: the group size, the condition's count, the kills in each frame; the frame (0-based) in
// which the condition fires, or -1.
TEST_F(WipeoutTest, FiresOnTheFrameTheLivingCountFirstReachesItsCount) {
    struct Case {
        const char* what;
        int size, fireCount;
        std::vector<int> killsPerFrame;
        int firesAt;
    } cases[] = {
        {"the last kill", 3, 0, {1, 1, 0, 1, 0}, 3},
        {"two kills in one frame cross it", 3, 1, {2, 0}, 0},
        {"two kills in one frame reach it exactly", 4, 2, {0, 2, 0}, 1},
        {"never reached", 3, 0, {1, 1, 0}, -1},
        {"a count at or above the group size", 2, 2, {0, 0}, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case keeps earlier enemies out of the living count.
        scene = std::make_unique<engine::Scene>(c.what);
        auto* root = scene->CreateObject("Level");
        level = root->AddComponent<Level>();
        group = scene->CreateObject("Enemies", &root->GetTransform())->AddComponent<EnemyParent>();
        level->enemyParent = group;
        std::vector<Enemy*> enemies;
        for (int i = 0; i < c.size; ++i)
            enemies.push_back(MakeEnemy("E" + std::to_string(i), {2.0f * i, 0, 0}));
        auto* handler = MakeHandler({c.fireCount});
        Start();
        size_t next = 0;
        int fired = -1;
        for (size_t f = 0; f < c.killsPerFrame.size(); ++f) {
            // next moves on with every kill, so no enemy is killed twice. The kills of a case must
            // not add up to more than its size. For "the last kill" the living go 2, 1, 1, 0,
            // which puts the firing in frame 3.
            for (int k = 0; k < c.killsPerFrame[f]; ++k) enemies[next++]->SetDead();  // final at once
            PhysicsSteps();
            // The flag stays set, so fired < 0 keeps the first frame it was seen in. The list may
            // be empty because MakeHandler fills only waitingEnemies.
            if (fired < 0 && !handler->waitingEnemyConditions.empty() &&
                handler->waitingEnemyConditions[0].is_triggered)
                fired = static_cast<int>(f);
        }
        EXPECT_EQ(fired, c.firesAt);
    }
}

TEST_F(WipeoutTest, ConditionsMetTogetherFireOnConsecutiveFramesInListOrder) {
    for (int i = 0; i < 3; ++i) MakeEnemy("E" + std::to_string(i), {2.0f * i, 0, 0});
    auto* handler = MakeHandler({2, 1});
    Start();
    PhysicsSteps();
    EXPECT_FALSE(Shown(handler->waitingEnemies[0])) << "switched off at start";
    // Killing all three takes the count from 3 to 0, which meets both conditions, 2 and 1, in the
    // same frame.
    for (auto& e : group->enemies) e->SetDead();
    PhysicsSteps();
    EXPECT_TRUE(handler->waitingEnemyConditions[0].is_triggered);
    EXPECT_FALSE(handler->waitingEnemyConditions[1].is_triggered) << "one condition per frame";
    PhysicsSteps();
    EXPECT_TRUE(handler->waitingEnemyConditions[1].is_triggered);
    PhysicsSteps();
    EXPECT_TRUE(Shown(handler->waitingEnemies[0]));
    EXPECT_TRUE(Shown(handler->waitingEnemies[1]));
}

TEST_F(WipeoutTest, TheWaitingObjectShowsAfterItsDelayAndADestroyedOneIsSkipped) {
    MakeEnemy("E", {0, 0, 0});
    auto* handler = MakeHandler({0, 0}, 0.5f);
    Start();
    PhysicsSteps();
    // The entry stays in the list with its object gone; its condition must still trigger.
    scene->DestroyImmediate(handler->waitingEnemies[1].gameObject.Get());
    group->enemies[0]->SetDead();
    // Two steps, because two conditions met together trigger one per frame.
    PhysicsSteps(2);
    EXPECT_TRUE(handler->waitingEnemyConditions[0].is_triggered);
    EXPECT_TRUE(handler->waitingEnemyConditions[1].is_triggered);
    EXPECT_FALSE(Shown(handler->waitingEnemies[0]));
    // 0.5 s is 25 steps; one more puts the check past the delay.
    PhysicsSteps(static_cast<int>(0.5f / kStep) + 1);
    EXPECT_TRUE(Shown(handler->waitingEnemies[0]));
}

TEST_F(WipeoutTest, HiddenEnemiesOfTheGroupCountAsLiving) {
    MakeEnemy("Visible", {0, 0, 0});
    Enemy* hidden = MakeEnemy("Hidden", {2, 0, 0});
    // Switching the object off neither kills the enemy nor takes it out of the group.
    hidden->Object().SetActive(false);
    Start();
    EXPECT_EQ(LivingEnemyCount(*group), 2);
    group->enemies[0]->SetDead();
    EXPECT_EQ(LivingEnemyCount(*group), 1);
}

}  // namespace
}  // namespace game::test
