// Colour hit reactions: which colour reacts, when, how often, and what each colour's show does.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/Template.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "game/enemies/ABTestHitReaction.h"
#include "game/enemies/reactions/HitReaction.h"
#include "game/enemies/reactions/IReaction.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace game::test {
namespace {

// Checks the path from a body material's name to a coloured show: the name gives a colour, the
// enemy's death starts a wait of 0.2 s, and a clone of that colour's template then appears among
// the children of the enemy group. Most tests build an enemy with MakeReactive, call Start, cause
// a death or a grab, step the physics and look the clone up by name. The step is 0.02 s, so 5
// steps fall short of the wait and 11 steps (0.22 s) pass it. The last test leaves enemy colours
// out and drives a blast through its own trigger collider.
TEST(ReactionColour, IsTheSecondUnderscorePieceOfTheMaterialName) {
    struct Case {
        const char* name;
        const char* colour;
    } cases[] = {
        {"Enemy_Red", "Red"}, {"Enemy_Pink_2", "Pink"}, {"Boss_Blue", "Blue"}, {"Enemy", ""},
        {"Red", ""},          {"Enemy_", ""},           {"Enemy__Green", ""},  {"_Black", "Black"},
    };
    // Empty pieces count: "Enemy__Green" splits into "Enemy", "" and "Green", so its colour is
    // empty, while "_Black" has an empty first piece and still gives "Black". Anything after the
    // second piece is ignored, as in "Enemy_Pink_2".
    for (auto& c : cases) EXPECT_EQ(ABTestHitReaction::ColorOf(c.name), c.colour) << c.name;
}

// Builds a template in memory with nothing but a name. The name is what matters: a clone of it is
// called "<name>(Clone)", which is the text Spawned and SpawnedCount search for.
std::shared_ptr<const engine::Template> Spawnable(const std::string& name) {
    auto t = std::make_shared<engine::Template>();
    t->path = "Test/" + name;
    *t->root = {{"name", name}};
    return t;
}

struct ReactionTest : EnemyFixture {
    /// An enemy with the hit-reaction test and all six colour reactions, each spawning "<Colour>Hit"
    /// and "<Colour>Grab".
    Enemy* MakeReactive(const std::string& name, glm::vec3 at, const std::string& material) {
        Enemy* e = MakeEnemy(name, at);
        // The chest sits 1.2 above the enemy's origin and serves both as _chest and as the
        // reaction's spine, so tests can compare a show's place or parent with e->_chest.
        auto* chest = scene->CreateObject(name + "_Chest", &e->GetTransform());
        chest->GetTransform().SetLocalPosition({0, 1.2f, 0});
        e->_chest = chest;
        // The colour is taken from this material's name, so the material argument alone decides
        // which of the six reactions can answer.
        e->bodyMaterial = std::make_shared<engine::Material>("Toon", material);
        auto* ab = e->Object().AddComponent<ABTestHitReaction>();
        ab->spine = chest;
        // Takes auto* because each reaction is a different type, and returns the same pointer so
        // that the result can be assigned to the matching typed field.
        auto add = [&](auto* r, const char* colour) {
            r->hitReaction = Spawnable(std::string(colour) + "Hit");
            r->grabReaction = Spawnable(std::string(colour) + "Grab");
            return r;
        };
        ab->redReaction = add(e->Object().AddComponent<RedReaction>(), "Red");
        ab->pinkReaction = add(e->Object().AddComponent<PinkReaction>(), "Pink");
        ab->blueReaction = add(e->Object().AddComponent<BlueReaction>(), "Blue");
        ab->blackReaction = add(e->Object().AddComponent<BlackReaction>(), "Black");
        ab->greenReaction = add(e->Object().AddComponent<GreenReaction>(), "Green");
        ab->purpleReaction = add(e->Object().AddComponent<PurpleReaction>(), "Purple");
        e->abTestHitReaction = ab;
        return e;
    }
    // Searches only the direct children of the group and returns null when no such clone is there.
    // Grab effects hang on the enemy's chest, so they are not found here.
    engine::SceneObject* Spawned(const std::string& name) const {
        for (auto& c : group->Object().Children())
            if (c->Name() == name + "(Clone)") return c.get();
        return nullptr;
    }
    // Counts the "Hit" clones of every colour, so a reaction of the wrong colour or a repeated one
    // raises the number too.
    int SpawnedCount() const {
        int n = 0;
        for (auto& c : group->Object().Children())
            if (c->Name().ends_with("Hit(Clone)")) ++n;
        return n;
    }
};

TEST_F(ReactionTest, EachColourReactsOnceOnTheFirstDeathAfterTheWait) {
    for (const char* colour : {"Red", "Pink", "Blue", "Black", "Green", "Purple"}) {
        SCOPED_TRACE(colour);
        // Each colour gets a new scene, otherwise clones from the previous colour would be
        // counted. The old scene's objects go with it, so level and group must be set again before
        // any enemy is made.
        scene = std::make_unique<engine::Scene>(colour);
        auto* root = scene->CreateObject("Level");
        level = root->AddComponent<Level>();
        group = scene->CreateObject("Enemies", &root->GetTransform())->AddComponent<EnemyParent>();
        level->enemyParent = group;
        Enemy* e = MakeReactive("Coloured", {0, 0, 0}, std::string("Enemy_") + colour + "_2");
        MakeEnemy("Other", {3, 0, 0});
        Start();
        PhysicsSteps();
        e->SetDead();
        PhysicsSteps(5);  // 0.1 s
        EXPECT_EQ(SpawnedCount(), 0) << "nothing before 0.2 s";
        EXPECT_FALSE(e->abTestHitReaction->Reacted());
        // 5 + 6 steps make 0.22 s since the death, just past the wait.
        PhysicsSteps(6);
        EXPECT_NE(Spawned(std::string(colour) + "Hit"), nullptr);
        EXPECT_TRUE(e->abTestHitReaction->Reacted());
        // Dies again in two ways, then waits 20 steps (0.4 s), twice the delay, so a second show
        // would have had time to appear.
        e->SetDead();
        e->Kill(Enemy::KillType::Power, glm::vec3(0), glm::vec3(0), 0);
        PhysicsSteps(20);
        EXPECT_EQ(SpawnedCount(), 1) << "a second death shows nothing";
    }
}

TEST_F(ReactionTest, TheShowAppearsAtTheChestWithNoRotation) {
    Enemy* e = MakeReactive("Red", {1, 0, 2}, "Enemy_Red");
    Start();
    // Turning the body makes the rotation check meaningful: a show that copied this 90 degree turn
    // would have w = cos 45° ≈ 0.71 and fail the 0.9999 limit.
    e->GetTransform().SetEulerAngles({0, 90, 0});
    e->SetDead();
    PhysicsSteps(12);
    engine::SceneObject* hit = Spawned("RedHit");
    ASSERT_NE(hit, nullptr);
    EXPECT_LT(glm::distance(hit->GetTransform().Position(), e->_chest->GetTransform().Position()), 0.05f);
    // A quaternion and its negative are the same rotation, so the absolute value of w is compared;
    // 1 means no rotation.
    EXPECT_GT(std::abs(hit->GetTransform().Rotation().w), 0.9999f);
}

TEST_F(ReactionTest, UncolouredBodiesAndTheOriginalGroupShowNothing) {
    struct Case {
        const char* material;
        AbTests::HitReactionTest group;
        bool reacts;
    } cases[] = {
        {"Enemy", AbTests::HitReactionTest::HitReaction, false},
        {"Enemy_Yellow", AbTests::HitReactionTest::HitReaction, false},  // a colour without a reaction
        {"Plain", AbTests::HitReactionTest::HitReaction, false},
        {"Enemy_Green", AbTests::HitReactionTest::Original, false},
        {"Enemy_Green", AbTests::HitReactionTest::HitReaction, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.material);
        // This setting is shared by the whole program, so each case assigns it and ResetValues
        // restores it after the loop. The two green rows differ in nothing else.
        AbTests::HitReaction = c.group;
        Enemy* e = MakeReactive(std::string("E_") + c.material, {0, 0, 0}, c.material);
        group->Init(*level);
        e->SetDead();
        PhysicsSteps(12);
        EXPECT_EQ(Spawned("GreenHit") != nullptr, c.reacts);
        // The scene is kept from case to case, and Spawned would find a show left by an earlier
        // row, so it is removed at once.
        for (auto& child : std::vector<engine::SceneObject*>{Spawned("GreenHit")})
            if (child) scene->DestroyImmediate(child);
    }
    AbTests::ResetValues();
}

// The result is true even for "Plain" and "", which yield no colour, so true does not promise that
// a show will follow. Null gives false.
TEST_F(ReactionTest, TryHitActionIsTrueForAnyNameButTheUncolouredBody) {
    Enemy* e = MakeReactive("E", {0, 0, 0}, "Enemy_Red");
    Start();
    // The first pair states its type; the plain braces after it are converted to that type.
    for (auto [name, expected] :
         {std::pair{"Enemy", false}, {"Enemy_Red", true}, {"Plain", true}, {"", true}})
        EXPECT_EQ(e->abTestHitReaction->TryHitAction(std::make_shared<engine::Material>("Toon", name)),
                  expected)
            << name;
    EXPECT_FALSE(e->abTestHitReaction->TryHitAction(nullptr));
}

TEST_F(ReactionTest, TheGrabEffectRidesTheSpineUntilTheThrow) {
    Enemy* e = MakeReactive("Blue", {0, 0, 0}, "Enemy_Blue");
    Start();
    e->SetGrabbed();
    auto* blue = e->abTestHitReaction->blueReaction.Get();
    ASSERT_TRUE(blue->grabParticle);
    EXPECT_EQ(blue->grabParticle->ParentObject(), e->_chest.Get());
    EXPECT_TRUE(blue->grabParticle->ActiveSelf());
    EXPECT_FALSE(e->abTestHitReaction->redReaction->grabParticle) << "only the enemy's own colour";
    e->Throw(e->GetTransform().Position(), glm::vec3(0, 0, 1), 10);
    // The effect is read through grabParticle after the throw, which works only because the object
    // still exists.
    EXPECT_FALSE(blue->grabParticle->ActiveSelf()) << "switched off, not destroyed";
}

TEST_F(ReactionTest, PinkMakesTheOthersGlanceAtItsChest) {
    Enemy* pink = MakeReactive("Pink", {0, 0, 0}, "Enemy_Pink");
    Enemy* a = MakeEnemy("A", {2, 0, 0});
    Enemy* b = MakeEnemy("B", {-2, 0, 0});
    for (Enemy* e : {a, b}) {  // a glance needs a head to turn
        auto* head = scene->CreateObject(e->Object().Name() + "_Head", &e->GetTransform());
        head->GetTransform().SetLocalPosition({0, 1.6f, 0});
        e->head = head;
    }
    Start();
    pink->SetDead();
    // Clears any look the death itself started, so a value found after the 0.2 s wait comes from
    // the pink reaction.
    a->coForceLookAt.reset();
    b->coForceLookAt.reset();
    PhysicsSteps(12);
    ASSERT_NE(Spawned("PinkHit"), nullptr);
    EXPECT_TRUE(a->coForceLookAt.has_value());
    EXPECT_TRUE(b->coForceLookAt.has_value());
}

TEST_F(ReactionTest, BlackRisesOneAndAHalfOverTheBody) {
    Enemy* e = MakeReactive("Black", {0, 0, 0}, "Enemy_Black");
    Start();
    // Taken before the death, because the body may move afterwards and the rise is measured from
    // where the chest was.
    glm::vec3 chest = e->_chest->GetTransform().Position();
    e->SetDead();
    PhysicsSteps(11);
    engine::SceneObject* hole = Spawned("BlackHit");
    ASSERT_NE(hole, nullptr);
    // Another 0.24 s lets the rise finish. With the chest at about 1.2, the show ends near 2.7.
    PhysicsSteps(12);
    EXPECT_NEAR(hole->GetTransform().Position().y, chest.y + 1.5f, 0.02f);
}

// --- the blast -------------------------------------------------------------------------------------

TEST_F(ReactionTest, TheBlastPushesBodiesAwayKillsTheLivingOnceAndGoesAfterFiveSeconds) {
    Enemy* near = MakeEnemy("Near", {1.0f, 0, 0});
    auto* loose = scene->CreateObject("Loose");
    loose->GetTransform().SetPosition({-1.0f, 0.5f, 0});
    auto* looseBody = loose->AddComponent<engine::RigidBody>();
    // Without gravity, and resting on nothing, the body gets its sideways speed from the blast
    // alone. It floats 1 unit from the centre, inside the trigger's radius of 2.
    looseBody->SetUseGravity(false);
    loose->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
    Start();
    PhysicsSteps();

    auto* blastObject = scene->CreateObject("Blast");
    blastObject->GetTransform().SetPosition({0, 0.5f, 0});
    auto* trigger = blastObject->AddComponent<engine::SphereCollider>();
    trigger->SetRadius(2.0f);
    trigger->SetTrigger(true);
    auto* blast = blastObject->AddComponent<HitReaction>();
    blast->collider = trigger;
    blast->force = 2;
    // 3 steps are 0.06 s, still inside the blast's 0.1 s; the 15 that follow take it well past the
    // end.
    PhysicsSteps(3);
    EXPECT_LT(looseBody->Velocity().x, -0.1f) << "pushed away from the centre";
    PhysicsSteps(15);
    EXPECT_FALSE(trigger->Enabled()) << "the blast lasts 0.1 s";
    EXPECT_TRUE(near->killed);
    EXPECT_EQ(kills, 1) << "several scheduled kills, one death";
    // A Ref turns false once its object is destroyed, while the raw blastObject pointer would
    // dangle.
    engine::Ref<engine::SceneObject> alive = blastObject;
    PhysicsSteps(static_cast<int>(5.0f / kStep));
    EXPECT_FALSE(alive) << "gone after 5 s";
}

}  // namespace
}  // namespace game::test
