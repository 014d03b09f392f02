// The level's end waits for the player's move: a thrown last enemy lands before the level completes,
// and a last enemy that dies in the hand is thrown first. The kill count is the rule's either way, and
// the last kill plays in slow motion.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Camera.h"
#include "game/enemies/Enemy.h"
#include "tests/game/GameFixture.h"
#include "util/ManualCoroutine.h"

namespace game::test {
namespace {

struct LevelEndFixture : GameFixture {
    glm::vec2 ScreenOf(glm::vec3 world) const {
        return glm::vec2(engine::Camera::Main()->WorldToScreenPoint(world));
    }
    Enemy& TheEnemy() const { return *level->enemyParent->enemies.at(0); }

    /// Steps the level routine with the frames until the level completes or `seconds` pass.
    void StepLevel(util::ManualCoroutine& co, float seconds) {
        double start = engine::Time::UnscaledSeconds();
        while (!level->Completed() && engine::Time::UnscaledSeconds() - start < seconds) {
            co.MoveNext();
            Frame();
            if (!level->Completed() && TheEnemy().killed)
                slowestScale = std::min(slowestScale, engine::Time::TimeScale());
            if (level->Completed()) break;
            lastSpeedBeforeEnd = TheEnemy().FlightSpeed();
            if (TheEnemy().killed) topSpeed = std::max(topSpeed, lastSpeedBeforeEnd);
            if (TheEnemy().killed && !level->LastKillSlowMotion() && lastSpeedBeforeEnd > Hand::kLandedSpeed)
                waitedForTheBody = true;
        }
    }
    void GrabTheEnemy() {
        Tap(ScreenOf(TheEnemy()._chest->GetTransform().Position()));
        Simulate(0.6f);
        ASSERT_EQ(TheHand().State(), HandState::Grabbed);
    }
    void Throw() { Tap({270, 300}); }

    float slowestScale = 1;
    float lastSpeedBeforeEnd = 0;
    float topSpeed = 0;
    bool waitedForTheBody = false;  // a frame after the slow motion with the body still flying
};

TEST_F(LevelEndFixture, TheLastEnemyThrownLandsBeforeTheLevelCompletes) {
    ASSERT_NE(LoadLevel("Levels/Level01"), nullptr);
    util::ManualCoroutine co(level->CoLevel());
    Frame();
    GrabTheEnemy();
    int killsBefore = Main::user.killCount;
    Throw();
    StepLevel(co, 1);  // the wind-up; dead at the release
    ASSERT_TRUE(TheEnemy().killed);
    ASSERT_TRUE(level->enemyParent->IsAllKilled()) << "the rule is met at the release";
    EXPECT_FALSE(level->Completed()) << "the body is still in the air";
    StepLevel(co, 6);
    EXPECT_TRUE(level->Completed());
    EXPECT_GT(topSpeed, 30.0f) << "thrown";
    EXPECT_LE(lastSpeedBeforeEnd, std::max(Hand::kLandedSpeed, Hand::kLandedFraction * topSpeed) + 1e-3f)
        << "it landed first: the landing took most of its speed";
    EXPECT_TRUE(waitedForTheBody) << "the wait outlasted the slow motion while the body flew";
    EXPECT_EQ(Main::user.killCount - killsBefore, 1) << "the rule's count is kept";
    EXPECT_LT(slowestScale, 0.3f) << "the last kill played in slow motion";
    EXPECT_EQ(engine::Time::TimeScale(), 1) << "full speed again by the end";
}

// "Grabbing the last enemy ended the level": an enemy that dies in the hand (a script, a trap) meets
// the rule while it is held; the level waits for the throw.
TEST_F(LevelEndFixture, ALastEnemyThatDiesInTheHandIsThrownBeforeTheLevelEnds) {
    ASSERT_NE(LoadLevel("Levels/Level01"), nullptr);
    util::ManualCoroutine co(level->CoLevel());
    Frame();
    GrabTheEnemy();
    TheEnemy().SetDead();
    ASSERT_TRUE(level->enemyParent->IsAllKilled());
    StepLevel(co, 1.5f);
    EXPECT_FALSE(level->Completed()) << "held: the player has not made the move yet";
    Throw();
    StepLevel(co, 6);
    EXPECT_TRUE(level->Completed());
    EXPECT_FALSE(TheHand().MoveInFlight());
}

// A death while the level waits for the landing (RETRY pressed as the body flies) keeps the win.
TEST_F(LevelEndFixture, ADeathDuringTheWaitKeepsTheWin) {
    ASSERT_NE(LoadLevel("Levels/Level01"), nullptr);
    util::ManualCoroutine co(level->CoLevel());
    Frame();
    GrabTheEnemy();
    Throw();
    StepLevel(co, 0.6f);
    ASSERT_TRUE(level->enemyParent->IsAllKilled());
    ASSERT_FALSE(level->Completed()) << "still waiting";
    level->Death();
    EXPECT_FALSE(co.MoveNext());
    EXPECT_TRUE(level->Completed());
    EXPECT_EQ(Main::OutcomeOf(level->Completed(), level->Dead(), false), CycleOutcome::Completed);
}

// Nothing in flight (the last enemy punched dead where it stands): only the slow motion is waited for.
TEST_F(LevelEndFixture, WithNothingInFlightTheLevelEndsAfterTheSlowMotion) {
    ASSERT_NE(LoadLevel("Levels/Level01"), nullptr);
    util::ManualCoroutine co(level->CoLevel());
    Frame();
    TheEnemy().Kill(Enemy::KillType::Power, TheEnemy().GetTransform().Position(), glm::vec3(0), 0);
    double start = engine::Time::UnscaledSeconds();
    StepLevel(co, 3);
    double waited = engine::Time::UnscaledSeconds() - start;
    EXPECT_TRUE(level->Completed());
    EXPECT_NEAR(waited, Level::kLastKillHold + Level::kLastKillEaseOut, 0.15);
}

}  // namespace
}  // namespace game::test
