// Whack-a-mole games: free spawn points and holes, the pop-up timing, the score, and the hole manager
// that outlives its level.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/KeepAcrossLoads.h"
#include "engine/core/Random.h"
#include "game/levelscripts/games/Mogura.h"
#include "game/levelscripts/games/Mogura2.h"
#include "game/levelscripts/games/WhackAMole.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace game {
namespace {

// Each test builds its objects in code, shortens the script's timings, then steps physics and
// checks the state at chosen moments. The seed makes every random pick of a point or hole repeat
// from run to run. Times add up within a test, so a checkpoint depends on all the steps before it,
// and changing one wait shifts those after it. Scripts are given their fields before Start or the
// first steps.
struct Games : test::EnemyFixture {
    Games() { engine::Random::InitState(7); }
    /// A mole: an enemy whose living body is moved by its script.
    Enemy* Mole(const char* name, glm::vec3 at) {
        Enemy* e = MakeEnemy(name, at);
        // Kinematic keeps gravity and contacts from moving the body, so the heights checked later
        // come from the script alone.
        e->rigidBody->SetKinematic(true);
        return e;
    }
    // Adding a half before the cast rounds to the nearest step: a quotient of 4.9999 gives 5
    // steps, where plain truncation would give 4 and let a long test drift behind its noted times.
    void Seconds(float s) { PhysicsSteps(static_cast<int>(s / kStep + 0.5f)); }
};

TEST_F(Games, TableHandsOutEachFreePointOnceAndTakesThemBack) {
    auto* table = scene->CreateObject("Table")->AddComponent<MoguraTable>();
    for (int i = 0; i < 3; ++i) table->spawnPoints.emplace_back(scene->CreateObject("P"));
    PhysicsSteps();
    std::set<int> taken;
    // The set drops repeats, so it can equal {0, 1, 2} only if the three calls gave three
    // different points.
    for (int i = 0; i < 3; ++i) taken.insert(table->TakeFreePoint());
    EXPECT_EQ(taken, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(table->TakeFreePoint(), -1) << "none left";
    table->ReturnPoint(1);
    table->ReturnPoint(1);  // twice: still one free point
    table->ReturnPoint(7);  // unknown
    table->ReturnPoint(-1);
    EXPECT_EQ(table->FreePoints(), std::vector<int>{1});
    EXPECT_EQ(table->TakeFreePoint(), 1);
}

TEST_F(Games, MoguraPopsUpStaysShrinksAndComesUpElsewhereThenScoresOnceWhenKilled) {
    auto* table = scene->CreateObject("Table")->AddComponent<MoguraTable>();
    for (glm::vec3 p : {glm::vec3(-2, 1, 5), glm::vec3(0, 1, 5), glm::vec3(2, 1, 5)}) {
        auto* point = scene->CreateObject("P");
        point->GetTransform().SetPosition(p);
        table->spawnPoints.emplace_back(point);
    }
    // With these values the mole waits until 0.2 s, rises until 0.7, stays 0.4 s until 1.1,
    // shrinks until 1.35, waits 0.2 s again and rises from 1.55. The checkpoints below lie between
    // those moments, not on them, so a step of rounding does not matter.
    table->popUpDelay = 0.2f;
    table->appearTime = 0.4f;
    Enemy* enemy = Mole("Mole", {0, -5, 5});
    auto* mole = enemy->Object().AddComponent<Mogura>();
    mole->table = table;
    mole->hideDepth = 2;
    Start();
    engine::Transform& t = enemy->GetTransform();

    Seconds(0.1f);
    EXPECT_EQ(mole->Point(), -1) << "still waiting down";
    Seconds(0.16f);  // 0.26 s: rising at its point
    int first = mole->Point();
    // This has to stop the test on failure, because the index is used for PointPosition just
    // below.
    ASSERT_GE(first, 0);
    EXPECT_EQ(table->FreePoints().size(), 2u);
    glm::vec3 top = table->PointPosition(first);
    EXPECT_NEAR(t.Position().x, top.x, 1e-4f);
    EXPECT_LT(t.Position().y, top.y);
    Seconds(0.5f);  // 0.76 s: up since 0.7
    EXPECT_NEAR(t.Position().y, top.y, 1e-3f);
    Seconds(0.4f);  // 1.16 s: shrinking since 1.1
    EXPECT_LT(t.LocalScale().x, 1);
    Seconds(0.5f);  // 1.66 s: shrunk at 1.35, waited, came up again at 1.55
    int second = mole->Point();
    ASSERT_GE(second, 0);
    EXPECT_NE(second, first) << "the next point is another one";
    // One of three points is held during each pop, so two stay free. A point not given back would
    // leave only one here.
    EXPECT_EQ(table->FreePoints().size(), 2u) << "the old point went back";
    EXPECT_EQ(t.LocalScale(), glm::vec3(1)) << "full size again";
    // The mole is listed while it plays, which gives the later check for an empty list its
    // meaning.
    ASSERT_EQ(table->moguras.size(), 1u);

    // Grabbing and killing are checked apart: the grab ends the play and frees the point, while
    // the score waits for the death.
    enemy->SetGrabbed();
    PhysicsSteps();
    EXPECT_FALSE(mole->Playing()) << "held by the hand it stops";
    EXPECT_EQ(table->FreePoints().size(), 3u);
    EXPECT_EQ(table->score, 0) << "held is not hit yet";
    enemy->SetDead();
    PhysicsSteps(3);
    EXPECT_EQ(table->score, MoguraTable::kScorePerMole);
    EXPECT_TRUE(table->moguras.empty());
    PhysicsSteps(10);
    EXPECT_EQ(table->score, MoguraTable::kScorePerMole) << "counted once";
}

TEST_F(Games, FirstHoleManagerIsKeptAcrossLevelsAndALaterOneRemovesItself) {
    auto make = [&](const char* levelName, int holes) {
        auto* lvl = scene->CreateObject(levelName);
        auto* m = scene->CreateObject("Holes", &lvl->GetTransform());
        for (int i = 0; i < holes; ++i) {
            auto* h = scene->CreateObject("Hole_" + std::to_string(i), &m->GetTransform());
            h->GetTransform().SetPosition({static_cast<float>(i), 0, 3});
        }
        scene->CreateObject("Decoration", &m->GetTransform());  // not a hole
        // The manager is added last because its holes must already be its children: the hole count
        // is read below with no step in between.
        return std::pair{lvl, m->AddComponent<Mogura2Manager>()};
    };
    auto [first, keptManager] = make("LevelA", 2);
    ASSERT_EQ(Mogura2Manager::Instance(), keptManager);
    EXPECT_EQ(keptManager->HoleCount(), 2u);
    // A hole position is flat, made of x and z: hole 1 stands at (1, 0, 3) and gives (1, 3).
    EXPECT_EQ(keptManager->HolePosition(1), glm::vec2(1, 3));
    // The Ref turns false once its object is destroyed, so survival can be tested where a raw
    // pointer would dangle.
    engine::Ref<Mogura2Manager> kept(keptManager);
    PhysicsSteps();
    // The manager was created under this level, so it survives only if it no longer hangs below
    // it.
    engine::Destroy(first);
    PhysicsSteps();
    ASSERT_TRUE(kept) << "the level went, the manager stayed";
    EXPECT_TRUE(engine::IsKeptAcrossLoads(kept->Object()));

    auto [second, duplicate] = make("LevelB", 4);
    engine::Ref<Mogura2Manager> dup(duplicate);
    PhysicsSteps();
    EXPECT_FALSE(dup) << "the second manager removed itself";
    EXPECT_EQ(Mogura2Manager::Instance(), kept.Get());

    auto a = kept->TakeFreeHole();
    auto b = kept->TakeFreeHole();
    // This tests that a hole was given, not its number, so hole 0 passes too.
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    EXPECT_FALSE(kept->TakeFreeHole()) << "logged: no free hole";
    kept->ReleaseHole(*a);
    // Both holes were taken and one came back, so the answer is certain whatever the random pick.
    EXPECT_EQ(kept->TakeFreeHole(), a);
    engine::Destroy(&kept->Object());
    PhysicsSteps();
    // The instance must be cleared with its object, or later callers would get a dangling pointer.
    EXPECT_EQ(Mogura2Manager::Instance(), nullptr);
}

TEST_F(Games, Mogura2RisesTauntsSinksAndTunnelsAndFreesItsHoleWhenItsLevelGoes) {
    auto* holes = scene->CreateObject("Holes");
    for (int i = 0; i < 2; ++i)
        scene->CreateObject("Hole_" + std::to_string(i), &holes->GetTransform())
            ->GetTransform()
            .SetPosition({i * 2.0f, 0, 5});
    auto* manager = holes->AddComponent<Mogura2Manager>();
    Enemy* enemy = Mole("Mole", {0, -2, 5});
    auto* mole = enemy->Object().AddComponent<Mogura2>();
    mole->startDelay = 0.2f;
    mole->aoriDelay = 0.4f;
    mole->moveDelay = 0.2f;
    // The cycle is: wait until 0.2 s, rise until 0.6, taunt 0.4 s until 1.0, sink until 1.4, wait
    // 0.2 s until 1.6, then tunnel. The holes are 2 apart, so at speed 10 the tunnel takes 0.2 s
    // and ends at 1.8.
    mole->moveSpeed = 10;
    Start();
    engine::Transform& t = enemy->GetTransform();
    Seconds(0.1f);
    EXPECT_FALSE(mole->Hole());
    Seconds(0.2f);  // 0.3 s: rising
    ASSERT_TRUE(mole->Hole());
    int first = *mole->Hole();
    EXPECT_EQ(manager->FreeCount(), 1u);
    Seconds(0.5f);  // 0.8 s: up since 0.6, taunting
    EXPECT_NEAR(t.Position().y, 0, 1e-3f);
    EXPECT_TRUE(mole->Up());
    Seconds(0.65f);  // 1.45 s: sank from 1.0 to 1.4
    EXPECT_NEAR(t.Position().y, -2, 1e-3f);
    EXPECT_FALSE(mole->Up());
    Seconds(0.45f);  // 1.9 s: waited 0.2 and tunnelled 0.2 s to the other hole
    ASSERT_TRUE(mole->Hole());
    // With two holes and one in use, the next one can only be the other.
    EXPECT_NE(*mole->Hole(), first);
    glm::vec2 other = manager->HolePosition(*mole->Hole());
    EXPECT_NEAR(t.Position().x, other.x, 1e-3f);
    EXPECT_EQ(manager->FreeCount(), 1u) << "the old hole was freed";

    // The mole is destroyed without being killed, so the hole has to be freed by the removal
    // itself.
    engine::Destroy(&enemy->Object());
    PhysicsSteps();
    EXPECT_EQ(manager->FreeCount(), 2u) << "a mole gone with its level leaves no hole taken";
}

TEST_F(Games, WhackAMoleStaysUpItsTimeJumpsWithinItsRangeAndStopsWhenHit) {
    Enemy* enemy = Mole("Mole", {0, -2, 5});
    auto* mole = enemy->Object().AddComponent<WhackAMole>();
    mole->popUpHeight = 2;
    mole->popUpDuration = 1;
    mole->moveDelay = 0.5f;
    mole->moveRangeX = {3, 1};  // reversed bounds are taken in order
    Start();
    engine::Transform& t = enemy->GetTransform();
    struct Case {
        float at;
        bool up;
        float y;  // expected height, ±0.01
    };
    // Up from 0 to 1 s (rising 0.3), down from 1 to 1.3, waits 0.5, up again at 1.8.
    const Case cases[] = {
        {0.5f, true, 0}, {0.9f, true, 0}, {1.4f, false, -2}, {1.7f, false, -2}, {2.3f, true, 0}};
    float t0 = 0;
    std::set<float> xs;
    for (const auto& c : cases) {
        // The table holds times since the start, so only the difference is stepped: 0.5, then 0.4,
        // then 0.5 and so on.
        Seconds(c.at - t0);
        t0 = c.at;
        EXPECT_EQ(mole->Up(), c.up) << c.at;
        EXPECT_NEAR(t.Position().y, c.y, 0.01f) << c.at;
        // The mole began at x 0, outside the range of 1 to 3, so passing here shows that it has
        // jumped by 1.4 s.
        if (!c.up) {
            EXPECT_GE(t.Position().x, 1);
            EXPECT_LE(t.Position().x, 3);
        }
    }
    // The pops counted are the one at 0 s and the one at 1.8 s.
    EXPECT_EQ(mole->Pops(), 2);
    enemy->SetDead();
    PhysicsSteps();
    EXPECT_FALSE(mole->Playing());
    int pops = mole->Pops();
    // A full cycle lasts 1 + 0.3 + 0.5 = 1.8 s, so 5 s would hold at least two more pops if the
    // mole still played.
    Seconds(5);
    EXPECT_EQ(mole->Pops(), pops) << "a hit mole pops no more";
}

}  // namespace
}  // namespace game
