// The player rig's aim step: marker placement and scale, the layer-8 stop and open sky.

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/enemies/Enemy.h"
#include "tests/game/GameFixture.h"

namespace game::test {
namespace {

// Most tests here call the rig's update directly instead of running frames, so a single aim step
// can be looked at by itself.
struct AimFixture : GameFixture {
    void SetUp() override {
        ASSERT_NE(LoadLevel("Levels/Level01"), nullptr);
        Frame();
    }
    /// One aim step with the finger held at `pixels`.
    void AimAt(glm::vec2 pixels) {
        // Only the held state and the position are written. A test that needs justPointerDown or
        // justPointerUp sets it before the call and clears it itself where a later step must not
        // see it.
        input->pointerDown = true;
        input->pointerDownPos = glm::vec3(pixels, 0);
        PlayerRig().ManualUpdate();
    }
    engine::Transform& Marker() const { return PlayerRig().Target()->GetTransform(); }
    engine::Transform& Body() const { return TheHand().Rigidbody()->GetTransform(); }
    static constexpr glm::vec2 kGround{270, 150};
    static constexpr glm::vec2 kSky{270, 950};
};

struct ScaleCase {
    float distance, scale;
};

class MarkerScale : public AimFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(MarkerScale, IsHalfTheHandDistanceClamped) {
    AimAt(kGround);
    glm::vec3 aim = Marker().Position();
    // The hand goes straight above the marker at the wanted distance. The second step at the same
    // pixel must leave the marker in place, or that distance would no longer hold.
    Body().SetPosition(aim + glm::vec3(0, GetParam().distance, 0));
    AimAt(kGround);
    EXPECT_NEAR(glm::distance(Marker().Position(), aim), 0, 1e-3f);
    EXPECT_NEAR(Marker().LocalScale().x, GetParam().scale, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Aim, MarkerScale,
                         ::testing::Values(ScaleCase{0.4f, 0.5f}, ScaleCase{1, 0.5f}, ScaleCase{2, 1},
                                           ScaleCase{2.5f, 1.25f}, ScaleCase{3, 1.5f}, ScaleCase{5, 1.5f}));

TEST_F(AimFixture, MarkerLandsOnTheGroundFacingTheCamera) {
    AimAt(kGround);
    glm::vec3 p = Marker().Position();
    EXPECT_NEAR(p.y, 0, 0.15f);
    glm::vec3 toCamera = glm::normalize(engine::Camera::Main()->GetTransform().Position() - p);
    // A dot product of 0.999 allows about 2.6 degrees between the marker's forward axis and the
    // camera.
    EXPECT_GT(glm::dot(Marker().Forward(), toCamera), 0.999f);
}

TEST_F(AimFixture, OpenSkyKeepsTheLastPositionAndStillDrivesTheHand) {
    AimAt(kGround);
    glm::vec3 last = Marker().Position();
    input->justPointerDown = true;  // start aiming: the hand now follows PointerDown
    AimAt(kSky);
    input->justPointerDown = false;
    EXPECT_EQ(TheHand().State(), HandState::Grab);
    // Compared exactly, because the step over open sky must not write the position at all.
    EXPECT_EQ(Marker().Position(), last);
    glm::vec3 toMarker = glm::normalize(last - Body().Position());
    EXPECT_GT(glm::dot(Body().Forward(), toMarker), 0.99f);
}

TEST_F(AimFixture, HitOnLayer8StopsTheWholeStep) {
    AimAt(kGround);
    // Puts the hand into Grab first, so that the release further down would punch if it were
    // handled.
    input->justPointerDown = true;
    AimAt(kGround);
    input->justPointerDown = false;
    glm::vec3 before = Marker().Position();
    float scale = Marker().LocalScale().x;
    // A wall on layer 8 right in front of the camera.
    auto* wall = scene->CreateObject("Wall");
    wall->SetLayer(8);
    // Slightly below and in front of the camera, and 20 wide and high, so the ray through the
    // ground pixel meets it before the ground.
    wall->GetTransform().SetPosition(engine::Camera::Main()->GetTransform().Position() + glm::vec3(0, -1, 3));
    wall->AddComponent<engine::BoxCollider>()->SetSize({20, 20, 0.2f});
    input->justPointerUp = true;
    AimAt(kGround);
    EXPECT_EQ(Marker().Position(), before);
    EXPECT_EQ(Marker().LocalScale().x, scale);
    EXPECT_EQ(TheHand().State(), HandState::Grab);  // the release was not handled: no punch
    EXPECT_FALSE(TheHand().Punching());
}

TEST_F(AimFixture, LiftingOffTheScreenCancelsTheAimInsteadOfPunching) {
    // Goes through real presses and frames, unlike the direct steps above, because the cancel
    // depends on how the input handles a finger outside the window.
    Press(kGround);
    Frame(3);
    ASSERT_EQ(TheHand().State(), HandState::Grab);
    ASSERT_GT(glm::distance(Marker().Position(), Player::kHiddenPlace), 1.0f) << "the crosshair shows";
    MoveTo({-40, 300});  // dragged out past the left edge of the window
    Frame();
    Lift();
    Frame();
    EXPECT_FALSE(TheHand().Punching()) << "no punch at the point last seen";
    EXPECT_EQ(TheHand().State(), HandState::EmptyHanded);
    EXPECT_FALSE(input->pointerDown);
    EXPECT_LT(glm::distance(Marker().Position(), Player::kHiddenPlace), 1e-4f) << "the crosshair goes away";
    // Gives a punch that started late the time to reach the enemy before the check that nothing
    // was grabbed.
    Simulate(0.5f);
    EXPECT_FALSE(level->enemyParent->enemies.at(0)->isGrabbed());

    Tap(kGround);  // the next press and lift inside the window punches as usual
    EXPECT_TRUE(TheHand().Punching());
}

}  // namespace
}  // namespace game::test
