// The island world solves like Bullet's own world when no joint asks for extra passes: leaving out
// disabled joints and bodies frozen at rest, and batching islands differently because of it, must not
// move anything by a single bit (the frozen parts here stand unrotated, which Bullet's own integration
// keeps exactly too).

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/internal/IslandWorld.h"

namespace engine::internal {
namespace {

struct Stack {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;

    Stack(bool islands, int batchSize) {
        if (islands)
            world = std::make_unique<IslandWorld>(&dispatcher, &broadphase, &solver, &config);
        else
            world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
        world->getSolverInfo().m_splitImpulse = 1;
        world->getSolverInfo().m_minimumSolverBatchSize = batchSize;
    }
    ~Stack() {
        for (auto& j : joints) world->removeConstraint(j.get());
        for (auto& b : bodies) world->removeRigidBody(b.get());
    }

    btRigidBody* Box(btVector3 at, float mass, bool frozen = false,
                     btVector3 half = btVector3(0.25f, 0.25f, 0.25f)) {
        shapes.push_back(std::make_unique<btBoxShape>(half));
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shapes.back()->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shapes.back().get(), inertia);
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* b = bodies.back().get();
        b->setActivationState(DISABLE_DEACTIVATION);
        if (frozen) {
            b->setLinearFactor(btVector3(0, 0, 0));
            b->setAngularFactor(btVector3(0, 0, 0));
        }
        world->addRigidBody(b);
        return b;
    }
    btTypedConstraint* Fix(btRigidBody& a, btRigidBody& b) {
        btTransform frameB = b.getWorldTransform().inverse() * a.getWorldTransform();
        joints.push_back(std::make_unique<btGeneric6DofSpring2Constraint>(a, b, btTransform::getIdentity(),
                                                                          frameB, RO_XYZ));
        world->addConstraint(joints.back().get(), true);
        return joints.back().get();
    }

    // Ground, an enemy-like chain of frozen parts with their joints left out of the solver, bodies
    // hanging on frozen parts and on the world, lone frozen parts, a pile and a box dropped on a
    // frozen part.
    void Build() {
        Box(btVector3(0, -0.25f, 0), 0, false, btVector3(20, 0.25f, 20));
        btRigidBody* prev = nullptr;
        for (int i = 0; i < 5; ++i) {
            btRigidBody* part = Box(btVector3(3, 0.3f + 0.55f * i, 0), 1, true);
            if (prev) Fix(*part, *prev)->setEnabled(false);
            btRigidBody* grip = Box(btVector3(3.6f, 0.3f + 0.55f * i, 0), 0.5f);
            Fix(*grip, *part);
            prev = part;
        }
        btRigidBody* lamp = Box(btVector3(-4, 3, 0), 1);
        joints.push_back(std::make_unique<btGeneric6DofSpring2Constraint>(
            *lamp, btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f, 0)), RO_XYZ));
        world->addConstraint(joints.back().get(), true);
        for (int i = 0; i < 6; ++i) Box(btVector3(-8.0f + 1.2f * i, 0.3f, 6), 1, true);
        for (int i = 0; i < 4; ++i) Box(btVector3(0.05f * i, 0.3f + 0.55f * i, -4), 1);
        Box(btVector3(3.1f, 4.5f, 0.1f), 2)->setAngularVelocity(btVector3(1, 2, 0));
    }
};

TEST(IslandWorldTest, SolvesBitForBitLikeBulletsOwnWorld) {
    for (int batchSize : {128, 1}) {
        SCOPED_TRACE(batchSize);
        Stack ours(true, batchSize), bullet(false, batchSize);
        ours.Build();
        bullet.Build();
        for (int step = 0; step < 240; ++step) {
            ours.world->stepSimulation(1.0f / 60, 0, 1.0f / 60);
            bullet.world->stepSimulation(1.0f / 60, 0, 1.0f / 60);
        }
        for (size_t i = 0; i < ours.bodies.size(); ++i) {
            const btTransform& a = ours.bodies[i]->getWorldTransform();
            const btTransform& b = bullet.bodies[i]->getWorldTransform();
            EXPECT_EQ(a.getOrigin().x(), b.getOrigin().x()) << "body " << i;
            EXPECT_EQ(a.getOrigin().y(), b.getOrigin().y()) << "body " << i;
            EXPECT_EQ(a.getOrigin().z(), b.getOrigin().z()) << "body " << i;
            for (int r = 0; r < 3; ++r)
                EXPECT_EQ(a.getBasis()[r], b.getBasis()[r]) << "body " << i << " row " << r;
            EXPECT_EQ(ours.bodies[i]->getLinearVelocity(), bullet.bodies[i]->getLinearVelocity())
                << "body " << i;
        }
        // The scene did something: the dropped box came down, the pile settled, the grips hang.
        EXPECT_LT(ours.bodies.back()->getWorldTransform().getOrigin().y(), 4.0f);
        EXPECT_GT(ours.bodies.back()->getWorldTransform().getOrigin().y(), 0.0f);
    }
}

// Bullet would integrate a frozen body at rest by a zero velocity, rounding its rotation through a
// quaternion every step; here it keeps the pose it was given, while what hangs on it still hangs.
TEST(IslandWorldTest, AFrozenBodyAtRestKeepsItsPoseToTheBit) {
    Stack ours(true, 128);
    btRigidBody* part = ours.Box(btVector3(0, 2, 0), 1, true);
    part->getWorldTransform().setRotation(btQuaternion(btVector3(0.3f, 1, 0.2f).normalized(), 1.1f));
    btRigidBody* grip = ours.Box(part->getWorldTransform() * btVector3(0.6f, 0, 0), 0.5f);
    grip->getWorldTransform().setBasis(part->getWorldTransform().getBasis());
    ours.Fix(*grip, *part);
    const btTransform given = part->getWorldTransform();
    const btVector3 hang = part->getWorldTransform().inverse() * grip->getWorldTransform().getOrigin();
    for (int step = 0; step < 240; ++step) ours.world->stepSimulation(1.0f / 60, 0, 1.0f / 60);
    EXPECT_EQ(part->getWorldTransform().getOrigin(), given.getOrigin());
    for (int r = 0; r < 3; ++r) EXPECT_EQ(part->getWorldTransform().getBasis()[r], given.getBasis()[r]) << r;
    btVector3 now = part->getWorldTransform().inverse() * grip->getWorldTransform().getOrigin();
    EXPECT_LT((now - hang).length(), 0.02f) << "the grip hangs where it was fixed";

    // Moved by hand, as animation moves a frozen part: the solver sees the new pose and inertia.
    btTransform moved = given;
    moved.setRotation(btQuaternion(btVector3(0, 0, 1), 0.5f));
    part->setWorldTransform(moved);
    part->setInterpolationWorldTransform(moved);
    for (int step = 0; step < 120; ++step) ours.world->stepSimulation(1.0f / 60, 0, 1.0f / 60);
    EXPECT_EQ(part->getWorldTransform().getBasis()[0], moved.getBasis()[0]);
    now = part->getWorldTransform().inverse() * grip->getWorldTransform().getOrigin();
    EXPECT_LT((now - hang).length(), 0.02f) << "the grip follows the part";
    btMatrix3x3 inertia =
        moved.getBasis().scaled(part->getInvInertiaDiagLocal()) * moved.getBasis().transpose();
    for (int r = 0; r < 3; ++r) EXPECT_EQ(part->getInvInertiaTensorWorld()[r], inertia[r]) << r;
}

// A box on the ground whose spin flips every step shivers in place above Bullet's sleeping speed:
// Bullet's own world keeps it (and everything it touches) awake for good, the island world lets it
// sleep as it goes nowhere; a box that really turns stays awake in both.
TEST(IslandWorldTest, ABodyShiveringInPlaceFallsAsleep) {
    struct Case {
        bool islands, shiver, asleep;
    };
    for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        SCOPED_TRACE(testing::Message() << "islands " << c.islands << " shiver " << c.shiver);
        Stack stack(c.islands, 128);
        stack.Box(btVector3(0, -0.25f, 0), 0, false, btVector3(20, 0.25f, 20));
        btRigidBody* box = stack.Box(btVector3(0, 0.25f, 0), 1);
        box->forceActivationState(ACTIVE_TAG);
        for (int step = 0; step < 240; ++step) {
            if (box->isActive())
                box->setAngularVelocity(btVector3(0, c.shiver && step % 2 ? -2.0f : 2.0f, 0));
            stack.world->stepSimulation(1.0f / 60, 0, 1.0f / 60);
        }
        EXPECT_EQ(!box->isActive(), c.asleep);
    }
}

}  // namespace
}  // namespace engine::internal
