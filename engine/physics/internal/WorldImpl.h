#pragma once
// Internal: the Bullet side of the physics layer. Included only by engine/physics sources.

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"

namespace engine {
class PhysicsWorld;
}

namespace engine::internal {

inline btVector3 ToBt(glm::vec3 v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(glm::quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(glm::vec3 p, glm::quat q) { return btTransform(ToBt(q), ToBt(p)); }
inline bool Finite(glm::vec3 v) { return IsFinite(v); }
inline bool Finite(const btVector3& v) { return IsFinite(ToGlm(v)); }

/// What a Bullet collision object stands for (its user index).
enum ObjectKind : int { kBodyObject = 1, kColliderObject = 2 };

struct WorldImpl;

struct ColliderState {
    explicit ColliderState(Collider& c) : owner(&c) {}
    Collider* owner;
    WorldImpl* world = nullptr;  // set while registered
    uint32_t id = 0;
    std::unique_ptr<btCollisionShape> shape;    // the leaf shape
    std::unique_ptr<btCollisionObject> object;  // own object: static colliders and triggers
    RigidBody* body = nullptr;                  // the body it belongs to
    BodyState* bodyState = nullptr;             // body->State(), kept for the report loops
    bool trigger = false;                       // mirrors owner->IsTrigger() while registered
    int layer = 0;                              // mirrors the object's layer while registered
    SceneObject* sceneObject = nullptr;         // the collider's object
    int childIndex = -1;                        // index in the body's compound, -1 when not a child
    glm::vec3 builtScale{0};
    btTransform childPose = btTransform::getIdentity();  // in the body's centre-of-mass frame
    uint64_t syncedStamp = ~0ull;
    bool shapeDirty = true;
    uint64_t listenStamp = ~0ull;  // component-set stamp at which `listens` was worked out
    bool listens = false;
    size_t slot = 0;  // index in WorldImpl::colliders
};

struct BodyState {
    explicit BodyState(RigidBody& b) : owner(&b) {}
    // What Sync and Pull read for every body every step comes first, together: with a thousand bodies
    // these structs do not stay in cache between steps, and each further line read is a miss.
    std::unique_ptr<btRigidBody> body;
    SceneObject* sceneObject = nullptr;  // the body's object
    uint64_t syncedStamp = ~0ull;
    BodyState* parentBody = nullptr;  // nearest body above this one in the hierarchy
    uint64_t writtenPull = 0;         // pull in which this body's transform was last written
    std::unique_ptr<btCompoundShape> compound;
    float dampingDt = -1;
    float maxAngular = 7;  // owner->MaxAngularVelocity(), kept by its setter
    bool shapeDirty = true;
    bool settingsDirty = true;
    bool inWorld = false;
    bool kinematic = false;  // as built
    bool frozen = false;     // dynamic with every axis frozen (or riding), as last applied
    bool riding = false;     // carried by the hierarchy on a locked joint: see UpdateRiding
    bool outOfBounds = false;
    bool poseKnown = false;    // pulledPose holds
    bool listens = false;      // read for every contact right after Pull, while this block is in cache
    bool warnedSpeed = false;  // the speed warning is given once per body
    uint64_t listenStamp = ~0ull;
    std::optional<glm::vec3> movePosition;
    std::optional<glm::quat> moveRotation;
    glm::vec3 preLinear{0}, preAngular{0};  // velocity entering the last step
    glm::vec3 comScaled{0};  // centre of mass offset from the object origin, object axes, metres
    btTransform pulledPose;  // Bullet's pose when the transform last matched it

    RigidBody* owner;
    WorldImpl* world = nullptr;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<Collider*> solids;            // child order of the compound (or the single direct shape)
    std::vector<ColliderState*> solidStates;  // the same, as states
    std::vector<Collider*> triggers;          // trigger colliders riding on this body
    bool warnedOutOfBounds = false;  // the bound warning is given once per body, however often it leaves
    bool warnedNonFinite = false;    // likewise the NaN one
    glm::vec3 lossyScale{1};
    glm::vec3 keptLinear{0}, keptAngular{0};  // velocity while out of the world
    glm::vec3 lastKinematicPos{0};
    glm::quat lastKinematicRot{1, 0, 0, 0};
    uint32_t layers = 0;        // layers of its solid colliders
    uint32_t collidesWith = 0;  // union of those layers' matrix rows
    int depth = 0;
    std::vector<Joint*> joints;   // joints that use this body on either side
    uint64_t projectedRound = 0;  // projection round in which this body was put in place
    uint64_t movingRound = 0;     // projection round in which it was the moving end of a joint left open
    size_t slot = 0;              // index in WorldImpl::bodies

    /// Bullet's centre-of-mass frame for the object placed at `origin`, turned by `rotation`.
    btTransform PoseAt(glm::vec3 origin, glm::quat rotation) const {
        return ToBt(origin + rotation * comScaled, rotation);
    }
};

struct JointState {
    explicit JointState(Joint& j) : owner(&j) {}
    Joint* owner;
    WorldImpl* world = nullptr;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    btJointFeedback feedback;
    RigidBody* builtA = nullptr;
    RigidBody* builtB = nullptr;
    bool framesDirty = true;
    bool settingsDirty = true;
    bool massWarned = false;
    bool feedbackRead = false;  // the force or torque was read: Bullet keeps writing them
    int iterations = -1;        // solver iterations its bodies ask for; -1: the world's count
    bool watched = false;       // Bullet writes its forces (breakable or read), checked after each step
    bool locked = false;        // every axis limited to its built pose, as last configured
    size_t slot = 0;            // index in WorldImpl::joints
    uint64_t openRound = 0;     // projection round in which it was left to project
    uint64_t doneRound = 0;     // projection round in which it was projected (or found closed)
};

/// One touching collider pair gathered after a step, oriented from collider `a` (lower id).
struct PairRecord {
    static constexpr int kMaxPoints = 8;
    struct Point {  // left uninitialised: records are refilled every step
        glm::vec3 point, normal;
        float separation;
    };
    uint64_t key = 0;
    uint32_t a = 0, b = 0;
    Collider* ca = nullptr;
    Collider* cb = nullptr;
    bool trigger = false;
    bool delivered = false;  // an enter or stay went out: the pair is "touching" for the next step
    bool silent = false;     // no component on either side listens: nothing to gather or deliver
    int pointCount = 0;
    glm::vec3 impulse{0};                  // on a
    glm::vec3 relativeVelocity{0};         // b minus a
    std::array<Point, kMaxPoints> points;  // as seen from a
};

struct PrevPair {
    uint64_t key = 0;
    uint32_t a = 0, b = 0;
    bool trigger = false;
};

struct WorldImpl {
    explicit WorldImpl(PhysicsWorld& owner);
    ~WorldImpl();

    PhysicsWorld& owner;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;

    std::vector<BodyState*> bodies;
    std::vector<ColliderState*> colliders;
    std::vector<uint8_t> ownObjects;  // per slot of `colliders`: it has a Bullet object of its own
    std::vector<JointState*> joints;
    std::unordered_map<uint32_t, Collider*> live;  // collider id -> collider, while registered
    std::unordered_set<uint64_t> ignored;          // collider id pairs
    bool bodiesOrderDirty = true;
    bool stepping = false;
    bool syncingForStep = false;  // the Sync right before a step, which refits active boxes itself
    uint32_t nextId = 1;
    float lastDt = 0.02f;

    // Pull: world-to-local of the parents that bodies were written under, reused while they hold.
    struct ParentInverse {
        const Transform* parent = nullptr;
        uint64_t stamp = 0;
        glm::mat4 inverse{1};
        glm::quat inverseRotation{1, 0, 0, 0};
    };
    std::array<ParentInverse, 64> parentInverses;

    // Sync: world rotations and scale products (LossyScale) of the objects above bodies, each
    // worked out once per sync from its parent's (an animated skeleton moves every bone, and walking
    // each bone's chain to the root again costs its depth). Reused while the object's stamp holds.
    struct WorldRotation {
        const Transform* transform = nullptr;
        uint64_t stamp = 0;
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 scale{1};
        uint64_t sync = 0;  // the sync that filled it: older ones may name transforms gone since
    };
    // Room for a hundred skeletons' bones: with fewer slots than parents, entries evict each other
    // and chains are walked again.
    std::vector<WorldRotation> worldRotations = std::vector<WorldRotation>(4096);
    uint64_t syncCount = 0;

    // Reports.
    uint64_t pullCount = 0;
    std::vector<PairRecord> pairs;
    std::vector<int> order;                 // pairs sorted by key
    std::vector<PrevPair> previous, exits;  // touching after the last step, sorted by key
    std::vector<uint8_t> stays;             // per pair: it was touching before
    std::vector<ContactPoint> pointsA, pointsB;
    std::vector<Component*> targets;

    // Projection.
    std::vector<JointState*> projectOpen;
    std::vector<JointState*> projectQueue;
    uint64_t projectRound = 0;

    // Queries.
    std::vector<RaycastHit> hitScratch;

    // Registration (component hooks).
    void AddBody(RigidBody& b);
    void RemoveBody(RigidBody& b);
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);
    /// Finds the collider's body again (hierarchy or body set changed).
    void Rebind(Collider& c);
    void RebindSubtree(SceneObject& root);
    void LayerChanged(Collider& c);
    void RefreshProxy(btCollisionObject* object);

    // Step phases.
    static constexpr uint32_t kAllLayers = ~0u;
    /// Places what moved and builds what changed; `layers`: only what a query on them can hit.
    void Sync(float dt, uint32_t layers = kAllLayers);
    void Step(float dt);
    void Pull();
    /// A kinematic body placed farther than PhysicsSettings::kPlacementSpeed covers in a step reports no
    /// velocity for it, and the dynamic bodies jointed to it are placed along; `from` is where it was.
    void SettleKinematicTeleport(BodyState& s, const btTransform& from);
    /// Puts a body whose state became NaN or infinite back on its transform and rests it (logged once).
    void StopNonFiniteBody(BodyState& s);
    /// Warns once per body whose speed passes PhysicsSettings::kSaneSpeed.
    void WarnAboveSaneSpeed(BodyState& s);
    void CheckJoints();
    /// Joint projection (Joint::EnableProjection), between the solver and Pull.
    void ProjectJoints();
    void GatherPairs();
    void Deliver();

    // Helpers.
    RigidBody* FindBodyFor(const Collider& c) const;
    void Attach(Collider& c, RigidBody* body);
    void Detach(Collider& c);
    void MarkOwnObject(const ColliderState& s);
    void BuildColliderShape(Collider& c);
    void RebuildBody(BodyState& s);
    void ApplyBodySettings(BodyState& s, float dt);
    /// `rotation`: the object's world rotation when the caller has it already.
    void PushBody(BodyState& s, uint64_t stamp, const glm::quat* rotation = nullptr);
    void WriteBodyPose(BodyState& s, glm::vec3 position, glm::quat rotation);
    void PushOwnObject(ColliderState& s);
    void UpdateChildPoses(BodyState& s);
    void RemoveBodyFromWorld(BodyState& s);
    void AddBodyToWorld(BodyState& s);
    void DestroyConstraint(JointState& j);
    void SyncJoint(JointState& j);
    void BuildJoint(JointState& j);
    void UpdateJointSolving(JointState& j);
    void UpdateRiding(JointState& j);
    void SetRiding(BodyState& s, bool riding);
    btTransform BodyPose(const BodyState& s) const;  // centre-of-mass frame from the transform
    /// t.Rotation() and t.LossyScale() through `worldRotations`.
    void CachedFrame(const Transform& t, glm::quat* rotation, glm::vec3* scale);
    glm::quat CachedRotation(const Transform& t);
    btTransform ColliderWorldPose(const Collider& c) const;
    Collider* ColliderOf(const btCollisionObject* object, int index) const;
    ColliderState* StateOf(const btCollisionObject* object, int index) const;
    bool Listens(ColliderState& c);
    bool Listens(const btCollisionObject* object);
    bool Ignored(uint32_t a, uint32_t b) const;
    bool PairAllowed(const Collider& a, const Collider& b) const;
    void UpdateBodyLayers(BodyState& s);
};

inline uint64_t PairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

/// Whether a collider takes part in the world right now (registered, enabled, object active).
bool ColliderLive(const Collider* c);
/// Components that hear a collider's reports: those on its object, then on its body's object,
/// leaving out the physics components themselves (they never listen). Reads only pointers.
void CollectListeners(const ColliderState& c, std::vector<Component*>& out);
bool HasListeners(const ColliderState& c);

}  // namespace engine::internal
