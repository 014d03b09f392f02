#pragma once
// Internal: Bullet's discrete world with the constraint solve organised per island through an index.
// Bullet finds each island's joints by scanning the whole sorted joint list from the start, once per
// island; with many ragdolls that scan grows with islands × joints. Here the sorted list is cut into
// per-island runs once per step. Islands are solved and batched as Bullet does, less what the solver
// would only visit (disabled joints, bodies frozen at rest), so results are the same (bit for bit
// while every joint is enabled; with disabled ones left out first, equal keys may sort otherwise).

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::internal {

// Bullet's solver sizes its pools to exactly the group in hand: while a pile of ragdolls grows
// island by island, nearly every step meets a group a little larger than any before and goes to
// the heap. This one reserves twice what a larger group needs, so growth is rare.
class PoolingSolver : public btSequentialImpulseConstraintSolver {
  protected:
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                          btPersistentManifold** manifolds, int numManifolds,
                                          btTypedConstraint** joints, int numJoints,
                                          const btContactSolverInfo& info, btIDebugDraw* drawer) override;
};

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
    // Sleep by pose as well as by velocity: see the source.
    void updateActivationState(btScalar timeStep) override;

  public:
    // An empty shape touches nothing and no query finds it, so its box is never read: bodies with
    // no collider (grab points, pivots) are not refitted.
    void updateAabbs() override;

  public:
    void removeRigidBody(btRigidBody* body) override;

  private:
    struct Islands;
    Islands* islands_;
    btAlignedObjectArray<btRigidBody*> moving_;  // the non-static bodies that are not frozen at rest
    btAlignedObjectArray<btRigidBody*> still_;   // and those that are
    // A body's pose at the start of its current window, the window's length so far, and how long
    // it has moved slowly; a body's slot is its user index 2.
    struct Rest {
        btTransform anchor;
        btScalar window = 0;
        btScalar seconds = 0;
    };
    btAlignedObjectArray<Rest> rests_;
    btAlignedObjectArray<int> freeRests_;

    void CollectMoving();
};

}  // namespace engine::internal
