// CommonGimmick's sources and filters, the spawners, the trap floor and the removal trigger.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/Template.h"
#include "game/gimmicks/triggers/CommonGimmick.h"
#include "game/gimmicks/triggers/Spawners.h"
#include "game/gimmicks/triggers/TriggerActions.h"
#include "game/player/ObjectDefinition.h"
#include "game/player/ThrowableObject.h"
#include "tests/game/gimmicks/GimmickFixture.h"

namespace game::test {
namespace {

// Checks when CommonGimmick raises its events, how the spawners choose, place and replace
// instances, and how the death and removal triggers treat enemies. The source tests set up one
// stimulus per case and count the calls a Recorder receives from the event lists. Contacts and
// trigger overlaps are handed straight to the component's callbacks, so no real overlap is needed,
// while grabs, throws and spawns need physics steps to take effect. Calls are counted on one
// recorder per test, so each expected number is the running total.
constexpr int kPropLayer = 4;

// One stimulus with its flag and filter, and whether an event should follow.
struct SourceCase {
    const char* name;
    int source;       // the TriggerPoint flag under test
    bool enabled;     // the flag is set
    bool maskAllows;  // the filter accepts the other object
    bool fires;
};

// Builds a gimmick, a recorder on its event lists and one other object that acts as collider,
// contact and throwable in turn.
class CommonGimmickSource : public GimmickFixture, public ::testing::WithParamInterface<SourceCase> {
  protected:
    void SetUp() override {
        auto* o = scene->CreateObject("Gimmick");
        gimmick = o->AddComponent<CommonGimmick>();
        const SourceCase& c = GetParam();
        // Either the flag under test alone or none at all, so another source cannot account for a
        // call.
        gimmick->triggerPoint = c.enabled ? c.source : 0;
        // The other object is on layer 4, so the mask is 16 when it should be accepted and 512,
        // layer 9 only, when it should not.
        int layerMask = c.maskAllows ? (1 << kPropLayer) : (1 << 9);
        gimmick->onTriggerLayerMask = gimmick->onCollisionLayerMask = gimmick->onCollisionOverSpeedLayerMask =
            layerMask;
        // Listens to all six lists, not only the one under test, so an event raised on the wrong
        // list also changes the count.
        for (auto* list : {&gimmick->onHandContact, &gimmick->onTriggerEnter, &gimmick->onCollisionEnter,
                           &gimmick->onCollisionEnterOverSpeed, &gimmick->onGrab, &gimmick->onThrow})
            recorder->Listen(*list);
        other = scene->CreateObject("Other");
        other->SetLayer(kPropLayer);
        otherCollider = other->AddComponent<engine::BoxCollider>();
        prop = other->AddComponent<ThrowableObject>();
        // Grabs and throws watch one named throwable of a given type. Both are set in all cases,
        // which leaves the flag as the only difference.
        gimmick->onGrabThrowType = gimmick->onThrowThrowType = IThrowableObject::ThrowableType::Object;
        gimmick->onGrabThrowable = gimmick->onThrowThrowable = prop;
    }

    /// Delivers the source's stimulus twice, as the same object would cause it.
    void Stimulate() {
        engine::ContactPoint point;
        engine::Collision hit;
        hit.gameObject = other;
        hit.collider = otherCollider;
        // A speed of 25, high enough for the over-speed source to fire without its minimum being
        // set here.
        hit.relativeVelocity = {0, 0, 25};
        // The span only points at the local contact, so the collision is valid no longer than this
        // function runs.
        hit.contacts = std::span<const engine::ContactPoint>(&point, 1);
        // Contacts go directly into the callbacks. A grab or a throw changes the state of the
        // prop, and the gimmick responds to that in the steps that follow.
        switch (GetParam().source) {
            case CommonGimmick::HandContact:
                gimmick->OnHandContact(hit);
                break;
            case CommonGimmick::TriggerEnter:
                gimmick->OnTriggerEnter(*otherCollider);
                gimmick->OnTriggerEnter(*otherCollider);  // a second collider of it, say: not a new object
                break;
            case CommonGimmick::CollisionEnter:
            case CommonGimmick::CollisionEnterOverSpeed:
                gimmick->OnCollisionEnter(hit);
                break;
            case CommonGimmick::OnGrab:
                prop->SetGrabbed();
                PhysicsSteps(2);
                break;
            case CommonGimmick::OnThrow:
                prop->Throw({0, 0, 0}, {0, 0, 1}, 1);
                PhysicsSteps(2);
                break;
        }
    }

    CommonGimmick* gimmick = nullptr;
    engine::SceneObject* other = nullptr;
    engine::BoxCollider* otherCollider = nullptr;
    ThrowableObject* prop = nullptr;
};

TEST_P(CommonGimmickSource, FiresOncePerObjectOnlyWhenEnabledAndAccepted) {
    Start();
    // Runs a step before the stimulus, so a grab or a throw comes as a change from an earlier
    // state.
    PhysicsSteps();
    Stimulate();
    // One call, even for the trigger source, which gets the same collider twice.
    EXPECT_EQ(recorder->calls, GetParam().fires ? 1 : 0);
}

// Grabs and throws have no layer filter: the watched object is named.
INSTANTIATE_TEST_SUITE_P(
    Sources, CommonGimmickSource,
    ::testing::Values(SourceCase{"HandContact", CommonGimmick::HandContact, true, true, true},
                      SourceCase{"HandContactOff", CommonGimmick::HandContact, false, true, false},
                      SourceCase{"TriggerEnter", CommonGimmick::TriggerEnter, true, true, true},
                      SourceCase{"TriggerEnterOff", CommonGimmick::TriggerEnter, false, true, false},
                      SourceCase{"TriggerEnterMasked", CommonGimmick::TriggerEnter, true, false, false},
                      SourceCase{"CollisionEnter", CommonGimmick::CollisionEnter, true, true, true},
                      SourceCase{"CollisionEnterOff", CommonGimmick::CollisionEnter, false, true, false},
                      SourceCase{"CollisionEnterMasked", CommonGimmick::CollisionEnter, true, false, false},
                      SourceCase{"OverSpeed", CommonGimmick::CollisionEnterOverSpeed, true, true, true},
                      SourceCase{"OverSpeedOff", CommonGimmick::CollisionEnterOverSpeed, false, true, false},
                      SourceCase{"OverSpeedMasked", CommonGimmick::CollisionEnterOverSpeed, true, false,
                                 false},
                      SourceCase{"OnGrab", CommonGimmick::OnGrab, true, true, true},
                      SourceCase{"OnGrabOff", CommonGimmick::OnGrab, false, true, false},
                      SourceCase{"OnThrow", CommonGimmick::OnThrow, true, true, true},
                      SourceCase{"OnThrowOff", CommonGimmick::OnThrow, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Entry is counted per object and not per collider: the event comes when the first part enters,
// and again only after the last part has left.
TEST_F(GimmickFixture, AnObjectOfThreeCollidersEntersOnceUntilAllHaveLeft) {
    auto* gimmick = scene->CreateObject("Gimmick")->AddComponent<CommonGimmick>();
    gimmick->triggerPoint = CommonGimmick::TriggerEnter;
    gimmick->onTriggerTypeMask = static_cast<int>(ObjectType::Prop);
    recorder->Listen(gimmick->onTriggerEnter);
    auto* propRoot = scene->CreateObject("Prop");
    // The type is defined on the root only, while the colliders are on its children, so the
    // gimmick has to look upwards from a collider to find its object.
    propRoot->AddComponent<ObjectDefinition>()->type = ObjectType::Prop;
    std::vector<engine::BoxCollider*> parts;
    for (int i = 0; i < 3; ++i)
        parts.push_back(scene->CreateObject("Part" + std::to_string(i), &propRoot->GetTransform())
                            ->AddComponent<engine::BoxCollider>());
    auto* ground = scene->CreateObject("Ground");
    ground->AddComponent<ObjectDefinition>()->type = ObjectType::Ground;
    auto* groundCollider = ground->AddComponent<engine::BoxCollider>();

    for (auto* p : parts) gimmick->OnTriggerEnter(*p);
    gimmick->OnTriggerEnter(*groundCollider);  // its type is not in the mask
    EXPECT_EQ(recorder->calls, 1);
    // The event carries the collider that came in first. The other two parts raise nothing.
    EXPECT_EQ(recorder->lastCollider, parts[0]);
    // Two exits take the parts inside from 3 to 1 and the new entry makes it 2. The number did not
    // reach zero, so there is no second event.
    gimmick->OnTriggerExit(*parts[0]);
    gimmick->OnTriggerExit(*parts[1]);
    gimmick->OnTriggerEnter(*parts[1]);
    EXPECT_EQ(recorder->calls, 1) << "one part was still inside";
    for (auto* p : parts) gimmick->OnTriggerExit(*p);
    gimmick->OnTriggerExit(*parts[2]);  // an extra exit never drops the count below zero
    // Everything has left by now, so a single part entering counts as a new arrival and brings the
    // total to 2.
    gimmick->OnTriggerEnter(*parts[2]);
    EXPECT_EQ(recorder->calls, 2);
}

TEST_F(GimmickFixture, AFastContactMustExceedTheMinimumSpeed) {
    auto* gimmick = scene->CreateObject("Gimmick")->AddComponent<CommonGimmick>();
    gimmick->triggerPoint = CommonGimmick::CollisionEnterOverSpeed;
    // All bits set, so each layer passes and only the speed decides.
    gimmick->onCollisionOverSpeedLayerMask = -1;
    gimmick->collisionEnterMinimumSpeed = 20;
    recorder->Listen(gimmick->onCollisionEnterOverSpeed);
    auto* other = scene->CreateObject("Other");
    engine::Collision hit;
    hit.gameObject = other;
    // The comparison is strict: 19.9 and exactly 20 are refused and only 20.1 fires.
    for (float speed : {19.9f, 20.0f, 20.1f}) {
        hit.relativeVelocity = {speed, 0, 0};
        gimmick->OnCollisionEnter(hit);
    }
    EXPECT_EQ(recorder->calls, 1);
}

// The event belongs to the change into the grabbed state, not to the state itself.
TEST_F(GimmickFixture, OnGrabFiresAgainOnlyAfterTheStatePassedThroughAnother) {
    auto* gimmick = scene->CreateObject("Gimmick")->AddComponent<CommonGimmick>();
    gimmick->triggerPoint = CommonGimmick::OnGrab;
    gimmick->onGrabThrowType = IThrowableObject::ThrowableType::Object;
    auto* prop = scene->CreateObject("Prop")->AddComponent<ThrowableObject>();
    gimmick->onGrabThrowable = prop;
    recorder->Listen(gimmick->onGrab);
    PhysicsSteps();
    prop->SetGrabbed();
    PhysicsSteps();
    // Grabbed again while still grabbed: the state seen on the next step is the same, so the count
    // stays at 1.
    prop->SetGrabbed();
    PhysicsSteps();
    EXPECT_EQ(recorder->calls, 1);
    // The reset needs a step of its own before the next grab. Without it the gimmick would see
    // grabbed on two steps in a row and no change between them.
    prop->ResetObject();
    PhysicsSteps();
    prop->SetGrabbed();
    PhysicsSteps();
    EXPECT_EQ(recorder->calls, 2);
}

// --- spawners -----------------------------------------------------------------------------------

std::shared_ptr<const engine::Template> MarkerTemplate(const std::string& name) {
    // A template holding nothing but a name, enough to count the instances and recognise them.
    auto t = std::make_shared<engine::Template>();
    t->path = "Tests/" + name;
    *t->root = {{"name", name}};
    return t;
}

TEST(RandomAreaSpawnRule, TemplateIndexReachesTheLastOnlyAtOne) {
    struct Case {
        float r;
        int count, index;
    } cases[] = {{0, 3, 0}, {0.49f, 3, 0}, {0.5f, 3, 1}, {0.999f, 3, 1}, {1, 3, 2}, {0.7f, 1, 0}, {1, 1, 0}};
    // The index is r times (count - 1), rounded down. For three templates 0.49 gives 0.98 and
    // index 0, 0.5 gives 1, and 0.999 gives 1.998 and still 1, so the last index needs r equal to
    // 1. With one template the result is 0.
    for (const Case& c : cases)
        EXPECT_EQ(RandomAreaSpawnGimmick::TemplateIndex(c.r, c.count), c.index) << c.r << " of " << c.count;
}

// Positions are random, so the test checks only bounds: how many instances there are and how far
// each lies from the spawner.
TEST_F(GimmickFixture, RandomSpawnsLandInsideTheSphereUnderTheSpawnerEveryInterval) {
    Start();
    auto* o = scene->CreateObject("Spawner");
    // Placed away from the origin, so instances placed around the world origin by mistake would
    // fall outside the sphere.
    o->GetTransform().SetPosition({3, 4, 5});
    auto* spawner = o->AddComponent<RandomAreaSpawnGimmick>();
    spawner->spawnTemplateList = {MarkerTemplate("Drop")};
    spawner->spawnRadius = 1.5f;
    spawner->spawnInterval = 0.1f;
    PhysicsSteps(1);
    EXPECT_EQ(o->Children().size(), 1u) << "the first spawn comes on the first frame";
    // Two seconds at 0.1 s give about 20 spawns on top of the first. The range of 19 to 22 leaves
    // room for intervals that do not fall exactly on a step.
    PhysicsSteps(static_cast<int>(2.0f / kStep));
    ASSERT_GE(o->Children().size(), 19u);
    EXPECT_LE(o->Children().size(), 22u);
    for (auto& child : o->Children()) {
        // The small margin covers rounding for a point on the surface of the sphere.
        EXPECT_LE(glm::distance(child->GetTransform().Position(), glm::vec3(3, 4, 5)), 1.5f + 1e-4f);
        // An instance takes its template's name with "(Clone)" added.
        EXPECT_EQ(child->Name(), "Drop(Clone)");
    }
}

TEST_F(GimmickFixture, SingleSpawnReplacesAnInstanceThatWentTooFar) {
    Start();
    auto* o = scene->CreateObject("Spawner");
    auto* spawner = o->AddComponent<SingleSpawnGimmick>();
    spawner->spawnTemplate = MarkerTemplate("One");
    spawner->deactivateRange = 2;
    // Three steps pass and there is still one child, so a living instance within range holds back
    // the next spawn.
    PhysicsSteps(3);
    ASSERT_EQ(o->Children().size(), 1u);
    engine::SceneObject* first = spawner->spawned.Get();
    // The spawner is at the origin, so x is the distance: 1.9 is within the range of 2 and 2.1 is
    // beyond it.
    first->GetTransform().SetPosition({1.9f, 0, 0});
    PhysicsSteps(2);
    EXPECT_EQ(o->Children().size(), 1u);
    first->GetTransform().SetPosition({2.1f, 0, 0});
    PhysicsSteps(1);
    // The old instance is let go but not destroyed. It stays a child of the spawner, which makes
    // two, while spawned now refers to the new one.
    EXPECT_EQ(o->Children().size(), 2u);
    EXPECT_NE(spawner->spawned.Get(), first);
    EXPECT_NEAR(first->GetTransform().Position().x, 2.1f, 1e-5) << "the old one stays where it is";
}

// --- traps --------------------------------------------------------------------------------------

TEST_F(GimmickFixture, ARemoveTriggerHidesEnemiesUncountedAndADeathMarkerKillsNobody) {
    // One enemy for each trigger, 5 m apart, and both have to end the test alive.
    Enemy* marked = MakeEnemy("Marked", {0, 0, 0});
    Enemy* removed = MakeEnemy("Removed", {5, 0, 0});
    Start();
    auto* floor = scene->CreateObject("Spikes")->AddComponent<DeathTrigger>();
    auto* portal = scene->CreateObject("Portal")->AddComponent<EnemyRemoveTrigger>();
    // Passes the enemy's own collider to each trigger, as an overlap would.
    floor->OnTriggerEnter(*marked->collider);
    portal->OnTriggerEnter(*removed->collider);
    // Gives a delayed kill or removal time to show before the checks.
    PhysicsSteps(60);
    EXPECT_FALSE(marked->killed) << "the marker leaves the killing to the trap's kill volume";
    EXPECT_FALSE(removed->killed);
    // The removed enemy is only deactivated. It is neither marked as killed nor added to the kill
    // count.
    EXPECT_FALSE(removed->Object().ActiveSelf());
    EXPECT_EQ(kills, 0);
}

}  // namespace
}  // namespace game::test
