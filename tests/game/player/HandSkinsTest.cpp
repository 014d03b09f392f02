// Every hand of every skin group loads as the hand in use, moves into its poses, and punches, grabs
// and throws an enemy like the default hand.

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/enemies/Enemy.h"
#include "game/progression/MasterData.h"
#include "tests/game/GameFixture.h"

namespace game::test {
namespace {

/// Local rotations of everything under the hand's visual, in a fixed order.
std::vector<glm::quat> Pose(engine::Transform& root) {
    std::vector<glm::quat> out;
    // The lambda calls itself, which needs a named std::function. Each joint is recorded before
    // its children, so equal indexes in two results mean the same joint.
    std::function<void(engine::Transform&)> walk = [&](engine::Transform& t) {
        out.push_back(t.LocalRotation());
        for (int i = 0; i < t.ChildCount(); ++i) walk(*t.GetChild(i));
    };
    walk(root);
    return out;
}

// A rotation and its negated quaternion are the same, hence the abs. The dot is the cosine of half
// the angle between them, so 0.9995 means a joint must turn about 3.6 degrees to count.
// Hierarchies of different size count as different.
bool Differs(const std::vector<glm::quat>& a, const std::vector<glm::quat>& b) {
    if (a.size() != b.size()) return true;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(glm::dot(a[i], b[i])) < 0.9995f) return true;
    return false;
}

struct HandSkinsFixture : GameFixture, ::testing::WithParamInterface<std::string> {};

TEST_P(HandSkinsFixture, PunchesGrabsAndThrowsInItsOwnPoses) {
    // Set before the level loads, because the checks below expect the load to have created this
    // hand.
    Main::user.handName = GetParam();
    ASSERT_NE(LoadLevel("Levels/Level01"), nullptr);
    ASSERT_NE(level->player->hand.Get(), nullptr) << "Hands/" << GetParam() << " did not load";
    EXPECT_EQ(TheHand().Object().Name(), GetParam() + "(Clone)");
    Frame(2);
    engine::Transform* visual = TheHand().Rigidbody()->GetTransform().Find("hand");
    ASSERT_NE(visual, nullptr);
    // Taken before any press, so the aiming pose has something to be compared with.
    std::vector<glm::quat> rest = Pose(*visual);

    Enemy& enemy = *level->enemyParent->enemies.at(0);
    glm::vec2 chest(engine::Camera::Main()->WorldToScreenPoint(enemy._chest->GetTransform().Position()));
    Press(chest);
    Frame(12);
    EXPECT_TRUE(Differs(rest, Pose(*visual))) << "the aiming pose moves no joint";
    Lift();
    Frame();
    Simulate(0.6f);
    ASSERT_EQ(TheHand().State(), HandState::Grabbed);
    EXPECT_TRUE(enemy.isGrabbed());

    Press({270, 200});
    Frame();
    Lift();
    Simulate(1.0f);
    EXPECT_TRUE(enemy.killed);
    EXPECT_TRUE(level->enemyParent->IsAllKilled());
}

std::vector<std::string> EveryHand() {
    // The groups share hands. The set keeps each name once and in sorted order, and the unique
    // names then serve as test name suffixes, which gtest does not allow to repeat.
    std::set<std::string> names;
    for (const char* group : {"v022_Off", "v022_On", "v023_On_Add4", "v023_On_Add4_2"})
        for (const HandMaster& hand : MasterData(group).hands) names.insert(hand.name);
    return {names.begin(), names.end()};
}

INSTANTIATE_TEST_SUITE_P(EverySkinGroup, HandSkinsFixture, ::testing::ValuesIn(EveryHand()),
                         [](const auto& info) { return info.param; });

// Also notices a group whose table comes back short, which would otherwise just run fewer tests.
TEST(HandSkins, TheSkinGroupsNameTwelveHands) { EXPECT_EQ(EveryHand().size(), 12u); }

}  // namespace
}  // namespace game::test
