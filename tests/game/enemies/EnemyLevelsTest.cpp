// The enemy behaviours, wipe-outs, hand listeners and visual helpers as the enemy levels use them:
// each test loads a real level template and plays it through the pointer.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyParent.h"
#include "game/enemies/EnemyWipeoutActiveHandler.h"
#include "game/enemies/behaviours/Chase.h"
#include "game/enemies/behaviours/Fight.h"
#include "game/enemies/behaviours/PartnerDieFight.h"
#include "game/enemies/visuals/EnemyTransformSynchronizer.h"
#include "game/enemies/visuals/EyeMaterialReplacer.h"
#include "game/flow/EnemyEscapeZone.h"
#include "game/flow/LevelSelectParameterTable.h"
#include "game/player/HandListener.h"
#include "tests/game/GameFixture.h"

namespace game {
namespace {

// Each test loads a level, steps whole frames and reads the state of its enemies, animators and
// materials. The helpers join names to the pointer: Find looks an enemy up in the level's group,
// and ChestOf turns its chest into the pixels that Press and MoveTo take. All of them go through
// `level`, so LoadLevel has to succeed first. Where the punch itself is not under test, enemies
// are killed directly with SetDead or Kill.
struct EnemyLevelTest : test::GameFixture {
    Enemy& Find(const std::string& name) {
        // Entries can be empty, so each is tested before its name is read.
        for (auto& e : level->enemyParent->enemies)
            if (e && e->Object().Name() == name) return *e;
        // A reference has to be returned even when the name is missing. The failure is recorded
        // and the first enemy stands in, so the test runs on; this needs a group that is not
        // empty.
        ADD_FAILURE() << "no enemy " << name;
        return *level->enemyParent->enemies.front();
    }
    // Projects through the main camera and drops the depth. The result holds only for the current
    // frame: once the enemy or the camera moves, it has to be computed again.
    glm::vec2 ScreenOf(glm::vec3 world) const {
        glm::vec3 p = engine::Camera::Main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    glm::vec2 ChestOf(Enemy& e) { return ScreenOf(e._chest->GetTransform().Position()); }
    // Looks at the clip the controller holds under the name "Default", not at the state being
    // played. A behaviour that swaps the clip shows up here, while one that changes state is
    // checked through CurrentStateName. Without a controller or clip the result is an empty
    // string.
    std::string ClipOf(engine::Animator& a) {
        auto clip = a.Controller() ? a.Controller()->Clip("Default") : nullptr;
        return clip ? clip->name : std::string();
    }
};

// --- standing ------------------------------------------------------------------------------------

// Living enemies stand on their capsules with their ragdolls frozen and their grab points hanging on
// stiff joints; the solver runs its default count for all of it. Ten seconds of standing move nobody
// into the ground or off their spot.
TEST_F(EnemyLevelTest, StandingEnemiesStayOnTheGroundForTenSeconds) {
    ASSERT_TRUE(LoadLevel("Levels/Stress5"));
    std::vector<glm::vec3> start;
    // Positions are kept by index and compared with the same index later, so the group must not
    // reorder its enemies during the run.
    for (auto& e : level->enemyParent->enemies) start.push_back(e->GetTransform().Position());
    ASSERT_EQ(start.size(), 5u);
    // Checking after every second, not just at the end, lets a failure say when the drift began.
    for (int second = 0; second < 10; ++second) {
        Simulate(1.0f);
        for (size_t i = 0; i < start.size(); ++i) {
            Enemy& e = *level->enemyParent->enemies[i];
            ASSERT_FALSE(e.killed) << e.Object().Name();
            EXPECT_NEAR(e.GetTransform().Position().y, start[i].y, 0.02f)
                << e.Object().Name() << " at " << second;
            // The distance is taken from the first position, not from the previous second, so a
            // slow creep adds up. At 0.006 a second it would pass 0.05 in the ninth second.
            EXPECT_LT(glm::distance(e.GetTransform().Position(), start[i]), 0.05f) << e.Object().Name();
            // The root can stand still while a limb sinks, so every ragdoll body is checked
            // against the ground on its own.
            for (auto& part : e.ragdollRigidbodies)
                EXPECT_GT(part->GetTransform().Position().y, 0.05f)
                    << part->Object().Name() << " at " << second;
        }
    }
}

// --- chase ---------------------------------------------------------------------------------------

TEST_F(EnemyLevelTest, ChaseFleesWhileTheFingerIsOnAnEnemyStopsOffItAndResumes) {
    ASSERT_TRUE(LoadLevel("Levels/EnemyChase"));
    Frame(2);
    // The finger goes on one chaser and the other one is watched, since aiming at any enemy of the
    // group makes the others run.
    Enemy& aimed = Find("ChaserB");
    Enemy& other = Find("ChaserA");
    auto* chase = other.GetComponent<Chase>();
    ASSERT_NE(chase, nullptr);
    glm::vec3 start = other.GetTransform().Position();

    Press(ChestOf(aimed));
    Frame(20);
    glm::vec3 fled = other.GetTransform().Position();
    EXPECT_TRUE(chase->isChase);
    EXPECT_EQ(ClipOf(*other.animator), "ChaseRun");
    glm::vec3 away = start - aimed.GetTransform().Position();
    // `away` is not normalised, so 0.05 is not a distance: were the two enemies 2 apart, moving
    // 0.025 straight away would reach it. Height is left out because the flight is only across the
    // ground.
    EXPECT_GT(glm::dot(fled - start, glm::vec3(away.x, 0, away.z)), 0.05f) << "it slides away from the aim";
    EXPECT_NEAR(fled.y, start.y, 0.05f) << "only across the ground";

    MoveTo({270, 60});  // the ground near the camera: no enemy under the finger
    // The chase gets two frames to notice that the finger has left the enemy. The resting position
    // is read only after that, so the last bit of sliding does not count as movement.
    Frame(2);
    glm::vec3 stopped = other.GetTransform().Position();
    Frame(20);
    EXPECT_FALSE(chase->isChase);
    EXPECT_EQ(ClipOf(*other.animator), "Idle");
    EXPECT_LT(glm::distance(other.GetTransform().Position(), stopped), 0.01f)
        << "off the enemies it stays put";

    MoveTo(ChestOf(aimed));
    Frame(10);
    EXPECT_TRUE(chase->isChase) << "back on an enemy it runs again";
    EXPECT_GT(glm::distance(other.GetTransform().Position(), stopped), 0.05f);
    // Lifting differs from moving off the enemies: the move above brought back Idle, while the
    // lift leaves the running clip in place.
    Lift();
    Frame(30);
    EXPECT_EQ(ClipOf(*other.animator), "ChaseRun") << "lifting the finger keeps the clip";
}

TEST_F(EnemyLevelTest, AChaserPushedThroughTheGateFailsTheLevelOnce) {
    ASSERT_TRUE(LoadLevel("Levels/EnemyChase"));
    Frame(2);
    auto zones = scene->FindObjectsOfType<EnemyEscapeZone>();
    ASSERT_EQ(zones.size(), 4u) << "all round the arena";
    // Holding the finger on the front right enemy drives the one behind it away, faster the further it
    // gets, until it leaves the arena.
    Enemy& front = Find("ChaserC");
    Press(ChestOf(front));
    // Runs for at most 300 frames, which is 5 seconds, and stops as soon as the level is lost.
    for (int i = 0; i < 60 * 5 && !level->Dead(); ++i) {
        // The chest is projected anew each frame, because a finger left on the old pixels could
        // slip off the enemy and stop the chase.
        MoveTo(ChestOf(front));
        Frame();
    }
    EXPECT_TRUE(level->Dead()) << "an enemy got away";
    // Only one of the four zones may report the escape, so the failure is raised once.
    EXPECT_EQ(std::count_if(zones.begin(), zones.end(), [](auto* z) { return z->Escaped(); }), 1);
    EXPECT_FALSE(level->Completed());
    // The level is lost by the escape alone; this chaser is still alive.
    EXPECT_FALSE(Find("ChaserB").killed);
}

// --- fights --------------------------------------------------------------------------------------

TEST_F(EnemyLevelTest, FightPuffsInTurnThenBothWalkIntoViewAndTheSurvivorLooksUp) {
    ASSERT_TRUE(LoadLevel("Levels/EnemyFight"));
    auto* fight = scene->FindObjectOfType<Fight>();
    ASSERT_NE(fight, nullptr);
    ASSERT_EQ(fight->_particles.size(), 5u);
    Frame();
    for (auto& p : fight->_particles) EXPECT_FALSE(p->Object().ActiveSelf()) << "the cloud starts hidden";
    // One puff takes 0.35 s, so 0.36 s is just enough for the first and well short of the second
    // at 0.70 s.
    Simulate(0.36f);
    EXPECT_EQ(fight->index, 1);
    EXPECT_TRUE(fight->_particles[0]->Object().ActiveSelf());
    // Four more puffs take 1.4 s, and the remaining 1.5 s leave time for both fighters to reach
    // their places. The index then equals the number of particles, 5.
    Simulate(0.35f * 4 + 0.2f + 1.3f);
    EXPECT_EQ(fight->index, 5);
    EXPECT_NEAR(fight->leftEnemy->GetTransform().Position().x,
                fight->leftEnemyPos->GetTransform().Position().x, 0.05f);
    EXPECT_NEAR(fight->rightEnemy->GetTransform().Position().z,
                fight->rightEnemyPos->GetTransform().Position().z, 0.05f);

    EXPECT_FALSE(fight->leftEnemy->look);
    // Only the partner's death is set here; the survivor's look has to follow from the fight
    // within one frame.
    fight->rightEnemy->SetDead();
    Frame();
    EXPECT_TRUE(fight->leftEnemy->look) << "the fight ends when the partner dies";
}

TEST_F(EnemyLevelTest, APartnersDeathTurnsTheOtherIntoAFighterOnce) {
    ASSERT_TRUE(LoadLevel("Levels/EnemyCouples"));
    Frame(2);
    Enemy& romeo = Find("RomeoA");
    Enemy& juliet = Find("JulietA");
    auto* pdf = romeo.GetComponent<PartnerDieFight>();
    ASSERT_NE(pdf, nullptr);
    ASSERT_TRUE(pdf->loveParticle->Object().ActiveSelf());
    // The parameter is checked before the death as well, so the change below can only come from
    // losing the partner.
    EXPECT_FALSE(romeo.animator->GetBool("Fight"));

    juliet.SetDead();
    Frame();
    EXPECT_FALSE(pdf->loveParticle->Object().ActiveSelf()) << "the hearts go out";
    EXPECT_TRUE(romeo.animator->GetBool("Fight"));
    EXPECT_TRUE(romeo.look);
    // The parameter is set within a frame, but the state and the turn need time, so they are
    // checked later than the bool.
    Simulate(1.2f);
    EXPECT_EQ(romeo.animator->CurrentStateName(), "Fight");
    glm::vec3 euler = romeo.GetTransform().LocalEulerAngles();
    // Euler angles can come back as 180 or -180 for the same turn. Adding 360 before the remainder
    // maps both to 180: -180 gives 180, and 180 gives 540, then 180.
    EXPECT_NEAR(std::fmod(euler.y + 360.0f, 360.0f), 180.0f, 1.0f) << "turned to the camera";
    // The other couple is untouched.
    EXPECT_FALSE(Find("RomeoB").animator->GetBool("Fight"));
}

// --- waves ---------------------------------------------------------------------------------------

TEST_F(EnemyLevelTest, TheWaveEntersWhenTheFirstGroupIsWipedOutAndItsLastOneGivesUp) {
    ASSERT_TRUE(LoadLevel("Levels/EnemyWave"));
    Frame();
    auto* waves = scene->FindObjectOfType<EnemyWipeoutActiveHandler>();
    ASSERT_NE(waves, nullptr);
    engine::SceneObject* wave = waves->waitingEnemies[0].gameObject.Get();
    ASSERT_NE(wave, nullptr);
    EXPECT_FALSE(wave->ActiveSelf());
    // Three enemies in view and three hidden ones. Because the hidden ones count from the start,
    // wiping out the first group does not finish the level.
    EXPECT_EQ(level->enemyParent->enemies.size(), 6u) << "the hidden wave belongs to the group";

    Find("A1").SetDead();
    Find("A2").SetDead();
    // A full second is longer than the wave's delay, so a wave triggered too early would be
    // visible by now.
    Simulate(1);
    EXPECT_FALSE(wave->ActiveSelf()) << "one of the first group is still up";
    Find("A3").SetDead();
    Frame();
    // Trigger and entry are separate steps: the condition is marked in the frame after the last
    // death, and the object is switched on only when the delay has run out.
    EXPECT_TRUE(waves->waitingEnemyConditions[0].is_triggered);
    EXPECT_FALSE(wave->ActiveSelf()) << "it waits its delay";
    Simulate(0.5f);
    EXPECT_TRUE(wave->ActiveSelf());
    EXPECT_FALSE(level->enemyParent->IsAllKilled());

    // With B1 gone two are left and B3 still cheers; only after B2 is it the last one, and its
    // clip changes to GiveUp.
    Find("B1").SetDead();
    Simulate(0.5f);
    EXPECT_EQ(ClipOf(*Find("B3").animator), "Cheer");
    Find("B2").SetDead();
    Simulate(0.5f);
    EXPECT_EQ(ClipOf(*Find("B3").animator), "GiveUp") << "the last one standing gives up";
    Find("B3").SetDead();
    Frame();
    EXPECT_TRUE(level->enemyParent->IsAllKilled());
}

// --- hand listeners ------------------------------------------------------------------------------

TEST_F(EnemyLevelTest, ListenersPlayTheirStatesOnEachPunchEventOnceAndInOrder) {
    ASSERT_TRUE(LoadLevel("Levels/EnemyListeners"));
    Frame(2);
    // An instantiated template's root carries the "(Clone)" suffix, so the path has to include it.
    auto* bag = scene->Find("EnemyListeners(Clone)/PunchBag")->GetComponent<engine::Animator>();
    auto* box = scene->Find("EnemyListeners(Clone)/JackBox")->GetComponent<engine::Animator>();
    engine::Animator* first = Find("Cowerer1").animator.Get();
    engine::Animator* late = Find("Cowerer2").animator.Get();
    engine::Animator* last = Find("Cowerer3").animator.Get();
    struct Seen {
        std::string what;
        int frame;
    };
    std::vector<Seen> seen;
    std::map<engine::Animator*, std::string> was;
    int frame = 0;
    auto watch = [&] {
        // Changes within one frame are noted in the order of this list, not in the order they
        // happened. That is why the bag's swing comes before the first cower although both fall in
        // the same frame.
        for (auto [a, name] :
             {std::pair{bag, "bag"}, {box, "box"}, {first, "first"}, {late, "late"}, {last, "last"}}) {
            std::string s = a->CurrentStateName();
            // The resting states are not noted but are still remembered in `was`, so an animator
            // that rests and then plays the same state again is noted a second time.
            if (was[a] != s && s != "Default" && s != "Rest") seen.push_back({name + (":" + s), frame});
            was[a] = s;
        }
    };
    // Takes the states before the punch as the baseline, so only changes from here on are noted.
    watch();
    // A punch at the empty ground between the enemies.
    Press({270, 250});
    // The counter goes up after the look, so the first frame of the punch is frame 0.
    for (int i = 0; i < 3; ++i, ++frame) Frame(), watch();
    Lift();
    // 90 frames are 1.5 s, long enough for the punch to return and for the entry delayed by 0.5 s
    // to play.
    for (int i = 0; i < 90; ++i, ++frame) Frame(), watch();

    std::vector<std::string> order;
    for (auto& s : seen) order.push_back(s.what);
    EXPECT_EQ(order, (std::vector<std::string>{"bag:Swing", "first:Cower", "box:Bounce", "last:Cower",
                                               "late:Cower", "box:Swing"}))
        << "start, extended, complete (the punch is back before the 0.5 s entry); the box's bounce ends by "
           "playing its swing";
    auto at = [&](const std::string& w) {
        // Gives the frame of the first match, or -1 when the state was never entered.
        for (auto& s : seen)
            if (s.what == w) return s.frame;
        return -1;
    };
    EXPECT_EQ(at("bag:Swing"), at("first:Cower")) << "both on the punch's start";
    // 0.5 s at 60 frames a second is 30 frames; two either way allow for the frame in which the
    // delay starts and ends.
    EXPECT_NEAR(at("late:Cower") - at("first:Cower"), 30, 2) << "the entry with a 0.5 s delay";
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](auto& s) { return s.what == "bag:Swing"; }), 1);
}

TEST_F(EnemyLevelTest, TheGoldHandLevelDressesTheHandOnce) {
    ASSERT_TRUE(LoadLevel("Levels/EnemyGoldHand"));
    auto* replacer = scene->FindObjectOfType<HandMaterialReplacer>();
    ASSERT_NE(replacer, nullptr);
    // The replacer is given a frame to find the hand and dress it before anything is read.
    Frame();
    ASSERT_EQ(replacer->GetHand(), &TheHand());
    ASSERT_NE(replacer->HandSkinnedMeshRenderer(), nullptr);
    EXPECT_EQ(replacer->HandSkinnedMeshRenderer()->SharedMaterial()->name, "HandGold");
    ASSERT_NE(replacer->ArmMeshRenderer(), nullptr);
    EXPECT_EQ(replacer->ArmMeshRenderer()->SharedMaterial()->name, "HandStripes");
}

TEST_F(EnemyLevelTest, AHandMeshWithTwoMaterialsKeepsThem) {
    ASSERT_TRUE(LoadLevel("Levels/EnemyGoldHand"));
    auto* skin = TheHand().Object().GetComponentInChildren<engine::SkinnedMeshRenderer>();
    auto mine = skin->SharedMaterial();
    // Set before the first frame, so the replacer already meets two materials. Using the same one
    // twice keeps the check simple: any replacement would make the first differ from `mine`.
    skin->SetSharedMaterials({mine, mine});
    Frame();
    EXPECT_EQ(skin->SharedMaterial(), mine);
}

// --- visuals -------------------------------------------------------------------------------------

TEST_F(EnemyLevelTest, EyesGoRedWhileAnEnemyDiesAndComeBackAfterAndInTheNextInstance) {
    ASSERT_TRUE(LoadLevel("Levels/EnemyGoldHand"));
    Frame();
    Enemy& e = Find("Gazer1");
    auto eyes = e.Object().GetComponentsInChildren<EyeMaterialReplacer>();
    ASSERT_EQ(eyes.size(), 4u);
    auto name = [](EyeMaterialReplacer* r) { return r->meshRenderer->SharedMaterial()->name; };
    EXPECT_EQ(name(eyes[0]), "EyeWhite");
    // This kill passes through a dying phase, during which the enemy stays enabled and its eyes
    // are swapped. SetDead, used on the other enemy below, has no such phase.
    e.Kill(Enemy::KillType::Power, e.GetTransform().Position(), glm::vec3(0), 1);
    Frame();
    EXPECT_EQ(name(eyes[0]), "EyeDeadWhite");
    EXPECT_EQ(name(eyes[1]), "EyeDeadPupil");
    Simulate(0.2f);
    EXPECT_FALSE(e.Enabled());
    EXPECT_EQ(name(eyes[0]), "EyeWhite") << "back when the death is over";
    // The search includes inactive objects, since the sparkle is expected to be switched off by
    // now and would otherwise not be found.
    auto* halo = e.Object().GetComponentInChildren<EnemyAlivingParticleController>(true);
    ASSERT_NE(halo, nullptr);
    EXPECT_FALSE(halo->Object().ActiveSelf()) << "the living sparkle goes with the enemy";

    // A thrown enemy is killed and switched off in one step: its eyes never change.
    Enemy& thrown = Find("Gazer2");
    auto thrownEyes = thrown.Object().GetComponentsInChildren<EyeMaterialReplacer>();
    thrown.SetDead();
    Frame();
    EXPECT_EQ(name(thrownEyes[0]), "EyeWhite");

    // The template itself is untouched: a fresh level shows plain eyes everywhere.
    scene->Destroy(&level->Object());
    // A frame runs between destroying the old level and loading the next one.
    Frame();
    ASSERT_TRUE(LoadLevel("Levels/EnemyGoldHand"));
    Frame();
    // The materials are compared as objects, not by name, so an eye still wearing a replacement
    // would fail here.
    for (auto* r : Find("Gazer1").Object().GetComponentsInChildren<EyeMaterialReplacer>())
        EXPECT_EQ(r->meshRenderer->SharedMaterial(), r->defaultMaterial);
}

TEST_F(EnemyLevelTest, ThePuppetCopiesTheDancersPoseWithoutPhysicsOfItsOwn) {
    ASSERT_TRUE(LoadLevel("Levels/EnemyPuppets"));
    auto* sync = scene->FindObjectOfType<EnemyTransformSynchronizer>();
    ASSERT_NE(sync, nullptr);
    // Half a second of dancing comes first, so the puppet has had many frames in which to follow.
    Frame(30);
    // Inactive children are searched too: the physics parts must be gone, not merely switched off.
    EXPECT_TRUE(sync->ownEnemy->GetComponentsInChildren<engine::RigidBody>(true).empty());
    EXPECT_TRUE(sync->ownEnemy->GetComponentsInChildren<engine::Collider>(true).empty());
    // The same path is looked up under both roots, because bones are paired by name.
    engine::Transform* theirs = sync->targetEnemy->GetTransform().Find("mixamorig1_Hips/mixamorig1_Spine");
    engine::Transform* mine = sync->ownEnemy->GetTransform().Find("mixamorig1_Hips/mixamorig1_Spine");
    ASSERT_TRUE(theirs && mine);
    Frame();
    glm::quat a = theirs->LocalRotation(), b = mine->LocalRotation();
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
    // of 0.999 allows a difference of about 5 degrees.
    EXPECT_GT(std::abs(glm::dot(a, b)), 0.999f);
    // The puppet's own root is not paired (names differ), so it stays where the level put it.
    EXPECT_NEAR(sync->ownEnemy->GetTransform().Position().x, -3.0f, 1e-3f);
}

TEST_F(EnemyLevelTest, RagdollCollidersStayOffAfterTheFirstSecondUntilTheKill) {
    ASSERT_TRUE(LoadLevel("Levels/EnemyPuppets"));
    Enemy& stiff = Find("Stiff");
    auto* off = stiff.GetComponent<DoNotUseRagdollCollider>();
    ASSERT_NE(off, nullptr);
    ASSERT_EQ(off->ragdollParts.size(), 3u);
    Frame();
    EXPECT_TRUE(off->ragdollParts[0]->Enabled());
    off->OnKill();  // too early: the delay still switches them off
    // 66 frames, just past the one second after which the colliders are switched off. The early
    // OnKill must not have cancelled that.
    Simulate(1.1f);
    for (auto& p : off->ragdollParts) EXPECT_FALSE(p->Enabled());
    stiff.Kill(Enemy::KillType::Power, stiff.GetTransform().Position(), glm::vec3(0), 1);
    // No frame runs between the kill and this check, so the colliders have to come back within the
    // Kill call itself.
    for (auto& p : off->ragdollParts) EXPECT_TRUE(p->Enabled()) << "the kill event switches them on at once";
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(EnemyLevelTest, ALevelSelectTableListsLevelsAndNamesAMissingOne) {
    engine::Template table;
    table.path = "Test/LevelSelect";
    *table.root = {{"name", "Table"},
                   {"components",
                    {{{"type", "LevelSelectParameterTable"},
                      {"levels", {{{"asset", "Levels/EnemyChase"}}, {{"asset", "Levels/EnemyWave"}}}}}}}};
    // The table is built in memory, but its entries name real level assets, which have to load for
    // this to succeed.
    engine::SceneObject* o = engine::Templates::Instantiate(table);
    ASSERT_NE(o, nullptr) << engine::Templates::LastError();
    auto* levels = o->GetComponent<LevelSelectParameterTable>();
    ASSERT_EQ(levels->levels.size(), 2u);
    EXPECT_EQ(levels->levels[1]->path, "Levels/EnemyWave");

    (*table.root)["components"][0]["levels"].push_back({{"asset", "Levels/NoSuchLevel"}});
    engine::LogCapture log;
    // One level that cannot be found refuses the whole table, instead of giving a list with a gap.
    // The error has to name the path, so the bad entry can be found.
    EXPECT_EQ(engine::Templates::Instantiate(table), nullptr);
    EXPECT_NE(engine::Templates::LastError().find("Levels/NoSuchLevel"), std::string::npos)
        << engine::Templates::LastError();
}

}  // namespace
}  // namespace game
