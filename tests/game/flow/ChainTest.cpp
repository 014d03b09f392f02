// Chains that cross many folders, played on real levels with the real hand: each test fails when any
// link of its chain is broken.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/core/LevelReport.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyParent.h"
#include "game/flow/CompleteRule.h"
#include "tests/game/GameFixture.h"

namespace game::test {
namespace {

// Plays whole levels through screen input and checks only what comes out at the far end. A test
// loads a level, adds objects in the load callback if it needs them, and lets GrabAndThrow turn
// world positions into taps on the screen. It then simulates long enough for the chain to run, and
// reads the enemies' state, the level's kill event and its completion rule. Enemies belong to the
// level's group, whose list also grows when one is spawned during play.
struct ChainTest : GameFixture {
    // Goes through the main camera as it stands now and drops the depth, so it should be called
    // right before the touch that uses it.
    glm::vec2 ScreenOf(glm::vec3 world) const {
        return glm::vec2(engine::Camera::Main()->WorldToScreenPoint(world));
    }
    // A reference has to be returned even when the name is missing, so the failure is recorded and
    // the first enemy is given instead; at() throws if there is none. Destroyed entries are
    // skipped.
    Enemy& Named(const std::string& name) const {
        for (auto& e : level->enemyParent->enemies)
            if (e && e->Object().Name() == name) return *e;
        ADD_FAILURE() << "no enemy " << name;
        return *level->enemyParent->enemies.at(0);
    }
    engine::SceneObject* Find(const std::string& name) const {
        for (auto& c : level->Object().Children())
            if (c->Name() == name) return c.get();
        return nullptr;
    }
    /// Punches `enemy` (the finger taps its chest), then throws it at `target` (world).
    void GrabAndThrow(Enemy& enemy, glm::vec3 target) {
        Tap(ScreenOf(enemy._chest->GetTransform().Position()));
        // Gives the fist 0.6 s to travel and take hold before the grab is checked.
        Simulate(0.6f);
        // A failed ASSERT leaves only this helper. The calling test carries on, without a throw
        // having been made.
        ASSERT_TRUE(enemy.isGrabbed()) << "the punch did not grab " << enemy.Object().Name();
        // Press and release each get a frame of their own, so the game sees a touch that starts
        // and then ends.
        Press(ScreenOf(target));
        Frame();
        Lift();
        Frame();
    }
    int kills = 0;
};

// Hand -> Enemy::Throw -> contact report -> CommonGimmick -> Explosive -> Explosion -> the neighbour's
// trigger -> EnemyParent -> Level -> EliminateRule.
TEST_F(ChainTest, AThrownEnemySetsOffABarrelWhoseBlastKillsItsNeighbour) {
    engine::SceneObject* barrel = nullptr;
    ASSERT_NE(
        LoadLevel(
            "Levels/Level01",
            [&](Level& l) {
                // The barrel is about 1.4 from the neighbour on the ground plane (1.3 across, 0.5
                // deep). The neighbour is placed under enemyParent so that it counts as one of the
                // level's enemies.
                barrel = Place("Templates/Gimmicks/ExplosiveBarrel", {-2.5f, 0.5f, 5}, nullptr, "Barrel");
                Place("Templates/Enemy", {-3.8f, 0, 5.5f}, &l.enemyParent->GetTransform(), "Neighbour");
            }),
        nullptr);
    level->OnIncrementKillCount.Add([this] { ++kills; });
    LevelRecord::Current().Begin(engine::Time::Seconds());
    Frame();
    Enemy& thrown = Named("Enemy");
    Enemy& neighbour = Named("Neighbour");
    // Needed to see the barrel disappear: the raw pointer would dangle after the explosion.
    engine::Ref<engine::SceneObject> barrelRef = barrel;
    GrabAndThrow(thrown, barrel->GetTransform().Position());
    // If the punch alone had set it off, the later checks would prove nothing about the throw.
    ASSERT_TRUE(barrelRef) << "the punch set the barrel off";
    Simulate(2);
    EXPECT_FALSE(barrelRef) << "the barrel did not go off";
    EXPECT_TRUE(thrown.killed);
    ASSERT_TRUE(neighbour.killed) << "the blast did not reach the neighbour";
    EXPECT_FALSE(neighbour.isGrabbed());
    const auto& deaths = LevelRecord::Current().kills;
    // The recorded cause separates a death by blast from one by being hit by the thrown body.
    EXPECT_TRUE(std::any_of(deaths.begin(), deaths.end(), [](const KillRecord& k) {
        return k.cause == KillCause::Explosion;
    })) << "nobody died of the blast";
    EXPECT_EQ(kills, 2);
    EXPECT_TRUE(level->completeRule->IsCompleted());
}

TEST_F(ChainTest, APunchOnAReactingEnemySpreadsItsReactionToTheOthers) {
    ASSERT_NE(LoadLevel("Levels/EnemyColoursWarm"), nullptr);
    Frame();
    Enemy& pink = Named("PinkEnemy");
    std::vector<Enemy*> others;
    for (auto& e : level->enemyParent->enemies)
        if (e.Get() != &pink) others.push_back(e.Get());
    ASSERT_GE(others.size(), 2u);
    GrabAndThrow(pink, {0, 0, -3});                    // at the ground before the player, away from everyone
    for (Enemy* e : others) e->coForceLookAt.reset();  // the punch itself made them look
    // Stops at the frame of the death, or after 60 frames, so that the 0.3 s below are counted
    // from the death and cover the 0.2 s wait.
    for (int i = 0; i < 60 && !pink.killed; ++i) Frame();
    ASSERT_TRUE(pink.killed);
    Simulate(0.3f);  // the reaction waits 0.2 s after the death
    bool shown = false;
    for (auto& c : level->enemyParent->Object().Children()) shown |= c->Name() == "PinkHit(Clone)";
    EXPECT_TRUE(shown) << "the pink reaction did not appear";
    // Enemies that died in the meantime are left out, as only the living can be expected to
    // glance.
    for (Enemy* e : others)
        if (!e->killed) EXPECT_TRUE(e->coForceLookAt.has_value()) << e->Object().Name() << " did not glance";
}

// The thrown enemy passes a gate whose trigger opens a hatch; the enemy the hatch drops joins the
// level's group, so the level is won only once it is killed too, and both kills are counted.
TEST_F(ChainTest, ATriggerSpawnedEnemyIsCountedToTheLevelsEnd) {
    // The gate's trigger calls the LumoSetActiveEvent on the gate itself, which switches on the
    // inactive hatch, and the hatch's spawner then makes the enemy. The references go by object
    // name, so renaming "Gate" or "Hatch" means changing them too. A mask of -1 has every bit set.
    const nlohmann::json gate = nlohmann::json::parse(R"({
        "name": "SpawnChain",
        "children": [
            {"name": "Hatch", "active": false, "position": [2.5, 2.5, 6.0], "components": [
                {"type": "SingleSpawnGimmick", "spawnTemplate": {"asset": "Templates/Enemy"},
                 "deactivateRange": 100}]},
            {"name": "Gate", "position": [-3.0, 1.0, 5.0], "components": [
                {"type": "BoxCollider", "size": [2.5, 3.0, 2.5], "isTrigger": true},
                {"type": "CommonGimmick", "triggerPoint": 2, "onTriggerTypeMask": -1, "onTriggerLayerMask": -1,
                 "onTriggerEnter": [{"target": {"ref": "Gate", "component": "LumoSetActiveEvent"},
                                     "method": "ActiveEvent"}]},
                {"type": "LumoSetActiveEvent", "target": {"ref": "Hatch"}}]}]})");
    const engine::Template chain{"Tests/SpawnChain", gate};
    ASSERT_NE(LoadLevel("Levels/Level01",
                        [&](Level& l) {
                            ASSERT_NE(engine::Templates::Instantiate(chain, &l.GetTransform()), nullptr)
                                << engine::Templates::LastError();
                        }),
              nullptr);
    level->OnIncrementKillCount.Add([this] { ++kills; });
    Frame();
    // One enemy before the throw shows that the hatch has not spawned anything yet.
    ASSERT_EQ(level->enemyParent->enemies.size(), 1u);
    // Refers to the enemy itself, not to its slot in the list, so it stays valid when the spawned
    // enemy makes the list grow.
    Enemy& first = *level->enemyParent->enemies[0];
    // Aims inside the gate's box, which spans x -4.25 to -1.75, y -0.5 to 2.5 and z 3.75 to 6.25.
    GrabAndThrow(first, {-3.0f, 0.5f, 5.0f});
    Simulate(1.5f);
    ASSERT_TRUE(first.killed);
    ASSERT_EQ(level->enemyParent->enemies.size(), 2u)
        << "no enemy joined the group: the gate, the hatch or the spawner failed";
    // The newcomer is added after the level's own enemy, hence index 1.
    Enemy& spawned = *level->enemyParent->enemies[1];
    EXPECT_FALSE(spawned.killed);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(level->completeRule->IsCompleted()) << "won with the spawned enemy alive";

    Simulate(1.0f);  // it lands
    GrabAndThrow(spawned, {0, 0, -3});
    Simulate(1.5f);
    EXPECT_TRUE(spawned.killed);
    EXPECT_EQ(kills, 2);
    EXPECT_TRUE(level->completeRule->IsCompleted());
}

}  // namespace
}  // namespace game::test
