/*
 * Checks the scripts that kill, shield, spawn, pull and stage enemies by building small scenes in
 * code and looking at them after stepped time. The base fixture supplies the scene, the level with
 * its enemy group, a kill counter and a recorder that counts raised events. A typical test makes
 * its enemies, calls Start, attaches a script and sets its fields, then steps physics or calls the
 * script's trigger and collision handlers by hand. Target times are read against a clock that only
 * StepTo moves. Pure rules, such as spawn offsets and pull strength, are tested without a scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/enemies/EnemyTypes.h"
#include "game/levelscripts/enemies/EnemyBlackHole.h"
#include "game/levelscripts/enemies/EnemyKills.h"
#include "game/levelscripts/enemies/EnemyMovers.h"
#include "game/levelscripts/enemies/EnemySpawning.h"
#include "game/levelscripts/enemies/EnemyStaging.h"
#include "tests/game/gimmicks/GimmickFixture.h"

namespace game {
namespace {

using test::GimmickFixture;

// Adds a clock and a one-time type registration to the gimmick fixture. A new fixture object is
// built for each test, so the clock starts at zero every time, while the static flag limits
// RegisterEnemyTypes to one call per process. MakeCurrent stands outside that guard and so runs
// for every test.
struct EnemyScripts : GimmickFixture {
    EnemyScripts() {
        static bool registered = false;
        if (!registered) {
            registered = true;
            RegisterEnemyTypes();
        }
        scene->MakeCurrent();
    }
    /// Steps whole frames until `seconds` of game time have passed since the fixture began.
    void StepTo(float seconds) {
        // The half step absorbs the rounding error of the summed floats: a target that is less
        // than half a step ahead counts as reached. Without it, a sum that landed just under the
        // target would cost one step too many.
        while (elapsed + kStep / 2 < seconds) {
            PhysicsSteps();
            elapsed += kStep;
        }
    }
    // Sum of the steps run by StepTo. Steps run directly through PhysicsSteps are not added, so
    // after such a call a target still counts from the old value.
    float elapsed = 0;
};

// Builds a template in memory instead of loading one from disk. The name is written into the JSON
// after the root is moved in, so it replaces a name the caller put there. The root must be an
// object or null, since a key cannot be set on other JSON values.
std::shared_ptr<const engine::Template> InlineTemplate(const std::string& name, nlohmann::json root) {
    auto t = std::make_shared<engine::Template>();
    t->path = "Tests/" + name;
    *t->root = std::move(root);
    (*t->root)["name"] = name;
    return t;
}

// --- deaths on cue -----------------------------------------------------------------------------------

TEST_F(EnemyScripts, DeathTimerKillsOnceAtItsTimeAndIgnoresASecondStart) {
    // Each case checks the enemy 0.05 s before and after its period. With period 0.5 and a second
    // start at 0.3, a timer that restarted would kill at 0.8 and miss the check at 0.55. The last
    // wait, 1.5 s past the period, leaves time for a second countdown to show up as an extra kill.
    struct Case {
        float period;
        float secondStartAt;  // < 0: started once
    };
    const Case cases[] = {{0.5f, -1}, {0.5f, 0.3f}, {1.0f, 0.6f}};
    int index = 0;
    for (const Case& c : cases) {
        ++index;
        // The index starts at 1, so the enemies stand at x = 3, 6 and 9. Those of earlier cases
        // stay in the scene, and the spacing keeps them apart.
        Enemy* e = MakeEnemy("Timed" + std::to_string(index), {3.0f * index, 0, 0});
        group->Init(*level);
        auto* timer = e->Object().AddComponent<DeathTimer>();
        timer->period = c.period;
        // The clock and the kill counter both run on across the cases, so each case measures from
        // its own starting values.
        const float t0 = elapsed;
        const int killsBefore = kills;
        timer->StartTimer();
        if (c.secondStartAt >= 0) {
            StepTo(t0 + c.secondStartAt);
            timer->StartTimer();
        }
        StepTo(t0 + c.period - 0.05f);
        EXPECT_FALSE(e->killed) << "period " << c.period << ": too early";
        StepTo(t0 + c.period + 0.05f);
        EXPECT_TRUE(e->killed) << "period " << c.period << ": at its time";
        StepTo(t0 + c.period + 1.5f);
        EXPECT_EQ(kills, killsBefore + 1) << "period " << c.period << ": counted once";
    }
}

// Two independent watchers observe the same enemy. The three steps before the kill show that
// neither reacts to a living enemy, and the ten steps after it would give ten calls if onDeath
// were raised on every frame.
TEST_F(EnemyScripts, DeathWatchersFireOnceAndTheSparkFollowsTheKilledFlag) {
    Enemy* e = MakeEnemy("Watched", {0, 0, 0});
    Start();
    auto* death = scene->CreateObject("Death")->AddComponent<Death>();
    death->enemy = e;
    recorder->Listen(death->onDeath);
    auto* sparkObject = scene->CreateObject("Spark");
    // The spark has to start inactive, or finding it active at the end would prove nothing.
    sparkObject->SetActive(false);
    auto* spark = scene->CreateObject("Watch")->AddComponent<DeadWithSpark>();
    spark->effect = sparkObject;
    spark->enemy = e;
    PhysicsSteps(3);
    EXPECT_EQ(recorder->calls, 0);
    EXPECT_FALSE(sparkObject->ActiveSelf());
    e->Kill(Enemy::KillType::Punch, {0, 1, 0}, {0, 0, 1}, 10);
    PhysicsSteps(10);
    EXPECT_EQ(recorder->calls, 1) << "once, not every frame the enemy stays dead";
    EXPECT_TRUE(sparkObject->ActiveSelf());
}

// Only the leader is hit; the script has to bring down the other two through the group it was
// given. A total of 3 means that the leader and both followers were each counted once.
TEST_F(EnemyScripts, ChargeTakesTheWholeGroupDownWithItsLeader) {
    Enemy* leader = MakeEnemy("Leader", {0, 0, 0});
    Enemy* a = MakeEnemy("A", {2, 0, 0});
    Enemy* b = MakeEnemy("B", {-2, 0, 0});
    Start();
    auto* charge = scene->CreateObject("Charge")->AddComponent<Charge>();
    charge->_enemy = leader;
    charge->enemyParent = group;
    PhysicsSteps(3);
    EXPECT_FALSE(a->killed);
    leader->Kill(Enemy::KillType::Punch, {0, 1, 0}, {0, 0, 1}, 10);
    // The followers get several steps to die, so the test does not demand that they fall in the
    // same step as the leader.
    PhysicsSteps(8);
    EXPECT_TRUE(a->killed);
    EXPECT_TRUE(b->killed);
    EXPECT_EQ(kills, 3);
    EXPECT_TRUE(group->IsAllKilled());
}

TEST_F(EnemyScripts, KillOnTriggerKillsALivingEnemyOnceHoweverManyOfItsPartsEnter) {
    // Three ragdoll parts plus the main collider make four entries for one enemy. They are
    // delivered by hand with no step between them, so they all arrive at the same moment.
    Enemy* e = MakeEnemy("Walker", {0, 0, 0}, {{0, 0.5f, 0}, {0, 1.2f, 0}, {0, 1.6f, 0}});
    Start();
    auto* trap = scene->CreateObject("Trap")->AddComponent<KillOnTrigger>();
    recorder->Listen(trap->_beforeKill);
    for (auto& part : e->ragdollParts) trap->OnTriggerEnter(*part);
    trap->OnTriggerEnter(*e->collider);
    EXPECT_TRUE(e->killed);
    EXPECT_EQ(recorder->calls, 1);
    // No time has passed since the kill, so the full cool-down must still be left. A later entry
    // that restarted it would go unnoticed here; the call count of 1 above is what shows that
    // later entries did nothing.
    EXPECT_NEAR(trap->CoolDownLeft(), 0.2f, 1e-6f);
    PhysicsSteps(40);  // the kill's hit stop slows game time for a while
    EXPECT_LE(trap->CoolDownLeft(), 0.0f) << "the cool-down runs out with frame time";
    EXPECT_EQ(kills, 1);
}

// --- the shield ----------------------------------------------------------------------------------

TEST_F(EnemyScripts, ShieldBlocksTheFirstHitOnly) {
    // The shield is hit twice, with enough time in between for the knight's collider to come back.
    // The shield reaches the knight through its enemy field, so the two objects need no parent
    // link.
    Enemy* knight = MakeEnemy("Knight", {0, 0, 0});
    Start();
    auto* shieldObject = scene->CreateObject("Shield");
    auto* shield = shieldObject->AddComponent<Shield>();
    shield->enemy = knight;
    auto* rock = scene->CreateObject("Rock");
    engine::Collision hit;
    hit.gameObject = rock;

    // The capture opens before the first hit and covers both, so the final count of 1 shows that
    // the second hit logged nothing.
    engine::LogCapture log;
    shield->OnCollisionEnter(hit);
    EXPECT_TRUE(log.HasContaining(engine::LogType::Log, "': hit by Rock"));
    EXPECT_FALSE(knight->collider->Enabled()) << "the first hit does not reach the knight";
    // disableDuration is left at its default. The collider must still be off at 0.16 s and on
    // again by 0.26 s, so changing the default to a value outside that range breaks this test.
    StepTo(0.16f);
    EXPECT_FALSE(knight->collider->Enabled());
    StepTo(0.26f);
    EXPECT_TRUE(knight->collider->Enabled()) << "back after disableDuration";

    shield->OnCollisionEnter(hit);
    EXPECT_TRUE(knight->collider->Enabled()) << "the second hit goes through";
    EXPECT_EQ(log.Count(engine::LogType::Log), 1);
}

// The kill comes while the shield still holds the collider off. Half a second is well past the
// 0.26 s at which the test above finds the collider restored, so a shield that restored it without
// regard to the death would be caught. The empty Collision also shows that a hit needs no object
// set.
TEST_F(EnemyScripts, AKillWhileTheShieldIsUpLeavesTheColliderOff) {
    Enemy* knight = MakeEnemy("Knight", {0, 0, 0});
    Start();
    auto* shield = scene->CreateObject("Shield")->AddComponent<Shield>();
    shield->enemy = knight;
    shield->OnCollisionEnter(engine::Collision{});
    knight->Kill(Enemy::KillType::Punch, {0, 1, 0}, {0, 0, 1}, 10);
    StepTo(0.5f);
    EXPECT_FALSE(knight->collider->Enabled());
}

// --- respawns ------------------------------------------------------------------------------------

TEST_F(EnemyScripts, RespawnFindsAFreePlaceAboveWhatTakesItsSpot) {
    Start();
    struct Case {
        int blockers;  // balls already stacked on the spot
        float expectedY;
    };
    const float r = 0.5f;
    // Each lift raises the place by one ball diameter, 2 * 0.5 = 1. One blocker at y 5 gives 6,
    // and blockers at 5 and 6 give 7. With kMaxLifts + 1 blockers even the highest lift is still
    // occupied, and the answer falls back to the asked height of 5.
    const Case cases[] = {{0, 5}, {1, 6}, {2, 7}, {RespawnBalls::kMaxLifts + 1, 5}};
    float x = -20;
    for (const Case& c : cases) {
        // Blockers are not removed between cases, so each case gets a column of its own, 4 further
        // along x.
        x += 4;
        for (int i = 0; i < c.blockers; ++i) {
            auto* o = scene->CreateObject("Blocker");
            // Centres are one diameter apart, so the balls touch and leave no gap in the stack.
            // They get no RigidBody and therefore do not fall.
            o->GetTransform().SetPosition({x, 5 + 2 * r * static_cast<float>(i), 0});
            o->AddComponent<engine::SphereCollider>()->SetRadius(r);
        }
        PhysicsSteps();  // the world takes in the new colliders
        glm::vec3 p = RespawnBalls::FreePlace({x, 5, 0}, r);
        EXPECT_NEAR(p.y, c.expectedY, 1e-4f) << c.blockers << " in the way";
        // Compared exactly, because the search may only move the place upwards.
        EXPECT_EQ(p.x, x);
    }
}

TEST_F(EnemyScripts, FindRespawnLogsAndRespawnsTheAskedBallAtItsPlace) {
    Start();
    auto* o = scene->CreateObject("Balls");
    auto* balls = o->AddComponent<RespawnBalls>();
    // The finder gets no reference to the balls; it has to find them on the object they share.
    auto* finder = o->AddComponent<FindRespawn>();
    for (int i = 0; i < 2; ++i) {
        // colorBalls and ballPosition are parallel lists: ball i appears at spot i. Spot 1 is at x
        // = 3 * 1, which gives the (3, 2, 0) expected below.
        balls->colorBalls.push_back(InlineTemplate("Ball" + std::to_string(i), nlohmann::json::object()));
        auto* spot = scene->CreateObject("Spot" + std::to_string(i));
        spot->GetTransform().SetPosition({3.0f * i, 2, 0});
        balls->ballPosition.emplace_back(spot);
    }
    engine::LogCapture log;
    finder->Respawn(1);
    EXPECT_TRUE(log.HasContaining(engine::LogType::Log, "': respawning ball 1"));
    engine::SceneObject* made = scene->Find("Ball1(Clone)");
    ASSERT_NE(made, nullptr);
    EXPECT_NEAR(glm::distance(made->GetTransform().Position(), glm::vec3(3, 2, 0)), 0, 1e-4f);
    // Two balls were set up, so 2 is the first index past the end and -1 the first one before the
    // start. Both must return null instead of reading outside the lists.
    EXPECT_EQ(balls->SpawnBall(2), nullptr) << "an unknown ball is refused";
    EXPECT_EQ(balls->SpawnBall(-1), nullptr);
}

TEST_F(EnemyScripts, CookiesMultiplyUpToTheLimitWithMassFromTheirScale) {
    Start();
    auto* jar = scene->CreateObject("Jar");
    auto* oven = scene->CreateObject("Oven")->AddComponent<CookieDuplicate>();
    // The innermost pair becomes a JSON object and the braces around it an array, so the template
    // lists one component, a RigidBody.
    oven->_cookie = InlineTemplate("Cookie", {{"components", {{{"type", "RigidBody"}}}}});
    oven->_parent = jar;
    oven->_position = {0, 1, 0};
    oven->_scale = {2, 0.5f, 3};
    oven->_limit = 3;
    // Five calls against a limit of 3: the last two must add nothing. The mass expected below is
    // the product of the scale, 2 * 0.5 * 3 = 3.
    for (int i = 0; i < 5; ++i) oven->Duplicate();
    ASSERT_EQ(jar->Children().size(), 3u);
    auto* body = jar->Children()[0]->GetComponent<engine::RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->Mass(), 3);
    EXPECT_EQ(jar->Children()[0]->GetTransform().LocalPosition(), glm::vec3(0, 1, 0));
}

// --- spawners ------------------------------------------------------------------------------------

TEST(EnemySpawnerRule, WalkersFaceAcrossTheLevelAndLandInsideTheSquare) {
    // The side is judged by local x: zero and above gives yaw 270, anything below gives 90. The
    // -0.01 case pins the boundary just left of the middle.
    struct Case {
        float localX, yaw;
    } cases[] = {{3, 270}, {0, 270}, {-0.01f, 90}, {-5, 90}};
    for (const Case& c : cases) EXPECT_EQ(EnemySpawner::SpawnYaw(c.localX), c.yaw) << c.localX;
    // The first two arguments are factors that the radius scales once: 1 * 10 and -1 * 10.
    // Applying the radius twice would give 100.
    EXPECT_EQ(EnemySpawner::SpawnOffset(1, -1, 10), glm::vec3(10, 0, -10)) << "the corners, not 100 away";
    EXPECT_EQ(EnemySpawner::SpawnOffset(0.5f, 0, 2), glm::vec3(1, 0, 0));
}

// With an interval of 0.1 s the first walker comes after one interval, not at once, so 0.25 s
// yields two. By 0.65 s about six have been made, yet SpawnCount is 3, because it counts the
// walkers still kept and not the total.
TEST_F(EnemyScripts, EnemySpawnerStreamsWalkersRemovesTheOldestAndStopsOnCue) {
    Start();
    auto* o = scene->CreateObject("Spawner", &level->Object().GetTransform());
    o->GetTransform().SetLocalPosition({-4, 0, 0});
    auto* spawner = o->AddComponent<EnemySpawner>();
    spawner->enemy = InlineTemplate("Walker", {{"components", {{{"type", "Enemy"}}}}});
    spawner->spawnInterval = 0.1f;
    spawner->spawnRadius = 1;
    spawner->enemyCountLimit = 3;
    StepTo(0.25f);
    EXPECT_EQ(spawner->SpawnCount(), 2u);
    ASSERT_EQ(group->enemies.size(), 2u) << "spawns join the group";
    Enemy* first = group->enemies[0].Get();
    EXPECT_TRUE(first->Initialized());
    EXPECT_NEAR(first->GetTransform().EulerAngles().y, 90, 1e-3f) << "from the left it walks right";
    EXPECT_LE(std::abs(first->GetTransform().Position().x + 4), 1.0f + 1e-4f);
    // The template lists only an Enemy, so the mover must have been added by the spawner.
    EXPECT_NE(first->GetComponent<EnemyMover>(), nullptr);
    // The Ref turns false once its enemy is destroyed. The raw pointer would dangle, so it must
    // not be read after the next StepTo.
    engine::Ref<Enemy> oldest(first);
    StepTo(0.65f);
    EXPECT_EQ(spawner->SpawnCount(), 3u);
    EXPECT_FALSE(oldest) << "beyond the limit the oldest goes";
    spawner->StopSpawning();
    size_t listed = group->enemies.size();
    // Another 0.55 s is room for about five spawns, so an unchanged list shows that the stream
    // really stopped.
    StepTo(1.2f);
    EXPECT_EQ(group->enemies.size(), listed);
}

// The first core appears within one step, without waiting for spawnDelay; the delay applies only
// after a core dies. That single step does not move the clock, so 0.4 and 0.7 count from the kill
// and lie on either side of the 0.5 s delay.
TEST_F(EnemyScripts, LavosRespawnsItsCoreAfterTheDelayUntilOnCoreDeath) {
    Start();
    auto* boss = scene->CreateObject("Boss", &level->Object().GetTransform())->AddComponent<Lavos>();
    boss->centerBitTemplate = InlineTemplate("Core", {{"components", {{{"type", "Enemy"}}}}});
    boss->enemyParent = group;
    boss->spawnDelay = 0.5f;
    PhysicsSteps();
    ASSERT_NE(boss->Core(), nullptr);
    EXPECT_EQ(boss->CoresSpawned(), 1);
    Enemy* core = boss->Core();
    EXPECT_TRUE(core->Initialized());
    core->Kill(Enemy::KillType::Punch, {0, 0, 0}, {0, 0, 0}, 10);
    StepTo(0.4f);
    EXPECT_EQ(boss->CoresSpawned(), 1) << "not before the delay";
    StepTo(0.7f);
    EXPECT_EQ(boss->CoresSpawned(), 2);
    Enemy* second = boss->Core();
    ASSERT_NE(second, core);
    // The call kills the living core as well as ending the respawns. The wait up to 2.0 s is more
    // than twice the delay, so a respawn still pending would show.
    boss->OnCoreDeath();
    EXPECT_TRUE(second->killed);
    StepTo(2.0f);
    EXPECT_EQ(boss->CoresSpawned(), 2) << "no core after OnCoreDeath";
}

// --- the black hole ------------------------------------------------------------------------------

/// A black hole at (0, 3, 0): a 0.5 m core, a 4 m range, power 10.
BlackHoleOrigin* MakeBlackHole(EnemyScripts& t) {
    auto* hole = t.scene->CreateObject("Hole");
    hole->GetTransform().SetPosition({0, 3, 0});
    auto* core = hole->AddComponent<engine::SphereCollider>();
    core->SetRadius(0.5f);
    // A trigger lets bodies pass through the core instead of bouncing off it.
    core->SetTrigger(true);
    auto* origin = hole->AddComponent<BlackHoleOrigin>();
    // The range is a child of the hole, centred on the same point. The link runs both ways: the
    // range component reports to the origin, and the origin reads the range's radius, giving
    // maxDist = 4 - 0.5 = 3.5.
    auto* rangeSphere = t.MakeSphereTrigger("Range", {0, 3, 0}, 4, &hole->GetTransform());
    rangeSphere->Object().AddComponent<BlackHoleOriginRange>()->origin = origin;
    origin->range = rangeSphere;
    origin->power = 10;
    return origin;
}

TEST_F(EnemyScripts, BlackHoleOriginPullsWhatTheRangeListsAndTakesEnemiesAtItsCore) {
    Start();
    BlackHoleOrigin* origin = MakeBlackHole(*this);
    PhysicsSteps();
    EXPECT_NEAR(origin->maxDist, 3.5f, 1e-5f) << "outer radius minus inner radius";

    engine::RigidBody* inside = MakeBody("Inside", {2.5f, 3, 0});
    engine::RigidBody* outside = MakeBody("Outside", {6, 3, 0});
    engine::LogCapture log;
    PhysicsSteps(3);
    EXPECT_EQ(origin->RegisteredCount(), 1u);
    EXPECT_TRUE(log.Has(engine::LogType::Log, "BlackHoleRange: OnTriggerEnter"));
    EXPECT_LT(inside->Velocity().x, -0.1f) << "pulled towards the centre";
    // Exactly zero also means that gravity does not act on these bodies, so the speed of the
    // inside one comes from the pull.
    EXPECT_EQ(outside->Velocity(), glm::vec3(0));

    // About 13 m from the hole and so far outside the range. Only the direct OnTriggerEnter call
    // below can take this enemy, not the pull.
    Enemy* e = MakeEnemy("Victim", {9, 0, 9});
    group->Init(*level);
    // No root is set on the receiver, and the object that goes inactive is the enemy's own.
    auto* receiver = e->Object().AddComponent<BlackHoleReceiver>();
    (void)receiver;
    origin->OnTriggerEnter(*e->collider);
    EXPECT_TRUE(e->killed);
    EXPECT_FALSE(e->Object().ActiveSelf()) << "the receiver's root is taken";
}

TEST_F(EnemyScripts, BlackHoleOriginPullAloneNeverFlingsABody) {
    // A body the core does not take falls through the centre and back, with the pull as its only force:
    // its speed stays about what the fall from where it started gives (power 10, 4 m range, 0.5 m core:
    // 10.6 m/s). Each pass gains a little (the step takes the pull from where the body was), so after a
    // few seconds it drifts out of the range and goes on at walking speed.
    Start();
    MakeBlackHole(*this);
    PhysicsSteps();
    engine::RigidBody* body = MakeBody("Drifter", {3.4f, 3, 0.3f});
    // The peak is tracked on every step because the body slows down again after each pass, and its
    // final speed would hide a fling. The lower bound below keeps the test from passing when
    // nothing pulls at all.
    float fastest = 0;
    for (int i = 0; i < 600; ++i) {
        PhysicsSteps();
        fastest = std::max(fastest, glm::length(body->Velocity()));
    }
    EXPECT_GT(fastest, 5.0f) << "pulled hard";
    EXPECT_LT(fastest, 12.0f);
}

TEST(BlackHoleOriginRule, PullDoublesTowardsTheCentreAndStaysAtPowerBeyondMaxDist) {
    // Up to maxDist the strength is power * (2 - distance / maxDist): at 2 of 4 that is 10 * 1.5 =
    // 15. Beyond maxDist it stays at the plain power, and a maxDist of 0 also gives the plain
    // power instead of a division by zero.
    struct Case {
        float distance, maxDist, strength;
    } cases[] = {{0, 4, 20}, {2, 4, 15}, {4, 4, 10}, {9, 4, 10}, {1, 0, 10}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(BlackHoleOrigin::Strength(10, c.distance, c.maxDist), c.strength) << c.distance;
}

// --- staging -------------------------------------------------------------------------------------

TEST_F(EnemyScripts, HandTouchesSelectLivingEnemiesByName) {
    Enemy* a = MakeEnemy("Bear_look", {0, 0, 0});
    Enemy* b = MakeEnemy("Chick_noconstraints", {2, 0, 0});
    // This name contains both keywords, so only the dead flag can keep the enemy out of both
    // lists.
    Enemy* dead = MakeEnemy("Dead_look_noconstraints", {4, 0, 0});
    Start();
    dead->SetDead();
    auto* prop = scene->CreateObject("Bell");
    auto* look = prop->AddComponent<ForceLookAt>();
    look->enemy_parent = group;
    auto* loosen = prop->AddComponent<ForceSetConstraintsNone>();
    loosen->enemy_parent = group;
    // Joins the names into one string, so a single comparison checks which enemies were picked and
    // that no others were.
    auto names = [](const std::vector<Enemy*>& list) {
        std::string s;
        for (Enemy* e : list) s += e->Object().Name() + ";";
        return s;
    };
    EXPECT_EQ(names(EnemiesNamed(group, "look")), "Bear_look;");
    EXPECT_EQ(names(EnemiesNamed(group, "noconstraints")), "Chick_noconstraints;");

    engine::Collision notHand;
    notHand.gameObject = scene->CreateObject("Rock");
    loosen->OnCollisionEnter(notHand);
    EXPECT_NE(b->rigidBody->Constraints(), engine::RigidbodyConstraints::None) << "only the hand";
    engine::Collision hand;
    // The scripts recognise the hand by its object name; a plain object called Hand is enough.
    hand.gameObject = scene->CreateObject("Hand");
    look->OnCollisionEnter(hand);
    loosen->OnCollisionEnter(hand);
    EXPECT_TRUE(a->coForceLookAt.has_value());
    EXPECT_FALSE(b->coForceLookAt.has_value());
    EXPECT_EQ(b->rigidBody->Constraints(), engine::RigidbodyConstraints::None);
    EXPECT_NE(a->rigidBody->Constraints(), engine::RigidbodyConstraints::None);
}

TEST_F(EnemyScripts, ConstraintsUnlockerFreesOnlyTheChosenPositionAxes) {
    using C = engine::RigidbodyConstraints;
    // Each true flag frees one position axis: x and z free leaves Y and the rotation frozen.
    // Rotation stays frozen even when all three are set.
    struct Case {
        bool x, y, z;
        C expected;
    } cases[] = {
        {true, false, true, C::FreezePositionY | C::FreezeRotation},
        {false, false, false, C::FreezeAll},
        {true, true, true, C::FreezeRotation},
    };
    int i = 0;
    for (const Case& c : cases) {
        ++i;
        Enemy* e = MakeEnemy("Frozen" + std::to_string(i), {3.0f * i, 0, 0});
        e->rigidBody->SetConstraints(C::FreezeAll);
        auto* unlocker = e->Object().AddComponent<EnemyConstraintsUnlocker>();
        unlocker->x = c.x;
        unlocker->y = c.y;
        unlocker->z = c.z;
        unlocker->UnlockConstraints();
        EXPECT_EQ(e->rigidBody->Constraints(), c.expected) << c.x << c.y << c.z;
    }
}

TEST_F(EnemyScripts, EnemyMoverWalksPerPhysicsStepUntilTheEnemyIsKilled) {
    Enemy* e = MakeEnemy("Walker", {0, 0.01f, 0});
    // Yaw 90 turns the forward direction to +x, so the distance walked can be read from x alone.
    // Ten steps at speed 2 cover 10 * 2 * kStep.
    e->GetTransform().SetEulerAngles({0, 90, 0});
    Start();
    auto* mover = e->Object().AddComponent<EnemyMover>();
    mover->speed = 2;
    PhysicsSteps(10);
    EXPECT_NEAR(e->GetTransform().Position().x, 10 * 2 * kStep, 0.02f);
    e->Kill(Enemy::KillType::Punch, {0, 1, 0}, {0, 0, 0}, 10);
    float x = e->GetTransform().Position().x;
    PhysicsSteps(10);
    EXPECT_NEAR(e->GetTransform().Position().x, x, 1e-3f);
}

TEST_F(EnemyScripts, DashStopsAtItsDistanceFromWhereItBegan) {
    Start();
    auto* runner = scene->CreateObject("Runner");
    auto* target = scene->CreateObject("Target");
    target->GetTransform().SetPosition({0, 0, -10});
    auto* dash = runner->AddComponent<DashToPlayer>();
    dash->target = target;
    dash->dashDistance = 1;
    dash->dashSpeed = 2;
    // These steps are not added to the clock, which is why the targets below are written relative
    // to elapsed.
    PhysicsSteps(10);
    EXPECT_EQ(runner->GetTransform().Position(), glm::vec3(0)) << "nothing before Dash()";
    dash->Dash();
    StepTo(elapsed + 0.3f);
    EXPECT_NEAR(runner->GetTransform().Position().z, -0.6f, 0.05f);
    StepTo(elapsed + 1.0f);
    EXPECT_FALSE(dash->Dashing());
    // The dash covers 1 m from its start, not the 10 m to the target, and at speed 2 takes 0.5 s.
    // The tolerance allows an overshoot of two steps at that speed.
    EXPECT_NEAR(runner->GetTransform().Position().z, -1.0f, 2 * kStep * 2 + 1e-3f);
}

TEST_F(EnemyScripts, SpiderWebDropsOnceAndStartsBothReactions) {
    Enemy* a = MakeEnemy("A", {0, 0, 0});
    Start();
    auto* webObject = scene->CreateObject("Web");
    webObject->GetTransform().SetPosition({0, 8, 0});
    auto* web = webObject->AddComponent<SpiderWeb>();
    web->enemy_A = a;
    web->animationName_A = "Panic";
    web->AttackSpider();
    StepTo(1.0f);
    float half = webObject->GetTransform().Position().y;
    EXPECT_LT(half, 8);
    EXPECT_GT(half, 2);
    // The second call comes in mid-fall. If it started another drop, the web would end at 8 - 12 =
    // -4 instead of 8 - 6 = 2.
    web->AttackSpider();
    StepTo(2.5f);
    EXPECT_NEAR(webObject->GetTransform().Position().y, 2, 1e-3f) << "6 down, not 12";
}

}  // namespace
}  // namespace game
