/*
 * Checks rays, sphere casts, overlaps, closest points and bounds against small scenes whose
 * answers can be worked out by hand. A test builds its shapes with the fixture's helpers, sends a
 * query, then compares what was hit and where. For a box 1 m deep, the expected distance is that
 * of its centre less 0.5. Just one of these tests calls Step, so in the others queries must find
 * new colliders and changed transforms without the test stepping the world first.
 */
#include <gtest/gtest.h>

#include <array>

#include "PhysicsFixture.h"
#include "engine/physics/LayerMask.h"

namespace engine::test {
namespace {

struct QueriesTest : PhysicsFixture {
    /// Boxes 1 m wide straight ahead along +Z at z = 2, 4, 6, 8 on layers 0, 9, 10, 0.
    void Row() {
        const int layers[] = {0, 9, 10, 0};
        for (int i = 0; i < 4; ++i) {
            // Centres at 2 * (i + 1) put the near faces at z = 1.5, 3.5, 5.5 and 7.5, the
            // distances the casts along +Z expect.
            SceneObject* o = Object("Box" + std::to_string(i), glm::vec3(0, 0, 2.0f * (i + 1)));
            o->SetLayer(layers[i]);
            AddBox(o, glm::vec3(1));
        }
    }
    // Names the object that holds the collider, not the body it belongs to, which is what lets the
    // compound test tell children apart. An empty hit gives "none", so a failed comparison prints
    // a name instead of dereferencing null.
    std::string Name(const RaycastHit& h) { return h.collider ? h.collider->Object().Name() : "none"; }
};

TEST_F(QueriesTest, RaycastFindsTheFirstHitThatTheMaskAllows) {
    Row();
    struct Case {
        uint32_t mask;
        const char* first;
        float distance;
    };
    // Each mask leaves a different box as the nearest allowed one. Without layer 0, for example,
    // Box0 is passed through and Box1 on layer 9 answers at 4 - 0.5 = 3.5.
    const Case cases[] = {{LayerMask::kEverything, "Box0", 1.5f},
                          {~LayerMask::Of(0), "Box1", 3.5f},
                          {LayerMask::Of(10), "Box2", 5.5f},
                          {~(LayerMask::Of(9) | LayerMask::Of(10)), "Box0", 1.5f}};
    for (auto& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit, Physics::kInfinity, c.mask))
            << c.first;
        EXPECT_EQ(Name(hit), c.first);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The ray travels along +Z, so the face it meets looks back along -Z. With the origin at
        // zero and a unit direction, the hit point's z equals the distance.
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    }
    // The last argument is the ray's length: 1 m ends half a metre before the near face of Box0.
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), 1.0f)) << "short of the first box";
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, -1))) << "nothing behind";
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(0))) << "no direction, no hit";
}

TEST_F(QueriesTest, RaycastNonAllocSortsNearestFirstAndKeepsOnlyTheNearestThatFit) {
    Row();
    std::array<RaycastHit, 32> buffer;
    int n = Physics::RaycastNonAlloc(glm::vec3(0), glm::vec3(0, 0, 1), buffer, 100, LayerMask::kEverything);
    ASSERT_EQ(n, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Name(buffer[i]), "Box" + std::to_string(i));

    std::array<RaycastHit, 2> small;
    // Four boxes lie in range but the buffer holds two, so the count returned is of hits written,
    // not of boxes crossed. Casting back from z = 20 reverses the order: Box3 is met at 20 - 8.5 =
    // 11.5 and Box2 at 13.5. Keeping the first two created, or the first two along +Z, would fail
    // here.
    n = Physics::RaycastNonAlloc(glm::vec3(0, 0, 20), glm::vec3(0, 0, -1), small, 100,
                                 LayerMask::kEverything);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(Name(small[0]), "Box3");
    EXPECT_EQ(Name(small[1]), "Box2");

    // Leaving out layer 9 drops Box1, so the sorted list is Box0, Box2, Box3 and index 1 moves on
    // to Box2.
    auto all = Physics::RaycastAll(glm::vec3(0), glm::vec3(0, 0, 1), 100, ~LayerMask::Of(9));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(Name(all[1]), "Box2");
}

TEST_F(QueriesTest, SphereCastSkipsMaskedLayersAndCatchesNearMisses) {
    Row();
    // The aim cast: every layer but 10 and 12.
    uint32_t aim = ~(LayerMask::Of(10) | LayerMask::Of(12));
    RaycastHit hit;
    // The cast starts between Box1, which ends at z = 4.5, and Box2, which begins at 5.5, so the
    // sphere touches neither at the outset.
    ASSERT_TRUE(
        Physics::SphereCast(glm::vec3(0, 0, 5), 0.1f, glm::vec3(0, 0, 1), hit, Physics::kInfinity, aim));
    EXPECT_EQ(Name(hit), "Box3") << "Box2 on layer 10 is looked through";
    // The distance is how far the centre travels, not how far the surface point lies: the sphere
    // stops one radius short of the face at 7.5, after 2.4 m.
    EXPECT_NEAR(hit.distance, 7.5f - 0.1f - 5.0f, 1e-2f);

    // A ray 0.55 m off the box centre misses; a 0.1 m sphere along it grazes the box.
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0.55f, 0, 0), glm::vec3(0, 0, 1), 3.0f));
    // The box reaches x = 0.5 and the sphere spans 0.45 to 0.65, an overlap of 5 cm. The 3 m
    // length keeps Box1 at 3.5 out of it.
    EXPECT_TRUE(Physics::SphereCast(glm::vec3(0.55f, 0, 0), 0.1f, glm::vec3(0, 0, 1), hit, 3.0f));
    EXPECT_EQ(Name(hit), "Box0");
}

TEST_F(QueriesTest, TriggersAreHitByDefaultAndSkippedOnRequest) {
    SceneObject* zone = Object("Zone", glm::vec3(0, 0, 2));
    // The trigger stands in front of the solid wall, so the name of the first hit shows whether
    // triggers were counted.
    AddBox(zone, glm::vec3(1))->SetTrigger(true);
    SceneObject* wall = Object("Wall", glm::vec3(0, 0, 4));
    AddBox(wall, glm::vec3(1));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit));
    EXPECT_EQ(Name(hit), "Zone");
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit, 100, LayerMask::kEverything,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(Name(hit), "Wall");
    // This changes the default for calls that give no trigger argument; the same cast that found
    // Zone above must now go through to Wall.
    Physics::queriesHitTriggers = false;
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit));
    EXPECT_EQ(Name(hit), "Wall");
}

TEST_F(QueriesTest, LayerTwoIsLeftOutOfQueriesGivenNoMask) {
    SceneObject* o = Object("Hidden", glm::vec3(0, 0, 2));
    o->SetLayer(2);
    AddBox(o, glm::vec3(1));
    // Leaving the mask out is not the same as passing kEverything: the default skips layer 2, and
    // the second cast finds the box only because it names every layer.
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1)));
    EXPECT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), 10, LayerMask::kEverything));
}

TEST_F(QueriesTest, HitsOnCompoundBodiesNameTheChildCollider) {
    SceneObject* body = Object("Body", glm::vec3(0, 0, 5));
    AddBody(body)->SetUseGravity(false);
    // Positions are in world space even with a parent: the overlap at (1, 0, 5) below must find
    // Right, which a local offset would have put at z = 10.
    SceneObject* left = Object("Left", glm::vec3(-1, 0, 5), &body->GetTransform());
    AddBox(left, glm::vec3(0.5f));
    SceneObject* right = Object("Right", glm::vec3(1, 0, 5), &body->GetTransform());
    AddBox(right, glm::vec3(0.5f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(glm::vec3(1, 0, 0), glm::vec3(0, 0, 1), hit));
    EXPECT_EQ(Name(hit), "Right");
    // The collider is the child's while rigidbody() is the parent's, so a caller can tell both
    // which part was hit and which body to act on.
    EXPECT_EQ(hit.rigidbody(), body->GetComponent<RigidBody>());
    ASSERT_TRUE(Physics::Raycast(glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), hit));
    EXPECT_EQ(Name(hit), "Left");
    // The children span x = -1.25 to -0.75 and 0.75 to 1.25, so a ray at x = 0 passes between
    // them.
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0, 0, 0), glm::vec3(0, 0, 1), 10))
        << "the gap between the children";

    auto found = Physics::OverlapSphere(glm::vec3(1, 0, 5), 0.3f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->Object().Name(), "Right");
    // Overlaps list colliders, not bodies: one body with two children gives two entries.
    EXPECT_EQ(Physics::OverlapSphere(glm::vec3(0, 0, 5), 3.0f).size(), 2u);
    EXPECT_TRUE(Physics::OverlapSphere(glm::vec3(0, 0, 5), 3.0f, LayerMask::Of(4)).empty());
}

TEST_F(QueriesTest, StaticCollidersFollowTheirTransformsForQueries) {
    SceneObject* wall = Object("Wall", glm::vec3(0, 0, 3));
    AddBox(wall, glm::vec3(1));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit));
    // The wall has no RigidBody and no step runs here, so the query itself has to pick up the new
    // position: 6 - 0.5 = 5.5.
    wall->GetTransform().SetPosition(glm::vec3(0, 0, 6));
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    // Three times the depth gives a half extent of 1.5, which brings the near face to 6 - 1.5 =
    // 4.5.
    wall->GetTransform().SetLocalScale(glm::vec3(1, 1, 3));
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f) << "scale changes rebuild the shape";
}

// A query places only the bodies its mask can hit; the others wait for the step. Whatever the order
// of queries and moves, each one sees the bodies on its layers where their transforms are now, and a
// body created since the last step (its layers not known before it is built) is found at once.
TEST_F(QueriesTest, BodiesMovedBetweenStepsAreFoundWhereTheyAreNow) {
    SceneObject* near = Object("Near", glm::vec3(0, 0, 3));
    near->SetLayer(9);
    AddBox(near, glm::vec3(1));
    // Frozen, as Far is kinematic, so gravity moves neither and the exact positions checked after
    // each step hold.
    AddBody(near)->SetConstraints(RigidbodyConstraints::FreezeAll);
    SceneObject* far = Object("Far", glm::vec3(0, 0, 8));
    AddBox(far, glm::vec3(1));
    AddBody(far)->SetKinematic(true);
    Step();
    RaycastHit hit;
    near->GetTransform().SetPosition(glm::vec3(0, 0, 5));
    far->GetTransform().SetPosition(glm::vec3(0, 0, 10));
    ASSERT_TRUE(
        Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit, Physics::kInfinity, LayerMask::Of(0)));
    EXPECT_EQ(Name(hit), "Far");
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    ASSERT_TRUE(
        Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit, Physics::kInfinity, LayerMask::Of(9)));
    EXPECT_EQ(Name(hit), "Near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f) << "placed by the second query, left alone by the first";

    // Nearer than Near on the same layer, so the cast returns Fresh at 2 - 0.5 = 1.5 only if the
    // new body is already known; otherwise it would report Near at 4.5.
    SceneObject* fresh = Object("Fresh", glm::vec3(0, 0, 2));
    fresh->SetLayer(9);
    AddBox(fresh, glm::vec3(1));
    AddBody(fresh);
    ASSERT_TRUE(
        Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit, Physics::kInfinity, LayerMask::Of(9)));
    EXPECT_EQ(Name(hit), "Fresh");
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    Step();
    EXPECT_NEAR(near->GetTransform().Position().z, 5, 1e-4f) << "the step placed what the queries skipped";
    EXPECT_NEAR(far->GetTransform().Position().z, 10, 1e-4f);
}

TEST_F(QueriesTest, ClosestPointAndBoundsOfEachShape) {
    SceneObject* box = Object("Box", glm::vec3(0, 0, 0));
    AddBox(box, glm::vec3(2));
    SceneObject* ball = Object("Ball", glm::vec3(10, 0, 0));
    AddSphere(ball, 1);
    SceneObject* pill = Object("Pill", glm::vec3(20, 0, 0));
    auto* capsule = pill->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(3);
    struct Case {
        Collider* c;
        glm::vec3 from, expected;
    };
    // A point outside maps to the nearest surface point, for a corner direction such as (3, 3, 0)
    // the edge at (1, 1, 0). The capsule's height includes its round ends, so height 3 reaches y =
    // 1.5, not 2.
    const Case cases[] = {
        {box->GetComponent<Collider>(), {5, 0, 0}, {1, 0, 0}},
        {box->GetComponent<Collider>(), {3, 3, 0}, {1, 1, 0}},
        {box->GetComponent<Collider>(), {0.5f, 0, 0}, {0.5f, 0, 0}},  // inside: the point itself
        {ball->GetComponent<Collider>(), {10, 4, 0}, {10, 1, 0}},
        {capsule, {20, 5, 0}, {20, 1.5f, 0}},
        {capsule, {23, 0, 0}, {20.5f, 0, 0}},
    };
    for (auto& c : cases) {
        glm::vec3 p = c.c->ClosestPoint(c.from);
        EXPECT_NEAR(glm::length(p - c.expected), 0, 0.02f)
            << c.c->Object().Name() << " from " << c.from.x << "," << c.from.y;
    }
    Bounds b = capsule->GetBounds();
    EXPECT_NEAR(b.min.y, -1.5f, 0.02f);
    EXPECT_NEAR(b.max.x, 20.5f, 0.02f);
}

}  // namespace
}  // namespace engine::test
