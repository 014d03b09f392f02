// Props that answer the finger in a real level: the gun fires at its rate whatever the frame step, keeps
// only its newest shells and goes home after a throw; the mirror's hand aims where the finger does,
// punches on the release and waits at the mirror.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/levelscripts/props/Gatling.h"
#include "game/levelscripts/props/Mirror.h"
#include "game/player/ThrowableObject.h"
#include "tests/game/GameFixture.h"

namespace game::test {
namespace {

// Ground in the gun level with nobody and nothing between it and the hand: shots there hit no enemy,
// so no hit stop slows the clock.
constexpr glm::vec3 kBareGround(-2, 0, 3);

// Loads real level templates and drives them through the finger, turning world points into screen
// points so that a press lands on a chosen spot. The gun tests start from GunInHand, which punches
// the gun to pick it up and leaves the finger lifted. From there a held press fires and a release
// throws, so the order of Press, Lift and Tap decides what is tested. The mirror tests read the
// hand, its fist and the aim target separately.
struct HeldProps : GameFixture {
    glm::vec2 ScreenOf(glm::vec3 world) const {
        return glm::vec2(engine::Camera::Main()->WorldToScreenPoint(world));
    }
    /// The punch touches `body`, as the contact relay reports it.
    void PunchInto(engine::RigidBody& body) {
        // The release needs a press before it. The contact is then reported directly, so the
        // pick-up does not depend on the fist really reaching the body.
        TheHand().JustPointerDown();
        TheHand().JustPointerUp(body.GetTransform().Position());
        Touch(TheHand(), body);
    }
    /// Loads the gun level and puts the gun in the hand, the hit stop over.
    Gatling& GunInHand() {
        // EXPECT is used because ASSERT returns without a value and will not compile in a function
        // that returns a reference.
        EXPECT_NE(LoadLevel("Levels/PropGatling"), nullptr);
        Frame();
        Gatling* gun = level->Object().GetComponentInChildren<Gatling>();
        EXPECT_NE(gun, nullptr);
        // This must be read before the punch, since the gun leaves its place once it is held.
        gunHome = gun->GetTransform().Position();
        PunchInto(*gun->GetComponent<engine::RigidBody>());
        Simulate(0.5f);
        EXPECT_TRUE(gun->Held());
        return *gun;
    }
    glm::vec3 gunHome{0};
    // Counts the shells really in the level, apart from the gun's own ShellCount. A shell dropped
    // from the gun's list but never destroyed would show only here.
    int LiveShells() const {
        int n = 0;
        for (auto* body : level->Object().GetComponentsInChildren<engine::RigidBody>())
            if (body->Object().Name().starts_with("Shell")) ++n;
        return n;
    }
};

TEST_F(HeldProps, GatlingFiresAtItsRateWhateverTheFrameStep) {
    // The steps run from short to long. In a frame longer than the interval the gun must fire
    // several shots, and time left over must carry to the next frame, or the total would miss ten.
    for (float dt : {1 / 60.0f, 1 / 30.0f, 0.04f, 0.3f}) {
        SCOPED_TRACE(dt);
        Gatling& gun = GunInHand();
        Simulate(0.5f);
        EXPECT_EQ(gun.ShotsFired(), 0) << "held, finger up";
        Press(ScreenOf(kBareGround));
        const float seconds = 10 * gun.shootInterval;
        // Ticks the scene directly to choose the step. Rounding matters because a quotient just
        // under 30 would otherwise lose a whole frame.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / dt)); i < n; ++i) scene->Tick(dt);
        EXPECT_EQ(gun.ShotsFired(), 10) << "one every shootInterval";
        // Each round ends with the level gone and the finger up, so the next one starts with a new
        // gun that has fired nothing.
        scene->Destroy(&level->Object());
        Lift();
        Frame();
    }
}

TEST_F(HeldProps, GatlingKeepsOnlyItsNewestShells) {
    Gatling& gun = GunInHand();
    Press(ScreenOf(kBareGround));
    Simulate(1.2f);
    EXPECT_EQ(gun.ShellCount(), 10u);
    EXPECT_EQ(LiveShells(), 10);
    Simulate(2.4f);
    // The limit must have been passed first, or the counts below would say nothing about removing
    // shells.
    EXPECT_GT(gun.ShotsFired(), gun.emptyBulletCount);
    EXPECT_EQ(gun.ShellCount(), static_cast<size_t>(gun.emptyBulletCount));
    EXPECT_EQ(LiveShells(), gun.emptyBulletCount) << "the oldest are removed";
}

TEST_F(HeldProps, ThrownGatlingFliesThenGoesHomeAfterItsResetTime) {
    Gatling& gun = GunInHand();
    // Despite its name this is the parent the gun has while held, as it is read after the pick-up.
    engine::Transform* home = gun.GetTransform().Parent();
    const glm::vec3 start = gunHome;
    Tap(ScreenOf(kBareGround));  // the release throws it
    auto state = [&] { return gun.GetComponent<ThrowableObject>()->throwableState(); };
    // The throw does not start in the frame of the release, so this waits up to 60 frames for it.
    // The times below count from the moment the state changes.
    for (int i = 0; i < 60 && state() != IThrowableObject::ThrowableState::Thrown; ++i) Frame();
    ASSERT_EQ(state(), IThrowableObject::ThrowableState::Thrown);
    Simulate(0.3f);
    EXPECT_FALSE(gun.Held());
    EXPECT_GT(glm::distance(gun.GetTransform().Position(), start), 0.5f) << "flew off";
    // Together with the 0.3 s above this stops 0.1 s before the reset time, and the 0.2 s that
    // follow end 0.1 s after it, so the return is caught from both sides.
    Simulate(gun.thrownResetTime - 0.4f);
    EXPECT_GT(glm::distance(gun.GetTransform().Position(), start), 0.5f) << "not home yet";
    Simulate(0.2f);
    EXPECT_EQ(state(), IThrowableObject::ThrowableState::Idle);
    EXPECT_LT(glm::distance(gun.GetTransform().Position(), start), 0.1f);
    EXPECT_NE(gun.GetTransform().Parent(), home) << "no longer under the hand";
    // Compared with a stored count and not zero, since the earlier tap may have fired.
    const int shots = gun.ShotsFired();
    Press(ScreenOf(kBareGround));
    Simulate(0.5f);
    EXPECT_EQ(gun.ShotsFired(), shots) << "idle at home, the finger does not fire it";
}

TEST_F(HeldProps, MirrorHandAimsWhereTheFingerIsPunchesOnReleaseAndWaitsAtTheMirror) {
    ASSERT_NE(LoadLevel("Levels/PropMirror"), nullptr);
    Frame();
    Mirror* mirror = level->Object().GetComponentInChildren<Mirror>();
    ASSERT_NE(mirror, nullptr);
    Hand* hand = mirror->MirrorHand();
    ASSERT_NE(hand, nullptr);
    // The level holds two hands, and the checks below would prove nothing if this were the
    // player's.
    ASSERT_NE(hand, &TheHand());
    const glm::vec3 post = mirror->GetTransform().Position();
    auto handAt = [&] { return hand->GetTransform().Position(); };
    // The fist is a body of its own: it flies out in a punch, so it is measured apart from the
    // hand.
    auto fistAt = [&] { return hand->Rigidbody()->GetTransform().Position(); };
    const glm::vec3 fistRest = fistAt();
    EXPECT_LT(glm::distance(handAt(), post), 0.01f);

    const glm::vec3 ground(-2.5f, 0, 4);  // bare ground, nobody near
    Press(ScreenOf(ground));
    Frame(3);
    EXPECT_LT(glm::distance(mirror->target->GetTransform().Position(), ground), 0.5f) << "aim on the ground";
    // Pressing only moves the aim; the punch belongs to the release.
    EXPECT_FALSE(hand->Punching());
    Lift();
    Frame();
    EXPECT_TRUE(hand->Punching());
    float farthest = 0;
    for (int i = 0; i < 6; ++i) {
        Frame();
        // The fist goes out and comes back, so the greatest distance over several frames is kept;
        // a single reading could miss the peak.
        farthest = std::max(farthest, glm::distance(fistAt(), fistRest));
    }
    EXPECT_GT(farthest, 1.0f) << "the punch leaves the mirror";
    Simulate(1.0f);
    EXPECT_FALSE(hand->Punching());
    EXPECT_EQ(hand->State(), HandState::EmptyHanded);
    EXPECT_LT(glm::distance(handAt(), post), 0.01f) << "back at the mirror";
    EXPECT_LT(glm::distance(fistAt(), fistRest), 0.2f);
}

TEST_F(HeldProps, MirrorAimIgnoresHitsOnItsIgnoredLayer) {
    ASSERT_NE(LoadLevel("Levels/PropMirror"), nullptr);
    Frame();
    Mirror* mirror = level->Object().GetComponentInChildren<Mirror>();
    ASSERT_NE(mirror, nullptr);
    // A screen of the ignored layer between the camera and the ground.
    const glm::vec3 ground(-2.5f, 0, 4);
    glm::vec3 eye = engine::Camera::Main()->GetTransform().Position();
    auto* screen = scene->CreateObject("Screen", &level->GetTransform());
    screen->SetLayer(Mirror::kIgnoredLayer);
    // The midpoint between the eye and the ground point lies on the finger's ray, so the ray meets
    // the box before the ground.
    screen->GetTransform().SetPosition(glm::mix(eye, ground, 0.5f));
    screen->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(1.5f));
    Frame();
    const glm::vec3 before = mirror->target->GetTransform().Position();
    Press(ScreenOf(ground));
    Frame(3);
    // Exact equality is meant: a hit on the ignored layer leaves the target untouched, and the aim
    // does not pass through to the ground behind.
    EXPECT_EQ(mirror->target->GetTransform().Position(), before);
    // The finger stays down and only the layer changes, so the layer alone explains the new aim.
    screen->SetLayer(0);
    Frame(2);
    // The aim lands on the box's surface, not its centre. A cube of side 1.5 has its corners about
    // 1.3 from the centre, which the 1.5 allows for.
    EXPECT_LT(glm::distance(mirror->target->GetTransform().Position(), glm::mix(eye, ground, 0.5f)), 1.5f)
        << "any other layer takes the aim";
}

TEST_F(HeldProps, MirrorWithAnUnknownHandStaysEmpty) {
    ASSERT_NE(LoadLevel("Levels/Level01"), nullptr);
    auto* o = scene->CreateObject("Mirror", &level->GetTransform());
    auto* mirror = o->AddComponent<Mirror>();
    // The name is set before the first frame, when the mirror looks its hand up.
    mirror->handName = "NoSuchHand";
    mirror->target = scene->CreateObject("Aim", &level->GetTransform());
    // Capture starts before that frame, or the error would be missed.
    engine::LogCapture log;
    Frame();
    EXPECT_EQ(mirror->MirrorHand(), nullptr);
    EXPECT_TRUE(log.HasContaining(engine::LogType::Error, "Mirror: 'Hands/NoSuchHand'"));
    // A press and release with no mirror hand must pass without a crash and create no hand.
    Tap(ScreenOf(glm::vec3(0, 0, 5)));
    Frame(10);
    EXPECT_EQ(level->Object().GetComponentsInChildren<Hand>().size(), 1u) << "only the player's";
}

}  // namespace
}  // namespace game::test
