#include "engine/physics/internal/IslandWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>

namespace engine::internal {
namespace {

// The island a joint belongs to: that of its first body that has one (static ends have none).
int IslandOf(const btTypedConstraint* c) {
    int tag = c->getRigidBodyA().getIslandTag();
    return tag >= 0 ? tag : c->getRigidBodyB().getIslandTag();
}

// A joint with its island looked up once, not at every comparison of the sort.
struct Keyed {
    int island;
    btTypedConstraint* joint;
};

struct ByIsland {
    bool operator()(const Keyed& a, const Keyed& b) const { return a.island < b.island; }
};

// A body frozen on every axis and at rest: the solver leaves it as it is (its forces are scaled by
// the same zero factors), so it needs no solver body unless a joint or contact row refers to it, and
// then the solver makes one itself.
bool SolverLeavesAlone(const btCollisionObject* o) {
    const btRigidBody* b = btRigidBody::upcast(o);
    return b && b->getLinearFactor().isZero() && b->getAngularFactor().isZero() &&
           b->getLinearVelocity().isZero() && b->getAngularVelocity().isZero();
}

}  // namespace

struct IslandWorld::Islands : btSimulationIslandManager::IslandCallback {
    btConstraintSolver* solver = nullptr;
    btDispatcher* dispatcher = nullptr;
    btContactSolverInfo* info = nullptr;
    btIDebugDraw* drawer = nullptr;
    btAlignedObjectArray<Keyed> sorted;               // joints by island
    btAlignedObjectArray<btTypedConstraint*> active;  // the enabled ones, in that order, cut into runs
    btAlignedObjectArray<btCollisionObject*> moving;  // an island's bodies the solver can change
    std::vector<int> runStart, runIsland;             // run i covers active[runStart[i], runStart[i + 1])
    std::vector<int> runIterations;                   // the most solver iterations a joint of run i asks for
    std::vector<char> runDriven;                      // a joint of run i ties it to a kinematic body
    int allIterations = 0;                            // the same over every joint

    // Small islands are batched into one solve, as Bullet does; one batch per iteration count.
    struct Batch {
        int iterations = 0;
        btAlignedObjectArray<btCollisionObject*> bodies;
        btAlignedObjectArray<btPersistentManifold*> manifolds;
        btAlignedObjectArray<btTypedConstraint*> joints;
    };
    std::vector<Batch> batches;  // few: one per count in use
    btContactSolverInfo local;

    static int Wanted(const btTypedConstraint* c) {
        return c->isEnabled() ? c->getOverrideNumSolverIterations() : -1;
    }

    void Setup(btContactSolverInfo& solverInfo, btAlignedObjectArray<btTypedConstraint*>& all) {
        info = &solverInfo;
        // Bullet's own sort on the same keys, so every island sees its joints in the order Bullet
        // would give them when all are enabled. Disabled joints give the solver no rows, but it
        // would still visit them on every pass; they are left out before the sort (a standing
        // crowd's skeletons are nearly all of them).
        sorted.resize(0);
        for (int i = 0; i < all.size(); ++i)
            if (all[i]->isEnabled()) sorted.push_back(Keyed{IslandOf(all[i]), all[i]});
        sorted.quickSort(ByIsland());
        active.resize(sorted.size());
        for (int i = 0; i < sorted.size(); ++i) active[i] = sorted[i].joint;
        runStart.clear();
        runIsland.clear();
        runIterations.clear();
        runDriven.clear();
        allIterations = solverInfo.m_numIterations;
        for (int i = 0; i < active.size(); ++i) {
            int island = IslandOf(active[i]);
            if (runIsland.empty() || runIsland.back() != island) {
                runStart.push_back(i);
                runIsland.push_back(island);
                runIterations.push_back(solverInfo.m_numIterations);
                runDriven.push_back(0);
            }
            runIterations.back() = std::max(runIterations.back(), Wanted(active[i]));
            runDriven.back() |= active[i]->getRigidBodyA().isKinematicObject() ||
                                active[i]->getRigidBodyB().isKinematicObject();
            allIterations = std::max(allIterations, Wanted(active[i]));
        }
        runStart.push_back(active.size());
        for (Batch& b : batches) Clear(b);
    }

    // Extra passes pay where joints are pulled hard: by a kinematic body (a hand carrying a ragdoll)
    // or in fast motion (thrown, tumbling). An island left to itself at a walking pace (a pile of
    // ragdolls settling, shoved about) holds together on the world's count, and its projection keeps
    // limbs on.
    static bool AnyFast(btCollisionObject** bodies, int count) {
        constexpr btScalar kFast = 3;  // m/s
        for (int i = 0; i < count; ++i)
            if (const btRigidBody* b = btRigidBody::upcast(bodies[i]);
                b && b->getLinearVelocity().length2() > kFast * kFast)
                return true;
        return false;
    }

    // Contacts are solved as often as the stiffest joint of their island: a joint solved 40 times
    // against contacts solved 10 times wins every push, and a held ragdoll pressed by its stiff grab
    // joints drives what it stands on through the ground.
    void Solve(btCollisionObject** bodies, int bodyCount, btPersistentManifold** manifolds, int manifoldCount,
               btTypedConstraint** joints, int jointCount, int iterations) {
        local = *info;
        local.m_numIterations = iterations;
        solver->solveGroup(bodies, bodyCount, manifolds, manifoldCount, joints, jointCount, local, drawer,
                           dispatcher);
    }

    void processIsland(btCollisionObject** islandBodies, int bodyCount,
                       btPersistentManifold** islandManifolds, int manifoldCount, int islandId) override {
        if (islandId < 0) {  // islands not split: everything in one solve
            Moving(islandBodies, bodyCount);
            Solve(moving.size() ? &moving[0] : nullptr, moving.size(), islandManifolds, manifoldCount,
                  active.size() ? &active[0] : nullptr, active.size(), allIterations);
            return;
        }
        btTypedConstraint** first = nullptr;
        int count = 0;
        int iterations = info->m_numIterations;
        auto run = std::lower_bound(runIsland.begin(), runIsland.end(), islandId);
        if (run != runIsland.end() && *run == islandId) {
            size_t r = static_cast<size_t>(run - runIsland.begin());
            first = &active[runStart[r]];
            count = runStart[r + 1] - runStart[r];
            iterations = runIterations[r];
            if (iterations > info->m_numIterations && !runDriven[r] && !AnyFast(islandBodies, bodyCount))
                iterations = info->m_numIterations;
        }
        if (info->m_minimumSolverBatchSize <= 1) {
            Moving(islandBodies, bodyCount);
            if (moving.size() || manifoldCount || count)
                Solve(moving.size() ? &moving[0] : nullptr, moving.size(), islandManifolds, manifoldCount,
                      first, count, iterations);
            return;
        }
        Batch& batch = BatchFor(iterations);
        for (int i = 0; i < bodyCount; ++i)
            if (!SolverLeavesAlone(islandBodies[i])) batch.bodies.push_back(islandBodies[i]);
        for (int i = 0; i < manifoldCount; ++i) batch.manifolds.push_back(islandManifolds[i]);
        for (int i = 0; i < count; ++i) batch.joints.push_back(first[i]);
        if (batch.joints.size() + batch.manifolds.size() > info->m_minimumSolverBatchSize) Flush(batch);
    }

    void Moving(btCollisionObject** bodies, int count) {
        moving.resize(0);
        for (int i = 0; i < count; ++i)
            if (!SolverLeavesAlone(bodies[i])) moving.push_back(bodies[i]);
    }

    Batch& BatchFor(int iterations) {
        for (Batch& b : batches)
            if (b.iterations == iterations) return b;
        batches.emplace_back().iterations = iterations;
        return batches.back();
    }

    void Flush(Batch& b) {
        if (b.bodies.size() || b.manifolds.size() || b.joints.size())
            Solve(b.bodies.size() ? &b.bodies[0] : nullptr, b.bodies.size(),
                  b.manifolds.size() ? &b.manifolds[0] : nullptr, b.manifolds.size(),
                  b.joints.size() ? &b.joints[0] : nullptr, b.joints.size(), b.iterations);
        Clear(b);
    }

    void FlushAll() {
        for (Batch& b : batches) Flush(b);
    }

    static void Clear(Batch& b) {
        b.bodies.resize(0);
        b.manifolds.resize(0);
        b.joints.resize(0);
    }
};

namespace {
template <class T>
void Room(btAlignedObjectArray<T>& a, int n) {
    if (a.capacity() < n) a.reserve(std::max(2 * n, 64));
}
}  // namespace

btScalar PoolingSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                     btPersistentManifold** manifolds, int numManifolds,
                                                     btTypedConstraint** joints, int numJoints,
                                                     const btContactSolverInfo& info, btIDebugDraw* drawer) {
    int contacts = 0;
    for (int i = 0; i < numManifolds; ++i) contacts += manifolds[i]->getNumContacts();
    const int rows = 6 * numJoints;  // a six-axis joint gives at most six rows
    Room(m_tmpSolverBodyPool, numBodies + 1);
    Room(m_tmpSolverContactConstraintPool, contacts);
    Room(m_tmpSolverContactFrictionConstraintPool, 2 * contacts);
    Room(m_tmpSolverNonContactConstraintPool, rows);
    Room(m_tmpConstraintSizesPool, numJoints);
    Room(m_orderTmpConstraintPool, contacts);
    Room(m_orderNonContactConstraintPool, rows);
    Room(m_orderFrictionConstraintPool, 2 * contacts);
    return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, numBodies, manifolds, numManifolds, joints, numJoints, info, drawer);
}

IslandWorld::IslandWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                         btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), islands_(new Islands) {
    islands_->solver = solver;
    islands_->dispatcher = dispatcher;
}

IslandWorld::~IslandWorld() { delete islands_; }

void IslandWorld::solveConstraints(btContactSolverInfo& info) {
    islands_->drawer = getDebugDrawer();
    islands_->Setup(info, m_constraints);
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
    m_islandManager->buildAndProcessIslands(getDispatcher(), this, islands_);
    islands_->FlushAll();
    m_constraintSolver->allSolved(info, m_debugDrawer);
}

// Bullet's own passes would integrate a frozen body at rest by a zero velocity, which only rounds
// its rotation through a quaternion and back. It keeps the pose it was given instead; the rest of
// what the passes write (hit fraction, interpolation pose and velocity, world inertia after a move by
// hand) is written as they would.
void IslandWorld::CollectMoving() {
    moving_.resize(0);
    still_.resize(0);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* b = m_nonStaticRigidBodies[i];
        if (!SolverLeavesAlone(b)) {
            moving_.push_back(b);
        } else {
            b->setHitFraction(1);
            still_.push_back(b);
        }
    }
}

// The bodies left alone are found once, at the start of the step: the solver gives none of them a
// velocity (their factors are zero), and nothing else in the step moves a body between the passes.
void IslandWorld::predictUnconstraintMotion(btScalar timeStep) {
    CollectMoving();
    for (int i = 0; i < still_.size(); ++i)
        if (!still_[i]->isStaticOrKinematicObject())
            still_[i]->setInterpolationWorldTransform(still_[i]->getWorldTransform());
    for (int i = 0; i < moving_.size(); ++i) {
        btRigidBody* b = moving_[i];
        if (b->isStaticOrKinematicObject()) continue;
        b->applyDamping(timeStep);  // velocities are integrated in the solver
        b->predictIntegratedTransform(timeStep, b->getInterpolationWorldTransform());
    }
}

void IslandWorld::createPredictiveContacts(btScalar timeStep) {
    // Bullet's own release clears the list, which frees it, and every step with a fast body grows it
    // again from nothing: emptied here, it keeps its room.
    for (int i = 0; i < m_predictiveManifolds.size(); ++i)
        m_dispatcher1->releaseManifold(m_predictiveManifolds[i]);
    m_predictiveManifolds.resize(0);
    if (moving_.size()) createPredictiveContactsInternal(&moving_[0], moving_.size(), timeStep);
}

void IslandWorld::integrateTransforms(btScalar timeStep) {
    if (m_applySpeculativeContactRestitution) {  // not used here; Bullet's own pass has it
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
        return;
    }
    for (int i = 0; i < still_.size(); ++i) {
        btRigidBody* b = still_[i];
        if (b->isActive() && !b->isStaticOrKinematicObject()) b->proceedToTransform(b->getWorldTransform());
    }
    if (moving_.size()) integrateTransformsInternal(&moving_[0], moving_.size(), timeStep);
}

// Bullet puts an island to sleep once every body in it has been slower than its thresholds for two
// seconds. In a pile of ragdolls a limb pressed against its joint limit shivers: its velocity
// flickers above the threshold step after step while it goes nowhere, and it keeps its whole island
// (often the whole pile) awake and simulated for good. So a body's motion is also judged over
// quarter seconds: one that gets less than a walking snail's pace and a slow turn further in each
// counts as resting through them. Bodies on a joint to a kinematic body (held by a hand) are left to
// Bullet's test: the hand moves them.
void IslandWorld::updateActivationState(btScalar timeStep) {
    btDiscreteDynamicsWorld::updateActivationState(timeStep);
    constexpr btScalar kWindow = 0.25f;  // seconds
    constexpr btScalar kDrift = 0.025f;  // metres per window
    constexpr btScalar kTurn = 0.1f;     // about radians per window, through the basis columns
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* b = m_nonStaticRigidBodies[i];
        int state = b->getActivationState();
        if (b->isStaticOrKinematicObject() || (state != ACTIVE_TAG && state != WANTS_DEACTIVATION)) continue;
        if (SolverLeavesAlone(b)) continue;  // frozen at rest: Bullet's test already counts it resting
        bool held = false;
        for (int k = 0; k < b->getNumConstraintRefs() && !held; ++k) {
            const btTypedConstraint* c = b->getConstraintRef(k);
            const btRigidBody& other = &c->getRigidBodyA() == b ? c->getRigidBodyB() : c->getRigidBodyA();
            held = other.isKinematicObject();
        }
        if (held) continue;
        int slot = b->getUserIndex2();
        if (slot < 0) {
            if (freeRests_.size()) {
                slot = freeRests_[freeRests_.size() - 1];
                freeRests_.pop_back();
            } else {
                slot = rests_.size();
                rests_.push_back(Rest());
            }
            b->setUserIndex2(slot);
            rests_[slot] = Rest{b->getWorldTransform(), 0, 0};
            continue;
        }
        Rest& r = rests_[slot];
        r.window += timeStep;
        if (r.window >= kWindow) {
            const btTransform& now = b->getWorldTransform();
            bool slow = (now.getOrigin() - r.anchor.getOrigin()).length2() < kDrift * kDrift;
            for (int c = 0; c < 3 && slow; ++c)
                slow = (now.getBasis().getColumn(c) - r.anchor.getBasis().getColumn(c)).length2() <
                       kTurn * kTurn;
            r.seconds = slow ? r.seconds + r.window : 0;
            r.anchor = now;
            r.window = 0;
        }
        if (r.seconds <= b->getDeactivationTime()) continue;  // Bullet's own test counts longer
        b->setDeactivationTime(r.seconds);
        if (state == ACTIVE_TAG && b->wantsSleeping()) b->setActivationState(WANTS_DEACTIVATION);
    }
}

void IslandWorld::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if ((m_forceUpdateAllAabbs || o->isActive()) &&
            o->getCollisionShape()->getShapeType() != EMPTY_SHAPE_PROXYTYPE)
            updateSingleAabb(o);
    }
}

void IslandWorld::removeRigidBody(btRigidBody* body) {
    if (int slot = body->getUserIndex2(); slot >= 0) {
        freeRests_.push_back(slot);
        body->setUserIndex2(-1);
    }
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

}  // namespace engine::internal
