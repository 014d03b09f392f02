// The generated content loads: every level of the tables, the hand, the enemy and the props build
// without a template error, and a loaded level has what play needs.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "game/enemies/Enemy.h"
#include "game/player/GrabPoint.h"
#include "game/player/ThrowableObject.h"
#include "tests/game/GameFixture.h"

namespace game::test {
namespace {

// The parameter is a level's name without its folder; the test puts "Levels/" in front.
class LevelContent : public GameFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(LevelContent, LoadsWithAPlayerAHandAndLivingEnemies) {
    // Must exist before the level is loaded, or errors logged while loading would not be counted.
    engine::LogCapture log;
    ASSERT_NE(LoadLevel(std::string("Levels/") + GetParam()), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0)
        << (log.Entries().empty() ? "" : log.Entries()[0].message);
    // These stop the test on a null, since the lines after them dereference the pointers; the
    // EXPECT checks let it go on and report more.
    ASSERT_TRUE(level->player);
    ASSERT_TRUE(level->player->hand);
    ASSERT_TRUE(level->enemyParent);
    EXPECT_FALSE(level->enemyParent->enemies.empty());
    for (auto& e : level->enemyParent->enemies) {
        ASSERT_TRUE(e);
        EXPECT_TRUE(e->Initialized());
        EXPECT_EQ(e->grabPointList.size(), 2u);
        EXPECT_NE(e->GetNearestGrabPoint(e->GetTransform().Position()), nullptr);
    }
    // With no input for a second, gravity and contacts alone must not kill an enemy, which a badly
    // placed one would reveal.
    Simulate(1.0f);
    for (auto& e : level->enemyParent->enemies)
        EXPECT_FALSE(e->killed) << e->Object().Name() << " died standing";
}

// A level is tested only if its name is listed here, so a new one has to be added by hand.
INSTANTIATE_TEST_SUITE_P(Content, LevelContent,
                         ::testing::Values("Level01", "Level02", "Level03", "Level04", "Level05", "Level06",
                                           "Level07", "Level08", "Level09", "Level10", "Level11", "Level12"));

TEST_F(GameFixture, PropsGetGrabPointsSizedAgainstTheirScaleChain) {
    // root (2) -> middle (0.5) -> prop (1): the total scale is 1, so grab points keep 2.3444.
    auto* top = scene->CreateObject("Top");
    top->GetTransform().SetLocalScale(glm::vec3(2));
    auto* middle = scene->CreateObject("Middle", &top->GetTransform());
    middle->GetTransform().SetLocalScale(glm::vec3(0.5f));
    auto* propObject = scene->CreateObject("Prop", &middle->GetTransform());
    // Kept inactive until the root and the grab root list are set, so that activation finds them
    // filled. The grab point is there right after SetActive(true), with no frame in between.
    propObject->SetActive(false);
    propObject->AddComponent<engine::RigidBody>();
    auto* gpRoot = scene->CreateObject("GrabRoot", &propObject->GetTransform());
    auto* prop = propObject->AddComponent<ThrowableObject>();
    prop->root = top;
    prop->grabPointRootList = {gpRoot};
    propObject->SetActive(true);
    ASSERT_EQ(prop->grabPointList.size(), 1u);
    glm::vec3 s = prop->grabPointList[0]->GetTransform().LocalScale();
    EXPECT_NEAR(s.x, 2.3444f, 1e-5f);
    EXPECT_NEAR(s.y, 2.3444f, 1e-5f);
    EXPECT_NEAR(s.z, 2.3444f, 1e-5f);
    // Without the root only the prop's own scale counts.
    propObject->GetTransform().SetLocalScale(glm::vec3(2));
    // The scale changed after the grab points were made, so they are sized again by hand: 2.3444 /
    // 2 = 1.1722.
    prop->RecalculateGrabPointScale();
    EXPECT_NEAR(prop->grabPointList[0]->GetTransform().LocalScale().x, 2.3444f / 2, 1e-5f);
}

TEST_F(GameFixture, PropWithInactiveGrabRootsOffersNoGrabPoint) {
    auto* o = engine::Templates::Instantiate("Templates/Crate");
    ASSERT_NE(o, nullptr);
    auto* crate = o->GetComponent<ThrowableObject>();
    ASSERT_EQ(crate->grabPointList.size(), 2u);
    EXPECT_NE(crate->GetNearestGrabPoint(o->GetTransform().Position()), nullptr);
    for (auto& root : crate->grabPointRootList) root->SetActive(false);
    // Null is a normal answer here, and callers have to handle it.
    EXPECT_EQ(crate->GetNearestGrabPoint(o->GetTransform().Position()), nullptr);

    // A zero-direction throw still counts as thrown and pushes nothing.
    crate->Throw(o->GetTransform().Position(), glm::vec3(0), 150);
    EXPECT_EQ(crate->throwableState(), IThrowableObject::ThrowableState::Thrown);
    // Normalising a zero direction would give NaN, which never compares equal to zero, so this
    // check would catch it.
    EXPECT_EQ(crate->Rigidbody()->Velocity(), glm::vec3(0));
}

}  // namespace
}  // namespace game::test
