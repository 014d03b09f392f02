// The enemy ragdoll stays in one piece while the hand grabs, carries and throws it and while it lands
// dead: every joint's two anchors stay together; a far catch is not dragged home at a crazy speed.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/enemies/Enemy.h"
#include "tests/game/player/GameFixture.h"

namespace game::test {
namespace {

struct RagdollIntegrityTest : GameFixture {
    glm::vec2 ScreenOf(glm::vec3 world) const {
        return glm::vec2(engine::Camera::Main()->WorldToScreenPoint(world));
    }
    Enemy& TheEnemy() const { return *level->enemyParent->enemies.at(0); }

    // The widest gap between the two anchors of any connected joint in the enemy (bone to bone, grab
    // point to chest), with the joint's object named.
    struct Gap {
        float metres = 0;
        std::string where;
    };
    Gap WidestGap() const {
        Gap widest;
        auto check = [&](engine::Joint& j) {
            engine::RigidBody* other = j.ConnectedBody();
            if (!j.IsConnected() || !other) return;
            glm::vec3 mine = j.GetTransform().TransformPoint(j.Anchor());
            glm::vec3 theirs = other->GetTransform().TransformPoint(j.ConnectedAnchor());
            float d = glm::distance(mine, theirs);
            if (d > widest.metres) widest = {d, j.Object().Path()};
        };
        for (auto* j : TheEnemy().Object().GetComponentsInChildren<engine::CharacterJoint>(true)) check(*j);
        for (auto* j : TheEnemy().Object().GetComponentsInChildren<engine::FixedJoint>(true)) check(*j);
        return widest;
    }
    // Steps `seconds` and keeps the widest gap seen.
    void Watch(float seconds, Gap& widest) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            Frame();
            Gap g = WidestGap();
            if (g.metres > widest.metres) widest = g;
        }
    }
};

TEST_F(RagdollIntegrityTest, JointsHoldThroughGrabCarryThrowAndLanding) {
    ASSERT_NE(LoadLevel("Levels/Level01"), nullptr);
    Frame();
    Enemy& enemy = TheEnemy();
    constexpr float kFewCentimetres = 0.04f;

    Gap grab, carry, thrown;
    Tap(ScreenOf(enemy._chest->GetTransform().Position()));
    Watch(0.3f, grab);
    ASSERT_TRUE(enemy.isGrabbed());
    Watch(1.0f, carry);
    // Throw far to the right, so the body flies and tumbles across the ground.
    Tap(ScreenOf(enemy.GetTransform().Position() + glm::vec3(3, 0, 4)));
    Watch(3.0f, thrown);
    ASSERT_TRUE(enemy.killed);

    EXPECT_LT(grab.metres, kFewCentimetres) << "at the grab: " << grab.where;
    EXPECT_LT(carry.metres, kFewCentimetres) << "while carried: " << carry.where;
    EXPECT_LT(thrown.metres, kFewCentimetres) << "thrown and landing: " << thrown.where;
}

TEST_F(RagdollIntegrityTest, AFarCatchIsCarriedHomeAtASaneSpeed) {
    // The vortex pulls its enemies away from the player: the far one is about 12 m from the carry point.
    ASSERT_NE(LoadLevel("Levels/EnemyVortex"), nullptr);
    Frame();
    Enemy* far = nullptr;
    for (auto& e : level->enemyParent->enemies)
        if (e->Object().Name() == "Left") far = e.Get();
    ASSERT_NE(far, nullptr);
    const glm::vec3 carryPoint = TheHand().grabbedTransform->GetTransform().Position();
    Tap(ScreenOf(far->_chest->GetTransform().Position()));
    float fastest = 0;
    std::string where;
    for (int i = 0; i < 60; ++i) {
        Frame();
        for (auto* body : far->Object().GetComponentsInChildren<engine::RigidBody>())
            if (float v = glm::length(body->Velocity()); v > fastest) {
                fastest = v;
                where = body->Object().Path();
            }
    }
    ASSERT_TRUE(far->isGrabbed());
    EXPECT_LT(glm::distance(far->_chest->GetTransform().Position(), carryPoint), 1.0f) << "not carried home";
    EXPECT_LT(fastest, 200.0f) << where;
}

}  // namespace
}  // namespace game::test
