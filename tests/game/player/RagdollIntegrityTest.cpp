// The enemy ragdoll stays in one piece while the hand grabs, carries and throws it and while it lands
// dead: every joint's two anchors stay together; a far catch is not dragged home at a crazy speed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/enemies/Enemy.h"
#include "tests/game/GameFixture.h"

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
    Gap WidestGap() const { return WidestGap(TheEnemy()); }
    Gap WidestGap(Enemy& enemy) const {
        Gap widest;
        auto check = [&](engine::Joint& j) {
            engine::RigidBody* other = j.ConnectedBody();
            if (!j.IsConnected() || !other) return;
            glm::vec3 mine = j.GetTransform().TransformPoint(j.Anchor());
            glm::vec3 theirs = other->GetTransform().TransformPoint(j.ConnectedAnchor());
            float d = glm::distance(mine, theirs);
            if (d > widest.metres) widest = {d, j.Object().Path()};
        };
        for (auto* j : enemy.Object().GetComponentsInChildren<engine::CharacterJoint>(true)) check(*j);
        for (auto* j : enemy.Object().GetComponentsInChildren<engine::FixedJoint>(true)) check(*j);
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

TEST_F(RagdollIntegrityTest, AKnockedDownCrowdStaysWholeAndAboveTheGround) {
    // Every enemy of the crowd punched at once, then a fifth of them shoved down into the pile every
    // frame for two seconds: ragdolls tumble over and into each other and the ground at speed.
    ASSERT_NE(LoadLevel("Levels/Stress25"), nullptr);
    Frame();
    auto& enemies = level->enemyParent->enemies;
    for (size_t i = 0; i < enemies.size(); ++i) {
        Enemy& e = *enemies[i];
        float side = static_cast<float>(static_cast<int>(i % 5) - 2) * 0.25f;
        e.Kill(Enemy::KillType::Punch, e._chest->GetTransform().Position() - glm::vec3(0, 0, 0.2f),
               glm::vec3(side, 0.35f, 1), 0);
    }
    Gap widest;
    struct Lowest {
        float y = 1;
        std::string part;
        void See(engine::RigidBody& b) {
            if (float at = b.WorldCenterOfMass().y; at < y) {
                y = at;
                part = b.Object().Path();
            }
        }
    } during, after;
    for (int frame = 0; frame < 180; ++frame) {
        if (frame > 30 && frame < 150)
            for (size_t i = static_cast<size_t>(frame % 5); i < enemies.size(); i += 5) {
                float a = static_cast<float>(frame) * 0.7f + static_cast<float>(i);
                enemies[i]->ApplyForce(glm::vec3(std::sin(a) * 4, -5, std::cos(a) * 4));
            }
        Frame();
        for (auto& e : enemies) {
            Gap g = WidestGap(*e);
            if (g.metres > widest.metres) widest = g;
            for (auto& part : e->ragdollRigidbodies) during.See(*part);
        }
    }
    for (auto& e : enemies)
        for (auto& part : e->ragdollRigidbodies) after.See(*part);
    EXPECT_LT(widest.metres, 0.04f) << widest.where;
    // The thinnest part's centre lies 7 cm above its lowest face. Pressed into the ground, a part
    // may sink by some of that for a step; one whose centre gets further down than a whole part is
    // thick went through, and at the end every part lies on the ground.
    EXPECT_GT(during.y, -0.14f) << during.part;
    EXPECT_GT(after.y, 0.0f) << after.part;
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
