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

struct ByIsland {
    bool operator()(const btTypedConstraint* a, const btTypedConstraint* b) const {
        return IslandOf(a) < IslandOf(b);
    }
};

}  // namespace

struct IslandWorld::Islands : btSimulationIslandManager::IslandCallback {
    btConstraintSolver* solver = nullptr;
    btDispatcher* dispatcher = nullptr;
    btContactSolverInfo* info = nullptr;
    btIDebugDraw* drawer = nullptr;
    btAlignedObjectArray<btTypedConstraint*> sorted;  // joints by island, cut into runs
    std::vector<int> runStart, runIsland;    // run i covers sorted[runStart[i], runStart[i + 1])
    // Small islands are batched into one solve, as Bullet does.
    btAlignedObjectArray<btCollisionObject*> bodies;
    btAlignedObjectArray<btPersistentManifold*> manifolds;
    btAlignedObjectArray<btTypedConstraint*> joints;

    void Setup(btContactSolverInfo& solverInfo, btAlignedObjectArray<btTypedConstraint*>& all) {
        info = &solverInfo;
        // Bullet's own sort, so every island sees its joints in the order Bullet would give them.
        sorted.copyFromArray(all);
        sorted.quickSort(ByIsland());
        runStart.clear();
        runIsland.clear();
        for (int i = 0; i < sorted.size(); ++i) {
            int island = IslandOf(sorted[i]);
            if (runIsland.empty() || runIsland.back() != island) {
                runStart.push_back(i);
                runIsland.push_back(island);
            }
        }
        runStart.push_back(sorted.size());
        bodies.resize(0);
        manifolds.resize(0);
        joints.resize(0);
    }

    void processIsland(btCollisionObject** islandBodies, int bodyCount, btPersistentManifold** islandManifolds,
                       int manifoldCount, int islandId) override {
        if (islandId < 0) {  // islands not split: everything in one solve
            solver->solveGroup(islandBodies, bodyCount, islandManifolds, manifoldCount,
                               sorted.size() ? &sorted[0] : nullptr, sorted.size(), *info,
                               drawer, dispatcher);
            return;
        }
        btTypedConstraint** first = nullptr;
        int count = 0;
        auto run = std::lower_bound(runIsland.begin(), runIsland.end(), islandId);
        if (run != runIsland.end() && *run == islandId) {
            size_t r = static_cast<size_t>(run - runIsland.begin());
            first = &sorted[runStart[r]];
            count = runStart[r + 1] - runStart[r];
        }
        if (info->m_minimumSolverBatchSize <= 1) {
            solver->solveGroup(islandBodies, bodyCount, islandManifolds, manifoldCount, first, count, *info, drawer,
                               dispatcher);
            return;
        }
        for (int i = 0; i < bodyCount; ++i) bodies.push_back(islandBodies[i]);
        for (int i = 0; i < manifoldCount; ++i) manifolds.push_back(islandManifolds[i]);
        for (int i = 0; i < count; ++i) joints.push_back(first[i]);
        if (joints.size() + manifolds.size() > info->m_minimumSolverBatchSize) Flush();
    }

    void Flush() {
        solver->solveGroup(bodies.size() ? &bodies[0] : nullptr, bodies.size(),
                           manifolds.size() ? &manifolds[0] : nullptr, manifolds.size(),
                           joints.size() ? &joints[0] : nullptr, joints.size(), *info, drawer, dispatcher);
        bodies.resize(0);
        manifolds.resize(0);
        joints.resize(0);
    }
};

IslandWorld::IslandWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                         btCollisionConfiguration* config)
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
    islands_->Flush();
    m_constraintSolver->allSolved(info, m_debugDrawer);
}

}  // namespace engine::internal
