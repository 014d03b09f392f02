#pragma once
// Internal: Bullet's discrete world with the constraint solve organised per island through an index.
// Bullet finds each island's joints by scanning the whole sorted joint list from the start, once per
// island; with many ragdolls that scan grows with islands × joints. Here the sorted list is cut into
// per-island runs once per step. Islands are solved and batched as Bullet does, less what the solver
// would only visit (disabled joints, bodies frozen at rest), so results are the same.

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::internal {

class IslandWorld : public btDiscreteDynamicsWorld {
  public:
    IslandWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* config);
    ~IslandWorld() override;

  protected:
    void solveConstraints(btContactSolverInfo& info) override;
    // Bodies frozen on every axis and at rest are not moved by a step: these pass them over.
    void predictUnconstraintMotion(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
    void integrateTransforms(btScalar timeStep) override;

  private:
    struct Islands;
    Islands* islands_;
    btAlignedObjectArray<btRigidBody*> moving_;  // the non-static bodies that are not frozen at rest

    void CollectMoving();
};

}  // namespace engine::internal
