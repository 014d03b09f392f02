// The hand's trigger relay: only the hand's own entries are passed on.

#include <gtest/gtest.h>

#include "engine/physics/LayerMask.h"
#include "engine/physics/SphereCollider.h"
#include "game/enemies/CollisionEventHandlersBroadcast.h"
#include "game/enemies/HandEventHandlersBroadcast.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace game::test {
namespace {

TEST_F(EnemyFixture, TheHandRelayPassesOnlyTriggerEntriesOfTheHand) {
    auto* volume = scene->CreateObject("Window");
    // The object stays inactive while it is assembled, so the hand relay already has its source
    // when the components become active.
    volume->SetActive(false);
    auto* trigger = volume->AddComponent<engine::SphereCollider>();
    trigger->SetRadius(0.5f);
    trigger->SetTrigger(true);
    auto* relay = volume->AddComponent<CollisionEventHandlersBroadcast>();
    auto* hand = volume->AddComponent<HandEventHandlersBroadcast>();
    hand->_collisionEventHandlersBroadcast = relay;
    volume->SetActive(true);
    std::vector<std::string> entered;
    hand->OnTriggerEnterHandler.Add([&](engine::Collider& other, engine::Collider* own) {
        entered.push_back(other.Object().Name());
        EXPECT_EQ(own, trigger);
    });

    auto visitor = [&](const char* name, const char* layer, float x) {
        auto* o = scene->CreateObject(name);
        o->SetLayer(engine::LayerMask::NameToLayer(layer));
        // The layer is what sets the two visitors apart for the relay. Both start at height 3,
        // outside the trigger, so the later moves are what cause the entries.
        o->GetTransform().SetPosition({x, 3, 0});
        auto* body = o->AddComponent<engine::RigidBody>();
        // Kinematic bodies stay where the test puts them; dynamic ones would fall under gravity
        // between steps.
        body->SetKinematic(true);
        o->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
        return o;
    };
    auto* fist = visitor("Fist", "Player", 0);
    auto* enemy = visitor("EnemyBody", "EnemyCollider", 10);
    PhysicsSteps();
    fist->GetTransform().SetPosition({0, 0, 0});
    PhysicsSteps(2);
    // At 0.1 from the centre this body overlaps the trigger too, since the radii add up to 0.7.
    // Its absence from the list is therefore filtering, not a miss.
    enemy->GetTransform().SetPosition({0.1f, 0, 0});
    PhysicsSteps(2);
    EXPECT_EQ(entered, std::vector<std::string>{"Fist"});

    scene->DestroyImmediate(volume);  // unsubscribes: the relay goes with it, nothing dangles
    // Both visitors still stand where the volume was, so this step runs with its handlers already
    // destroyed.
    PhysicsSteps();
}

}  // namespace
}  // namespace game::test
