/*
 * Checks rigid bodies against the physics world, which runs on Bullet: forces, drag, sleeping,
 * fast motion, and the exchange of placements between transforms and bodies. Tests build objects
 * with the fixture's helpers, step the world so that it takes them in, then act on a body and step
 * again before reading the result. Several tests run a table of cases and build a new scene for
 * each, and the world pointer must then be fetched again because it belongs to the scene. Expected
 * values rest on the fixed step of 0.02 s, kDt.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"

namespace engine::test {
namespace {

struct BodyTest : PhysicsFixture {
    /// A gravity-free 1 m box body of `mass` at the origin.
    RigidBody* Floating(float mass = 1, const std::string& name = "Body") {
        // At the origin with sides of 1 m, so its faces lie 0.5 m from its position; the explosion
        // distances below depend on that.
        SceneObject* o = Object(name, glm::vec3(0));
        AddBox(o, glm::vec3(1));
        RigidBody* b = AddBody(o, mass);
        // Without gravity and angular drag, a measured speed comes from what the test itself
        // applies.
        b->SetUseGravity(false);
        b->SetAngularDrag(0);
        return b;
    }
};

TEST_F(BodyTest, FallingSphereComesToRestOnTheGround) {
    Ground();
    SceneObject* ball = Object("Ball", glm::vec3(0, 3, 0));
    AddSphere(ball, 0.5f);
    AddBody(ball);
    Simulate(2.0f);
    // The centre rests one radius above the ground, whose top is at y = 0.
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.03f);
}

TEST_F(BodyTest, ForceModesScaleByMassAndTimeAsNamed) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after one 0.02 s step, mass 2, vector 10
    };
    // Force and Impulse are divided by the mass, Force and Acceleration are multiplied by the
    // step. With mass 2 and a vector of 10 the speeds are 0.1, 0.2, 5 and 10 m/s.
    const Case cases[] = {{ForceMode::Force, 10 / 2.0f * kDt},
                          {ForceMode::Acceleration, 10 * kDt},
                          {ForceMode::Impulse, 10 / 2.0f},
                          {ForceMode::VelocityChange, 10}};
    for (auto& c : cases) {
        // A fresh scene for each case, so that no earlier body is left at the origin to collide
        // with this one.
        scene = std::make_unique<Scene>("PhysicsTest");
        world = &scene->GetSystem<PhysicsWorld>();
        RigidBody* b = Floating(2);
        Step();
        b->AddForce(glm::vec3(10, 0, 0), c.mode);
        Step();
        // The tolerance is 1% of the expected speed, so the 0.1 m/s case is checked as strictly as
        // the 10 m/s one.
        EXPECT_NEAR(b->Velocity().x, c.expectedSpeed, c.expectedSpeed * 0.01f) << static_cast<int>(c.mode);
    }
}

TEST_F(BodyTest, DragScalesVelocityEachStepAndOneThousandStopsABodyAtOnce) {
    struct Case {
        float drag;
        float speedAfterFiveSteps;
    };
    // v · (1 / (1 + drag·dt))^5
    const Case cases[] = {
        {0, 10}, {0.3f, 10 * std::pow(1 / 1.006f, 5.0f)}, {5, 10 * std::pow(1 / 1.1f, 5.0f)}};
    for (auto& c : cases) {
        scene = std::make_unique<Scene>("PhysicsTest");
        world = &scene->GetSystem<PhysicsWorld>();
        RigidBody* b = Floating();
        b->SetDrag(c.drag);
        Step();
        b->SetVelocity(glm::vec3(10, 0, 0));
        // With drag 5 each step divides the speed by 1 + 5 · 0.02 = 1.1, so five steps take 10 m/s
        // down to about 6.2.
        Step(5);
        EXPECT_NEAR(b->Velocity().x, c.speedAfterFiveSteps, 0.01f) << "drag " << c.drag;
    }
    RigidBody* held = Floating(1, "Held");
    // Here a step divides by 1 + 1000 · 0.02 = 21, so drag alone takes 20 m/s to 0.95, 0.045 and
    // 0.002 in three steps. The factor stays positive, so even a huge drag cannot reverse the
    // motion.
    held->SetDrag(1000);
    held->SetAngularDrag(1000);
    Step();
    held->SetVelocity(glm::vec3(20, 0, 0));
    held->SetAngularVelocity(glm::vec3(0, 5, 0));
    Step(3);
    EXPECT_LT(glm::length(held->Velocity()), 0.05f);
    EXPECT_LT(glm::length(held->AngularVelocity()), 0.05f);
}

TEST_F(BodyTest, ExplosionPushesAwayFadesWithDistanceAndUpwardsModifierLifts) {
    struct Case {
        float upwards;
        float radius;
        bool pushed;
        bool lifted;
    };
    // The body's nearest face is 2.5 m from the blast. Radius 10 reaches it and radius 2 does not,
    // while radius 0 means no limit on distance.
    const Case cases[] = {
        {0, 10, true, false}, {2, 10, true, true}, {0, 0, true, false}, {0, 2, false, false}};
    for (auto& c : cases) {
        scene = std::make_unique<Scene>("PhysicsTest");
        world = &scene->GetSystem<PhysicsWorld>();
        RigidBody* b = Floating();
        b->GetTransform().SetPosition(glm::vec3(3, 0, 0));
        Step();
        b->AddExplosionForce(20, glm::vec3(0, 0, 0), c.radius, c.upwards, ForceMode::Impulse);
        // Read without a step in between: the impulse has to show in the velocity at once.
        glm::vec3 v = b->Velocity();
        EXPECT_EQ(v.x > 0.5f, c.pushed) << "upwards " << c.upwards << " radius " << c.radius;
        // The blast is at the body's own height, so without the upwards modifier the push has no
        // vertical part.
        EXPECT_EQ(v.y > 0.5f, c.lifted) << "upwards " << c.upwards << " radius " << c.radius;
    }
    // The push fades linearly to the radius.
    RigidBody* near = Floating(1, "Near");
    near->GetTransform().SetPosition(glm::vec3(0, 0, 2));
    RigidBody* far = Floating(1, "Far");
    far->GetTransform().SetPosition(glm::vec3(0, 0, 6));
    Step();
    // With mass 1 the impulse equals the speed gained: 20 · 0.85 = 17 m/s for the near body and 20
    // · 0.45 = 9 m/s for the far one.
    near->AddExplosionForce(20, glm::vec3(0), 10, 0, ForceMode::Impulse);
    far->AddExplosionForce(20, glm::vec3(0), 10, 0, ForceMode::Impulse);
    // Distances from the blast to the nearest faces: 1.5 m and 5.5 m of a 10 m radius.
    EXPECT_NEAR(near->Velocity().z, 20 * (1 - 1.5f / 10), 0.05f);
    EXPECT_NEAR(far->Velocity().z, 20 * (1 - 5.5f / 10), 0.05f);
}

TEST_F(BodyTest, ContinuousDetectionStopsASmallFastBodyAtAThinWall) {
    // A 0.1 m box at a 0.2 m wall: from just over the speed where the box starts to be swept (its
    // step longer than half its thickness) to 1.2 m per step, and slow enough that contacts alone
    // must catch it.
    struct Case {
        CollisionDetectionMode mode;
        float speed;
        bool stopped;
    };
    // At 2.4 m/s a step covers 0.048 m, just under half the box's thickness of 0.05 m, so contacts
    // have to do the work. At 60 m/s a step covers 1.2 m: the discrete box goes from x = 4.8 to
    // 6.0 and is never found touching the wall, which spans 4.9 to 5.1.
    const Case cases[] = {{CollisionDetectionMode::Continuous, 60, true},
                          {CollisionDetectionMode::Continuous, 20, true},
                          {CollisionDetectionMode::Continuous, 5, true},
                          {CollisionDetectionMode::Continuous, 2.4f, true},
                          {CollisionDetectionMode::Continuous, 1.5f, true},
                          {CollisionDetectionMode::ContinuousDynamic, 60, true},
                          {CollisionDetectionMode::ContinuousDynamic, 5, true},
                          {CollisionDetectionMode::Discrete, 2.4f, true},
                          {CollisionDetectionMode::Discrete, 60, false}};
    for (auto& c : cases) {
        scene = std::make_unique<Scene>("PhysicsTest");
        world = &scene->GetSystem<PhysicsWorld>();
        // Has a collider but no body, so it is static.
        SceneObject* wall = Object("Wall", glm::vec3(5, 0, 0));
        AddBox(wall, glm::vec3(0.2f, 4, 4));
        SceneObject* prop = Object("Prop", glm::vec3(0, 0, 0));
        AddBox(prop, glm::vec3(0.1f));
        RigidBody* b = AddBody(prop, 0.2f);
        b->SetUseGravity(false);
        b->SetCollisionDetectionMode(c.mode);
        Step();
        b->SetVelocity(glm::vec3(c.speed, 0, 0));
        // The time shrinks as the speed grows, so that a box that is not stopped travels about 8 m
        // in each case, 3 m beyond the wall's centre.
        Simulate(8 / c.speed);  // to well past the wall
        // The wall's centre separates the outcomes: a stopped box rests on the near side, below x
        // = 5.
        EXPECT_EQ(prop->GetTransform().Position().x < 5, c.stopped)
            << static_cast<int>(c.mode) << " at " << c.speed << " m/s ended at x "
            << prop->GetTransform().Position().x;
    }
}

TEST_F(BodyTest, NonFiniteInputIsRefusedWithALineNamingTheObject) {
    // The name matters, since the expected messages quote it.
    RigidBody* b = Floating(1, "Crate");
    Step();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        std::function<void()> call;
        const char* line;
    };
    // One case per entry point. A single bad argument refuses the whole call, as with the valid
    // force at an infinite position. The Transform message announces that further refusals on the
    // object are not logged, so a second Transform case on this same body would find no line.
    const Case cases[] = {
        {[&] { b->AddForce(glm::vec3(nan, 0, 0)); },
         "RigidBody.AddForce: refused a NaN or infinite value on 'Crate'"},
        {[&] { b->AddForceAtPosition(glm::vec3(1), glm::vec3(inf)); },
         "RigidBody.AddForceAtPosition: refused a NaN or infinite value on 'Crate'"},
        {[&] { b->AddTorque(glm::vec3(0, inf, 0)); },
         "RigidBody.AddTorque: refused a NaN or infinite value on 'Crate'"},
        {[&] { b->SetVelocity(glm::vec3(inf)); },
         "RigidBody.velocity: refused a NaN or infinite value on 'Crate'"},
        {[&] { b->SetAngularVelocity(glm::vec3(nan)); },
         "RigidBody.angularVelocity: refused a NaN or infinite value on 'Crate'"},
        {[&] { b->MovePosition(glm::vec3(0, nan, 0)); },
         "RigidBody.MovePosition: refused a NaN or infinite value on 'Crate'"},
        {[&] { b->AddExplosionForce(nan, glm::vec3(0), 1); },
         "RigidBody.AddExplosionForce: refused a NaN or infinite value on 'Crate'"},
        {[&] { b->GetComponent<BoxCollider>()->SetSize(glm::vec3(1, nan, 1)); },
         "BoxCollider.size: refused a NaN or infinite value on 'Crate'"},
        {[&] { b->GetTransform().SetLocalScale(glm::vec3(inf)); },
         "Transform.SetLocalScale: refused a NaN or infinite value on 'Crate' (further refusals on it are "
         "not "
         "logged)"},
        {[&] { b->SetMass(nan); },
         "RigidBody.mass: nan on 'Crate' is not usable; give a finite value of at least 0.000100"},
    };
    for (auto& c : cases) {
        // A new capture for each case, so the expected line has to come from this call and not
        // from an earlier one.
        LogCapture log;
        c.call();
        EXPECT_TRUE(log.Has(LogType::Error, c.line)) << c.line;
        // Steps the world so that a bad value which had slipped through would show up in the
        // position or velocity.
        Step();
        glm::vec3 p = b->GetTransform().Position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << c.line;
        EXPECT_TRUE(std::isfinite(b->Velocity().x)) << c.line;
    }
    // One body goes through all the cases without gravity, so any accepted input would have left
    // it away from the origin.
    EXPECT_NEAR(glm::length(b->GetTransform().Position()), 0, 1e-4f) << "nothing refused moved the body";
}

TEST_F(BodyTest, FreezeFlagsHoldTheirAxes) {
    RigidBody* b = Floating();
    // Gives the frozen Y axis a steady pull to resist, on top of the impulse below.
    b->SetUseGravity(true);
    b->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    Step();
    // Mass 1 gives 5 m/s along the free X axis, about 1 m in ten steps. The equal push along Y
    // must have no effect.
    b->AddForce(glm::vec3(5, 5, 0), ForceMode::Impulse);
    b->AddTorque(glm::vec3(0, 5, 5), ForceMode::Impulse);
    Step(10);
    EXPECT_NEAR(b->GetTransform().Position().y, 0, 1e-4f);
    EXPECT_GT(b->GetTransform().Position().x, 0.5f);
    // The dot product with the identity rotation is 1 or -1 when the body has not turned.
    EXPECT_NEAR(std::abs(glm::dot(b->GetTransform().Rotation(), glm::quat(1, 0, 0, 0))), 1, 1e-5f);
    b->SetConstraints(RigidbodyConstraints::None);
    Step(10);
    // Falling straight away also shows that the upward impulse was dropped while Y was frozen. Had
    // it been stored, the body would rise first.
    EXPECT_LT(b->GetTransform().Position().y, -0.1f) << "freed, it falls";
}

TEST_F(BodyTest, AngularVelocityIsClampedToTheMaximum) {
    RigidBody* b = Floating();
    Step();
    b->SetAngularVelocity(glm::vec3(0, 50, 0));
    Step();
    // Without a setting of its own the body is limited to 7 rad/s, and the step brings the 50 down
    // to that.
    EXPECT_NEAR(glm::length(b->AngularVelocity()), 7, 0.01f);
    b->SetMaxAngularVelocity(100);
    // Has to be set again, since the earlier clamp replaced the 50.
    b->SetAngularVelocity(glm::vec3(0, 50, 0));
    Step();
    EXPECT_NEAR(glm::length(b->AngularVelocity()), 50, 0.5f);
}

TEST_F(BodyTest, TransformWritesTeleportDynamicBodiesAndKeepTheirVelocity) {
    RigidBody* b = Floating();
    Step();
    b->SetVelocity(glm::vec3(1, 0, 0));
    b->GetTransform().SetPosition(glm::vec3(10, 0, 0));
    Step();
    // The body starts from the written x = 10 and still moves at 1 m/s, so one step adds 0.02 m.
    EXPECT_NEAR(b->GetTransform().Position().x, 10 + kDt, 1e-3f);
    b->MovePosition(glm::vec3(-4, 2, 0));
    Step();
    // The dynamic body reaches the target in a single step. Just y is compared, because the kept
    // velocity still shifts x.
    EXPECT_NEAR(b->GetTransform().Position().y, 2, 1e-3f);
}

TEST_F(BodyTest, ChildBodiesAndChildCollidersFollowTheHierarchy) {
    Ground();
    // A kinematic carrier with a dynamic rider below it in the hierarchy: the rider falls on its own.
    SceneObject* carrier = Object("Carrier", glm::vec3(0, 5, 0));
    AddBox(carrier, glm::vec3(1));
    AddBody(carrier)->SetKinematic(true);
    // The position is a world position even with a parent given. At x = 3 the rider is clear of
    // the carrier and falls to the ground beside it.
    SceneObject* rider = Object("Rider", glm::vec3(3, 5, 0), &carrier->GetTransform());
    AddSphere(rider, 0.5f);
    AddBody(rider);
    Simulate(2.0f);
    EXPECT_NEAR(rider->GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(carrier->GetTransform().Position().y, 5, 1e-4f);

    // Moving the carrier carries a sleeping child body along (the hierarchy moves it).
    carrier->GetTransform().SetPosition(glm::vec3(0, 6, 0));
    Step();
    // The carrier went up from 5 to 6, and the rider goes up by the same 1 m from its resting
    // height of 0.5.
    EXPECT_NEAR(rider->GetTransform().Position().y, 1.5f, 0.05f);
}

// Sync and Pull compare each body's own change stamp: a write on any object above it, of any kind, has
// to reach Bullet, and Pull must not put the body back where it was. The body is frozen, as a living
// enemy's bones are, so the step itself never moves it.
TEST_F(BodyTest, AWriteAboveAFrozenBodyMovesItInBulletAndSticks) {
    struct Case {
        const char* what;
        std::function<void(SceneObject& root, SceneObject& mid, SceneObject& elsewhere)> change;
        glm::vec3 centre;  // where the flat, long box body is afterwards
        float half;        // its half height afterwards
    };
    // The bone starts at (1, 5, 0), 1 m along X from the root, with its 2 m side along X. Turning
    // the root by 180 degrees swings it to x = -1. Rolling it by 90 degrees puts the bone above
    // the root at y = 6 with the long side upright, so the half height becomes 1. Doubling the
    // scale doubles both the offset and the half height.
    const Case cases[] = {
        {"grandparent moved",
         [](SceneObject& r, SceneObject&, SceneObject&) { r.GetTransform().SetPosition(glm::vec3(3, 5, 0)); },
         glm::vec3(4, 5, 0), 0.25f},
        {"grandparent turned",
         [](SceneObject& r, SceneObject&, SceneObject&) {
             r.GetTransform().SetEulerAngles(glm::vec3(0, 180, 0));
         },
         glm::vec3(-1, 5, 0), 0.25f},
        {"grandparent rolled",
         [](SceneObject& r, SceneObject&, SceneObject&) {
             r.GetTransform().SetEulerAngles(glm::vec3(0, 0, 90));
         },
         glm::vec3(0, 6, 0), 1.0f},
        {"parent scaled",
         [](SceneObject&, SceneObject& m, SceneObject&) { m.GetTransform().SetLocalScale(glm::vec3(2)); },
         glm::vec3(2, 5, 0), 0.5f},
        {"parent reparented",
         [](SceneObject&, SceneObject& m, SceneObject& e) {
             m.GetTransform().SetParent(&e.GetTransform(), false);
         },
         glm::vec3(-3, 2, 0), 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* root = Object("Root", glm::vec3(0, 5, 0));
        SceneObject* elsewhere = Object("Elsewhere", glm::vec3(-4, 2, 0));
        SceneObject* mid = scene->CreateObject("Mid", &root->GetTransform());
        SceneObject* o = scene->CreateObject("Bone", &mid->GetTransform());
        o->GetTransform().SetLocalPosition(glm::vec3(1, 0, 0));
        o->GetTransform().SetLocalEulerAngles(glm::vec3(0, 90, 0));  // its long side along world X
        AddBox(o, glm::vec3(1, 0.5f, 2));
        AddBody(o)->SetConstraints(RigidbodyConstraints::FreezeAll);
        // Lets the world take in the body and settle first, so that the change below is a later
        // write and not part of the set-up.
        Step(3);
        c.change(*root, *mid, *elsewhere);
        // More than one step, so that a Pull which put the old placement back would have its
        // chance to do so.
        Step(2);
        EXPECT_NEAR(glm::distance(o->GetTransform().Position(), c.centre), 0, 1e-4f) << "Pull kept the write";
        RaycastHit hit;
        // Cast from 10 m above the expected centre straight down, so the hit point is the top
        // face. It must succeed before the hit is read, hence ASSERT.
        ASSERT_TRUE(world->Raycast(c.centre + glm::vec3(0, 10, 0), glm::vec3(0, -1, 0), &hit, 20,
                                   LayerMask::kEverything, QueryTriggerInteraction::Collide));
        EXPECT_EQ(hit.rigidbody(), o->GetComponent<RigidBody>());
        EXPECT_NEAR(hit.point.y, c.centre.y + c.half, 1e-3f) << "Bullet has the body there";
        // The cases share one scene. Destroying is deferred, so the flush is needed to keep the
        // old bodies out of the next case's ray.
        Destroy(root);
        Destroy(elsewhere);
        scene->FlushDestroys();
    }
}

// Sync keeps a list of the colliders that have a Bullet object of their own (static ones and
// triggers); a collider that stops or starts being part of a body's shape has to move in or out of it.
TEST_F(BodyTest, AColliderThatLeavesOrJoinsABodyShapeIsPlacedByItsOwnTransformAgain) {
    // Returns the first collider below a point 10 m above the given place, or null. Triggers are
    // included, because the second half of the test looks for one.
    auto hitAt = [&](glm::vec3 at) {
        RaycastHit hit;
        bool any = world->Raycast(at + glm::vec3(0, 10, 0), glm::vec3(0, -1, 0), &hit, 20,
                                  LayerMask::kEverything, QueryTriggerInteraction::Collide);
        return any ? hit.collider.Get() : nullptr;
    };
    SceneObject* crate = Object("Crate", glm::vec3(0, 5, 0));
    BoxCollider* box = AddBox(crate, glm::vec3(1));
    // Registers the box as a static collider before the body arrives, so it first has to leave the
    // list of own objects and later come back to it.
    Step();
    RigidBody* body = AddBody(crate);
    // Kinematic, so that the crate does not fall while it has a body.
    body->SetKinematic(true);
    Step();
    // Removes just the body component; the crate and its box stay.
    Destroy(body);
    scene->FlushDestroys();
    Step();
    // With the body gone, the query follows this move only if the box is placed by its own
    // transform again.
    crate->GetTransform().SetPosition(glm::vec3(5, 5, 0));
    Step();
    EXPECT_EQ(hitAt(glm::vec3(5, 5, 0)), box) << "static again once its body is gone";
    // Its old place must be empty, or a stale shape was left behind in Bullet.
    EXPECT_EQ(hitAt(glm::vec3(0, 5, 0)), nullptr);

    SceneObject* cart = Object("Cart", glm::vec3(-5, 5, 0));
    BoxCollider* sensor = AddBox(cart, glm::vec3(1));
    AddBody(cart)->SetKinematic(true);
    Step();
    // Becoming a trigger takes the box out of the body's shape while the body itself stays.
    sensor->SetTrigger(true);
    Step();
    // The trigger is now a separate object and still has to follow the cart.
    cart->GetTransform().SetPosition(glm::vec3(-8, 5, 0));
    Step();
    EXPECT_EQ(hitAt(glm::vec3(-8, 5, 0)), sensor) << "a trigger riding on a body is its own object";
}

// The counterpart of the carrier test above: a transform write on the parent carries a sleeping
// child along, but motion that comes from the simulation must not.
TEST_F(BodyTest, ASleepingChildBodyStaysWhereItIsWhileItsParentBodyFlies) {
    Ground();
    SceneObject* parent = Object("Parent", glm::vec3(0, 0.5f, 0));
    AddBox(parent, glm::vec3(1));
    RigidBody* parentBody = AddBody(parent);
    SceneObject* child = Object("Child", glm::vec3(3, 0.5f, 0), &parent->GetTransform());
    AddSphere(child, 0.5f);
    RigidBody* childBody = AddBody(child);
    Simulate(0.5f);
    // Put to sleep by hand, so the test does not depend on when the engine would do it.
    childBody->Sleep();
    parentBody->SetVelocity(glm::vec3(0, 10, 0));
    Step(10);
    EXPECT_GT(parent->GetTransform().Position().y, 1.5f);
    EXPECT_TRUE(childBody->IsSleeping());
    EXPECT_NEAR(child->GetTransform().Position().y, 0.5f, 0.02f)
        << "the hierarchy must not drag a sleeping body";
    // Both axes are checked, so sliding along with the parent would show as well as being lifted.
    EXPECT_NEAR(child->GetTransform().Position().x, 3, 0.02f);
}

TEST_F(BodyTest, CentreOfMassIsAutomaticUntilSet) {
    SceneObject* o = Object("Hammer", glm::vec3(0));
    RigidBody* b = AddBody(o);
    b->SetUseGravity(false);
    // The body's own object has no collider, so the automatic centre has to come from this child.
    SceneObject* head = Object("Head", glm::vec3(1, 0, 0), &o->GetTransform());
    AddBox(head, glm::vec3(1));
    Step();
    EXPECT_NEAR(b->CenterOfMass().x, 1, 1e-4f) << "the only solid collider sits at x = 1";
    b->SetCenterOfMass(glm::vec3(0, 0, 0));
    // Setting a centre switches the automatic one off, so the next step must not compute it anew
    // from the collider.
    EXPECT_FALSE(b->AutomaticCenterOfMass());
    Step();
    EXPECT_NEAR(b->WorldCenterOfMass().x, 0, 1e-4f);
    // A push through the centre of mass does not spin the body.
    b->AddForceAtPosition(glm::vec3(0, 0, 10), b->WorldCenterOfMass(), ForceMode::Impulse);
    Step(5);
    // The push passes 1 m beside the box. It would spin the body if the centre of mass were still
    // at the collider.
    EXPECT_LT(glm::length(b->AngularVelocity()), 1e-3f);
    EXPECT_NEAR(o->GetTransform().Position().x, 0, 1e-3f);
}

// One collider off the body's origin: on the body's own object it is used directly, on a child object
// it rides in a compound. Both must sit, turn and answer queries alike.
TEST_F(BodyTest, AnOffCentreColliderActsTheSameOnTheBodyOrOnAChild) {
    Ground();
    const glm::vec3 centre(0.4f, 0.6f, 0);
    struct Built {
        RigidBody* body;
        Collider* collider;
    };
    // Builds the same 2 kg body and box in two ways: with an offset centre on the body's own
    // object, or centred on a child that is placed at that offset.
    auto build = [&](float x, bool onChild) {
        SceneObject* o = Object(onChild ? "Parent" : "Own", glm::vec3(x, 1, 0));
        RigidBody* b = AddBody(o, 2);
        SceneObject* holder = onChild ? Object("Child", glm::vec3(x, 1, 0) + centre, &o->GetTransform()) : o;
        BoxCollider* c = AddBox(holder, glm::vec3(0.5f, 0.3f, 0.8f));
        if (!onChild) c->SetCenter(centre);
        return Built{b, c};
    };
    // Placed 6 m apart so that the two do not touch.
    Built own = build(-3, false), child = build(3, true);
    Step();
    for (Built* b : {&own, &child}) {
        // Gravity is off so that landing cannot disturb the comparison of the spins.
        b->body->SetUseGravity(false);
        b->body->AddTorque(glm::vec3(0.3f, 0.2f, 0.1f), ForceMode::Impulse);
    }
    Step();
    // Equal torque impulses give equal spins only if both ways of building the body lead to the
    // same inertia.
    EXPECT_NEAR(glm::length(own.body->AngularVelocity() - child.body->AngularVelocity()), 0, 1e-3f)
        << "same inertia";
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Raycast(glm::vec3(-3, 1, 0) + centre + glm::vec3(0, 5, 0), glm::vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider.Get(), own.collider);
    // The top face lies at 1 + 0.6 + 0.15 = 1.75.
    EXPECT_NEAR(hit.point.y, 1 + centre.y + 0.15f, 0.01f) << "the box is where its centre says";
    // Clears the spin and the turn, so that both bodies land flat and their heights can be
    // compared.
    for (Built* b : {&own, &child}) {
        b->body->SetAngularVelocity(glm::vec3(0));
        b->body->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
        b->body->SetUseGravity(true);
    }
    Simulate(2.0f);
    // The box's underside is 0.45 m above the body's origin, so at rest the origin lies at y =
    // -0.45, below the ground's surface.
    EXPECT_NEAR(own.body->Position().y, -0.6f + 0.15f, 0.02f) << "rests on the box, not on the origin";
    EXPECT_NEAR(own.body->Position().y, child.body->Position().y, 0.01f);
}

TEST_F(BodyTest, BodiesWithoutCollidersStillMove) {
    SceneObject* o = Object("GrabPoint", glm::vec3(0, 10, 0));
    AddBody(o, 0.1f);
    Simulate(0.5f);
    // Gravity must act without a collider: half a second has to bring the body down by more than 1
    // m.
    EXPECT_LT(o->GetTransform().Position().y, 9.0f);
}

TEST_F(BodyTest, ConvexMeshAddedAtRunTimeCollides) {
    Ground();
    SceneObject* piece = Object("Piece", glm::vec3(0, 2, 0));
    auto* mesh = piece->AddComponent<MeshCollider>();
    // A tetrahedron around the object's origin, 1 m high.
    mesh->SetPoints({{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0, -0.5f, 0.5f}, {0, 0.5f, 0}});
    RigidBody* b = AddBody(piece);
    Step();
    // Set off below the piece, which throws it up and lets it come down on any of its faces.
    b->AddExplosionForce(5, glm::vec3(0, 1, 0), 3, 0, ForceMode::Impulse);
    Simulate(3.0f);
    float y = piece->GetTransform().Position().y;
    EXPECT_GT(y, 0.05f) << "resting on the ground, not through it";
    // The corner farthest from the origin is about 0.87 m away, so a piece resting on the ground
    // stays below 1 whichever way it lies.
    EXPECT_LT(y, 1.0f);
}

TEST_F(BodyTest, LeavingTheWorldBoundPutsTheBodyToSleepAndReportsIt) {
    PhysicsSettings::Instance().worldBound = 50;
    RigidBody* b = Floating(1, "Lost");
    int reports = 0;
    world->onBodyLeftWorld.Add([&](RigidBody& body) {
        EXPECT_EQ(&body, b);
        ++reports;
    });
    Step();
    // 10 m per step, so the bound of 50 m is crossed well within the 20 steps below.
    b->SetVelocity(glm::vec3(0, 0, 500));
    LogCapture log;
    Step(20);
    // Many more steps follow the crossing, so a single report shows that staying outside is not
    // reported again.
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(log.Has(LogType::Warning,
                        "Physics: the body on 'Lost' left the world bound of 50 m and was put to sleep"));
    float z = b->GetTransform().Position().z;
    Step(10);
    EXPECT_EQ(b->GetTransform().Position().z, z) << "no longer simulated";
    b->GetTransform().SetPosition(glm::vec3(0));
    b->SetVelocity(glm::vec3(1, 0, 0));
    // Five steps at 1 m/s cover about 0.1 m, twice the distance asked for below.
    Step(5);
    EXPECT_GT(b->GetTransform().Position().x, 0.05f) << "moved back inside, it simulates again";
    b->SetVelocity(glm::vec3(0, 0, 500));
    Step(20);
    EXPECT_EQ(reports, 2) << "each departure is reported";
    int warnings = 0;
    // The capture has been running since before the first departure, so it covers both of them.
    for (const LogEntry& e : log.Entries())
        warnings += e.message.find("left the world bound") != std::string::npos;
    EXPECT_EQ(warnings, 1) << "but the warning is given once per body";
}

}  // namespace
}  // namespace engine::test
