// The hand's state table: misses, props without grab points, several enemies in one punch, the throw
// timing and the kill at the release, and hit effects played in path order.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/services/Haptics.h"
#include "game/core/EffectManager.h"
#include "game/enemies/Enemy.h"
#include "game/player/GrabTrigger.h"
#include "game/player/ObjectHitEffect.h"
#include "game/player/ThrowableObject.h"
#include "tests/game/GameFixture.h"

namespace game::test {
namespace {

// Counts the calls an event binding makes to it. The binding finds Hit by name through reflection,
// so the type must be registered before a test looks it up.
struct GrabProbe : engine::Typed<GrabProbe, engine::Component> {
    int hits = 0;
    void Hit() { ++hits; }
};

struct HandFixture : GameFixture {
    HandFixture() {
        // gtest builds a new fixture for each test, while the type registration is meant to happen
        // once per process; the static flag keeps it to the first one.
        static bool registered = false;
        if (!registered) {
            registered = true;
            engine::TypeBuilder<GrabProbe>("GrabProbe").Method("Hit", &GrabProbe::Hit);
        }
    }
    // Drops the depth that WorldToScreenPoint returns, leaving the pixel position that Tap and
    // Press take.
    glm::vec2 ScreenOf(glm::vec3 world) const {
        return glm::vec2(engine::Camera::Main()->WorldToScreenPoint(world));
    }
    glm::vec3 Chest(const Enemy& e) const { return e._chest->GetTransform().Position(); }
    Enemy& EnemyAt(size_t i) const { return *level->enemyParent->enemies.at(i); }
    glm::vec3 RestPoint() const { return TheHand().resetTransform->GetTransform().Position(); }
    glm::vec3 BodyPosition() const { return TheHand().Rigidbody()->GetTransform().Position(); }

    using GameFixture::Touch;
    // Declaring this overload hides the base class's Touch, so the using line above has to stay
    // for the two-argument call to be found.
    void Touch(engine::RigidBody& body) { Touch(TheHand(), body); }
};

TEST_F(HandFixture, PunchThatTouchesNothingReturnsEmptyHanded) {
    ASSERT_NE(LoadLevel("Levels/Level01"), nullptr);
    Frame();
    Tap({60, 120});  // the ground, far left of the enemy
    EXPECT_TRUE(TheHand().Punching());
    // Long enough for the punch to go out and come back; the checks below want the hand empty and
    // within 0.2 of its rest point.
    Simulate(0.6f);
    EXPECT_EQ(TheHand().State(), HandState::EmptyHanded);
    EXPECT_FALSE(TheHand().Punching());
    EXPECT_LT(glm::distance(BodyPosition(), RestPoint()), 0.2f);
    EXPECT_FALSE(EnemyAt(0).isGrabbed());
    // A second press shows that the miss left the hand ready for use. Grab is the state while
    // aiming; Grabbed is the one while holding something.
    Press({60, 120});
    Frame();
    EXPECT_EQ(TheHand().State(), HandState::Grab);
}

TEST_F(HandFixture, PunchGrabsTheEnemyAndTheThrowKillsItAtTheReleaseAfterTheWindUp) {
    ASSERT_NE(LoadLevel("Levels/Level01"), nullptr);
    Frame();
    Enemy& enemy = EnemyAt(0);
    Tap(ScreenOf(Chest(enemy)));
    Simulate(0.6f);
    ASSERT_EQ(TheHand().State(), HandState::Grabbed);
    EXPECT_TRUE(enemy.isGrabbed());
    EXPECT_FALSE(enemy.killed);
    // The hand reports what it holds through the interface, so the enemy is converted to that type
    // before the pointers are compared.
    EXPECT_EQ(TheHand().GrabbedThrowable(), static_cast<IThrowableObject*>(&enemy));

    // The frame between press and lift lets the hand see them as two separate events: first the
    // aim, then the release that starts the throw.
    Press({270, 200});
    Frame();
    Lift();
    Frame();
    // The clock starts once the frame that handles the lift has run. The loop gives up after 2
    // seconds, so a throw that never kills fails the checks instead of hanging.
    double released = engine::Time::Seconds();
    while (!enemy.killed && engine::Time::Seconds() - released < 2) Frame();
    // Known only to whole frames, since the kill is looked for after each Frame.
    double windUp = engine::Time::Seconds() - released;
    EXPECT_TRUE(enemy.killed);
    // 0.2 s pull-back, 0.05 s pause, 0.12 s swing, then one physics step to stop the bodies.
    EXPECT_GE(windUp, 0.37 - 1e-3);
    // The upper bound is the 0.37 s wind-up, 0.02 s for the physics step, two frames for the
    // coarse measurement and a millisecond for rounding.
    EXPECT_LE(windUp, 0.37 + 0.02 + 2 * kFrame + 1e-3);
    // Dead at the release, in the air, before it lands.
    EXPECT_GT(enemy.ragdollRigidbodies[0]->GetTransform().Position().y, 1.0f);
    EXPECT_EQ(enemy.throwableState(), IThrowableObject::ThrowableState::Thrown);
    // The state is read only after the hand has had time to finish the throw and come back.
    Simulate(0.5f);
    EXPECT_EQ(TheHand().State(), HandState::EmptyHanded);
    EXPECT_TRUE(level->enemyParent->IsAllKilled());
}

// A quick double tap used to start a second throw of the same body mid wind-up (its top speed went
// from 63 to 125 m/s). The second tap is the next aim: a lift punches once the throw is over, a finger
// still down then aims.
TEST_F(HandFixture, ASecondTapDuringTheWindUpIsTheNextAimNotASecondThrow) {
    // The two ways the second touch can go on: lifted during the wind-up, or held until the throw
    // is over.
    struct Case {
        const char* name;
        bool lifted;
    };
    for (const Case& c : {Case{"tap", true}, Case{"press", false}}) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(LoadLevel("Levels/Level01"), nullptr);
        Frame();
        Enemy& enemy = EnemyAt(0);
        Tap(ScreenOf(Chest(enemy)));
        Simulate(0.6f);
        ASSERT_EQ(TheHand().State(), HandState::Grabbed);
        // Taken after the punch that grabbed the enemy, so whatever is counted above it comes from
        // the second touch.
        int punches = TheHand().PunchId();

        Press({270, 200});
        Frame();
        Lift();
        Frame();
        ASSERT_TRUE(TheHand().Throwing());
        Press({60, 120});  // the ground, during the wind-up
        Frame();
        // In the press case the finger stays down here and is lifted only after the throw has been
        // checked.
        if (c.lifted) Lift();
        Frame();
        EXPECT_TRUE(TheHand().Throwing()) << "still the first wind-up";

        float fastest = 0;
        double start = engine::Time::Seconds();
        // Follows the top speed through the whole wind-up and swing, because a single reading at
        // the end could miss the peak. The 2 second limit ends the loop if the throw never
        // finishes.
        while (TheHand().Throwing() && engine::Time::Seconds() - start < 2) {
            Frame();
            fastest = std::max(fastest, enemy.FlightSpeed());
        }
        // The body is still speeding up or flying when Throwing turns false. These frames catch a
        // late peak and also give the waiting aim or punch time to start.
        for (int i = 0; i < 20; ++i) {
            Frame();
            fastest = std::max(fastest, enemy.FlightSpeed());
        }
        EXPECT_TRUE(enemy.killed);
        EXPECT_GT(fastest, 30.0f) << "thrown";
        EXPECT_LT(fastest, 90.0f) << "thrown once: one throw gives about 63 m/s, two gave 125";
        // The punch count tells the cases apart: a lift during the wind-up is remembered and gives
        // exactly one punch, while a held finger gives none until it is lifted.
        if (c.lifted) {
            EXPECT_EQ(TheHand().PunchId(), punches + 1) << "the lift during the wind-up punched after it";
        } else {
            EXPECT_EQ(TheHand().State(), HandState::Grab) << "the finger held since the wind-up aims";
            EXPECT_EQ(TheHand().PunchId(), punches);
            Lift();
            Frame();
            EXPECT_EQ(TheHand().PunchId(), punches + 1);
        }
        Simulate(0.6f);
        EXPECT_EQ(TheHand().State(), HandState::EmptyHanded);
        // Each case loads its own level, so this one is switched off and destroyed, and a frame
        // run, before the loop goes on.
        level->Object().SetActive(false);
        scene->Destroy(&level->Object());
        Frame();
    }
}

TEST_F(HandFixture, OnePunchGrabsTheFirstEnemyOnceAndOnlyBumpsTheSecond) {
    ASSERT_NE(LoadLevel("Levels/Level02"), nullptr);
    Frame();
    Enemy& first = EnemyAt(0);
    Enemy& second = EnemyAt(1);
    // The hand is driven directly and the touches are delivered by the test. No frame runs in
    // between, so their order is fixed and does not depend on the physics.
    TheHand().JustPointerDown();
    TheHand().JustPointerUp(first.GetTransform().Position() + glm::vec3(0, 1, 0));
    // PlayedCount is a running total, so the test compares against its value just before the
    // touches.
    int haptics = engine::Haptics::PlayedCount();
    Touch(*first.ragdollRigidbodies[2]);
    Touch(*second.ragdollRigidbodies[2]);
    Touch(*first.ragdollRigidbodies[3]);  // same enemy again in the same punch
    EXPECT_TRUE(first.isGrabbed());
    EXPECT_FALSE(second.isGrabbed());
    EXPECT_EQ(first.punchId, TheHand().PunchId());
    // A bump must not write the punch number into the second enemy, which still has its initial 0.
    EXPECT_EQ(second.punchId, 0);
    EXPECT_EQ(TheHand().State(), HandState::Grabbed);
    EXPECT_EQ(TheHand().GrabbedThrowable(), static_cast<IThrowableObject*>(&first));
    // Three touches add three haptics in total, although only the first of them grabs.
    EXPECT_EQ(engine::Haptics::PlayedCount() - haptics, 3);
}

TEST_F(HandFixture, PropWithoutGrabPointIsMarkedGrabbedButNotHeld) {
    ASSERT_NE(LoadLevel("Levels/Level01"), nullptr);
    auto* o = engine::Templates::Instantiate("Templates/Crate");
    ASSERT_NE(o, nullptr);
    auto* crate = o->GetComponent<ThrowableObject>();
    // With all its grab point roots switched off, the crate can be touched but offers the hand
    // nothing to hold it by.
    for (auto& root : crate->grabPointRootList) root->SetActive(false);
    auto* probe = o->AddComponent<GrabProbe>();
    auto* trigger = o->AddComponent<GrabTrigger>();
    // Wires the event to the probe by hand, with no arguments. FindMethod relies on the
    // registration made in the fixture's constructor.
    trigger->onGrab.bindings.push_back({probe, engine::TypeOf<GrabProbe>()->FindMethod("Hit"), {}});
    Frame();
    TheHand().JustPointerDown();
    TheHand().JustPointerUp(o->GetTransform().Position());
    Touch(*crate->Rigidbody());
    // The prop's own state and the hand's state part ways here: the crate is marked and its event
    // fires once, yet the hand carries nothing and goes home empty.
    EXPECT_EQ(crate->throwableState(), IThrowableObject::ThrowableState::Grabbed);
    EXPECT_EQ(probe->hits, 1);
    EXPECT_FALSE(TheHand().IsGrabbing());
    Simulate(0.6f);
    EXPECT_EQ(TheHand().State(), HandState::EmptyHanded);
}

// A second hand that answers the same finger (the mirror's) once grabbed a ragdoll the player's hand
// carried, and the two carriers tore it apart and out of the world.
TEST_F(HandFixture, AHandLeavesAloneWhatAnotherHandHolds) {
    // The rule is checked for both kinds of throwable, since an enemy is touched through a ragdoll
    // part and a crate through its single body.
    struct Case {
        const char* name;
        bool prop;
    };
    for (const Case& c : {Case{"enemy", false}, Case{"crate", true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(LoadLevel("Levels/Level01"), nullptr);
        auto* mirror = scene->CreateObject("Mirror");
        // The second hand rests 1.5 to the side of the player's, under its own parent, and is
        // initialised against the same level.
        mirror->GetTransform().SetPosition(RestPoint() + glm::vec3(1.5f, 0, 0));
        engine::SceneObject* o = engine::Templates::Instantiate("Hands/HandPunch", &mirror->GetTransform());
        ASSERT_NE(o, nullptr);
        Hand& other = *o->GetComponent<Hand>();
        other.Init(*level, mirror->GetTransform(), 150);
        ThrowableObject* crate = nullptr;
        if (c.prop) {
            auto* co = engine::Templates::Instantiate("Templates/Crate");
            ASSERT_NE(co, nullptr);
            // Two units to the side of the enemy's chest, so that the crate and the enemy do not
            // overlap.
            co->GetTransform().SetPosition(Chest(EnemyAt(0)) + glm::vec3(2, 0, 0));
            crate = co->GetComponent<ThrowableObject>();
        }
        Frame();
        // From here on both cases share the code: held is the object whose owner is checked, and
        // body is the part of it that gets touched.
        IThrowableObject& held = crate ? static_cast<IThrowableObject&>(*crate) : EnemyAt(0);
        engine::RigidBody& body = crate ? *crate->Rigidbody() : *EnemyAt(0).ragdollRigidbodies[2];

        // The player's hand takes the object first; everything after this must leave that hold as
        // it is.
        TheHand().JustPointerDown();
        TheHand().JustPointerUp(body.GetTransform().Position());
        Touch(body);
        ASSERT_EQ(TheHand().GrabbedThrowable(), &held);
        // The other hand has punched more often than the enemy was last grabbed, so the enemy does
        // not count as handled in its punch.
        for (int punch = 0; punch < 2; ++punch) {
            other.JustPointerDown();
            other.JustPointerUp(body.GetTransform().Position());
            // The first punch gets time to finish. The second is left under way, so the touch
            // below reaches the other hand in the middle of a punch, when it could grab.
            if (punch == 0) Simulate(0.6f);
        }
        ASSERT_GT(other.PunchId(), EnemyAt(0).punchId);
        // Both sides are checked after this touch: the other hand has nothing, and the first hand
        // and the object still agree on the hold.
        Touch(other, body);
        EXPECT_FALSE(other.IsGrabbing());
        EXPECT_EQ(other.GrabbedThrowable(), nullptr);
        EXPECT_NE(other.State(), HandState::Grabbed);
        EXPECT_EQ(TheHand().GrabbedThrowable(), &held);
        EXPECT_EQ(held.throwableState(), IThrowableObject::ThrowableState::Grabbed);
        level->Object().SetActive(false);
        scene->Destroy(&level->Object());
        // The mirror was created in the scene and not under the level, so destroying the level is
        // not enough to remove it.
        scene->Destroy(mirror);
        Frame();
    }
}

TEST_F(HandFixture, HitEffectsPlayInPathOrder) {
    ASSERT_NE(LoadLevel("Levels/Level01"), nullptr);
    auto* fxObject = scene->CreateObject("Effects");
    auto* effects = fxObject->AddComponent<EffectManager>();
    auto fx = engine::Resources::Load<engine::Template>("Effects/HitEffect_A");
    ASSERT_TRUE(fx);
    // The test's own manager, with this one template, replaces the one in main, so the effects can
    // be found in its pool by name.
    effects->templates = {fx};
    effects->Init();
    main->effect = effects;
    Frame();

    glm::vec3 start = RestPoint();
    glm::vec3 target = start + glm::vec3(0, 0, 8);
    glm::vec3 dir(0, 0, 1);
    std::vector<glm::vec3> points;
    // The boxes are centred 6.15, 2.15 and 4.15 along the path. Playing them in creation order
    // would give a far, near, middle list and fail the sort check.
    for (float d : {6.0f, 2.0f, 4.0f}) {  // made out of order on purpose
        auto* marker = scene->CreateObject("Marker");
        marker->GetTransform().SetPosition(start + dir * (0.15f + d));
        auto* box = marker->AddComponent<engine::BoxCollider>();
        box->SetSize({1, 1, 0.1f});
        box->SetTrigger(true);
        marker->AddComponent<ObjectHitEffect>()->particleTemplate = fx;
    }
    TheHand().JustPointerDown();
    TheHand().JustPointerUp(target);
    std::vector<float> seen;  // distance along the path, in the order the effects appeared
    // The pool is looked at after every frame, because the order of appearance cannot be told from
    // its final content. Effects first seen in the same frame are added in pool order.
    for (int f = 0; f < 20; ++f) {
        Frame();
        auto* pool = effects->GetPool("HitEffect_A");
        ASSERT_NE(pool, nullptr);
        for (auto& inst : *pool) {
            if (!inst || !inst->ActiveSelf()) continue;
            float along = glm::dot(inst->GetTransform().Position() - start, dir);
            // An effect stays active for several frames and must be noted once. The markers lie 2
            // apart, so a tolerance of 0.2 cannot merge two of them.
            if (std::none_of(seen.begin(), seen.end(), [&](float s) { return std::abs(s - along) < 0.2f; }))
                seen.push_back(along);
        }
    }
    // Checked before the order, since a list with a missing effect could still be sorted.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

}  // namespace
}  // namespace game::test
