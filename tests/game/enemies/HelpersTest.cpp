// Small enemy-side helpers: the contact relay, the dead listener's glide, the sticking components.

#include <gtest/gtest.h>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/enemies/CollisionEventHandlersBroadcast.h"
#include "game/enemies/DeadListener.h"
#include "game/enemies/KushizashiSticky.h"
#include "game/enemies/StickAndRelease.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace game::test {
namespace {

// The result only views point, so the caller must keep that object alive as long as the collision
// is used; a temporary would leave the span dangling. The relative velocity is not filled in.
engine::Collision ContactWith(engine::RigidBody& body, const engine::ContactPoint& point) {
    engine::Collision c;
    c.rigidbody = &body;
    c.gameObject = &body.Object();
    c.contacts = std::span<const engine::ContactPoint>(&point, 1);
    return c;
}

TEST_F(EnemyFixture, RelayPassesContactsOnlyToSubscribersWithItsOwnCollider) {
    auto* o = scene->CreateObject("Wall");
    auto* box = o->AddComponent<engine::BoxCollider>();
    auto* relay = o->AddComponent<CollisionEventHandlersBroadcast>();
    EXPECT_EQ(relay->TargetCollider(), box);
    engine::Collision c;
    relay->OnCollisionEnter(c);  // nobody listens: nothing happens
    int heard = 0;
    engine::Collider* receiver = nullptr;
    // The id is kept because Remove needs it. Of the three contacts in this test only the middle
    // one falls within the subscription, hence a count of 1.
    int id = relay->OnCollisionEnterHandler.Add([&](const engine::Collision&, engine::Collider* own) {
        ++heard;
        receiver = own;
    });
    relay->OnCollisionEnter(c);
    relay->OnCollisionEnterHandler.Remove(id);
    relay->OnCollisionEnter(c);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(receiver, box);
}

TEST_F(EnemyFixture, DeadListenerGlidesOnceItsTargetIsDeadWithDelaysChaining) {
    Enemy* enemy = MakeEnemy("Enemy", {0, 0, 0});
    Start();
    enemy->SetDead();  // already dead when the level starts
    auto* door = scene->CreateObject("Door");
    auto* listener = door->AddComponent<DeadListener>();
    listener->_target = enemy;
    // The first move takes 0.2 s without delay; the second waits 0.3 s and then takes 0.2 s. Run
    // one after the other they end at 0.7 s, and the 41 steps in this test cover 0.82 s.
    listener->_moveSettings = {{{0, 2, 0}, 0.2f, engine::Ease::Linear, true, 0},
                               {{5, 0, 0}, 0.2f, engine::Ease::Linear, false, 0.3f}};
    PhysicsSteps();
    // The listener switches itself off once it has seen the death, yet the glide must carry on
    // afterwards, as the positions below show.
    EXPECT_FALSE(listener->Enabled());
    for (int i = 0; i < 10; ++i) PhysicsSteps();  // 0.2 s: the first move is done, the second not started
    EXPECT_NEAR(door->GetTransform().Position().y, 2, 1e-3f);
    EXPECT_NEAR(door->GetTransform().Position().x, 0, 1e-3f);
    PhysicsSteps(30);
    EXPECT_NEAR(door->GetTransform().Position().x, 5, 1e-3f);
}

TEST_F(EnemyFixture, StickAndReleaseWaitsOutItsCoolDown) {
    Start();
    auto* stick = scene->CreateObject("Stick");
    auto* body = stick->AddComponent<engine::RigidBody>();
    auto* sticky = stick->AddComponent<StickAndRelease>();
    // The body has to be assigned before the first StickTo, as it is the side that gets fastened.
    sticky->rigidbodyToStick = body;
    auto* wall = scene->CreateObject("Wall");
    auto* wallBody = wall->AddComponent<engine::RigidBody>();
    engine::ContactPoint p;
    sticky->StickTo(ContactWith(*wallBody, p));
    auto* joint = stick->GetComponent<engine::Joint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->ConnectedBody(), wallBody);
    sticky->Release();
    // Destruction is deferred, so the released joint is flushed out before the lookup expects
    // none.
    scene->FlushDestroys();
    EXPECT_EQ(stick->GetComponent<engine::Joint>(), nullptr);
    PhysicsSteps(2);  // 0.04 s of the 0.1 s cool-down
    sticky->StickTo(ContactWith(*wallBody, p));
    EXPECT_EQ(stick->GetComponent<engine::Joint>(), nullptr);
    // Together with the two steps before, this makes 7 steps or 0.14 s since the release, past the
    // 0.1 s cool-down. The attempt at 0.04 s had to be refused.
    PhysicsSteps(5);
    sticky->StickTo(ContactWith(*wallBody, p));
    EXPECT_NE(stick->GetComponent<engine::Joint>(), nullptr);
}

TEST_F(EnemyFixture, SkeweringTheSameEnemyTwiceFastensItOnce) {
    Enemy* enemy = MakeEnemy("Enemy", {0, 0, 0});
    Start();
    auto* spear = scene->CreateObject("Spear");
    auto* body = spear->AddComponent<engine::RigidBody>();
    auto* joint = spear->AddComponent<engine::ConfigurableJoint>();
    auto* skewer = spear->AddComponent<KushizashiSticky>();
    skewer->rigidbodyToStick = body;
    engine::ContactPoint p;
    p.point = {0, 1, 0};
    // The contact is with a ragdoll part, but the joint is expected to connect to the enemy's main
    // rigidBody. The part that was hit is pinned separately: its gravity is off and all its
    // movement is frozen.
    engine::RigidBody& part = *enemy->ragdollRigidbodies[0];
    skewer->KushizashiTo(ContactWith(part, p));
    // The same contact again must find the enemy already listed; the size of 1 below checks that
    // it is not added twice.
    skewer->KushizashiTo(ContactWith(part, p));
    EXPECT_EQ(skewer->stuckEnemies.size(), 1u);
    EXPECT_EQ(joint->ConnectedBody(), enemy->rigidBody.Get());
    EXPECT_EQ(joint->XMotion(), engine::ConfigurableJointMotion::Locked);
    EXPECT_FALSE(part.UseGravity());
    EXPECT_EQ(part.Constraints(), engine::RigidbodyConstraints::FreezeAll);
}

}  // namespace
}  // namespace game::test
