#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/internal/IslandWorld.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine {
namespace internal {

bool ColliderLive(const Collider* c) { return c && c->State().world && c->IsActiveAndEnabled(); }

namespace {

// The user index is the tag that says what the untyped user pointer refers to: RebuildBody tags
// body objects and PushOwnObject tags single collider objects. Casting without this test would
// read one state type as the other.
BodyState* BodyOf(const btCollisionObject* o) {
    return o->getUserIndex() == kBodyObject ? static_cast<BodyState*>(o->getUserPointer()) : nullptr;
}
ColliderState* OwnColliderOf(const btCollisionObject* o) {
    return o->getUserIndex() == kColliderObject ? static_cast<ColliderState*>(o->getUserPointer()) : nullptr;
}

/// What the pair filter needs to know about one collision object.
struct Side {
    // For a trigger this is the body it rides on, which lets the filter drop the pair of a body
    // with its own trigger. It stays null for a static collider.
    BodyState* body = nullptr;
    ColliderState* single = nullptr;  // the one collider it stands for, when there is exactly one
    bool trigger = false;
    bool dynamicSolid = false;
    // Bit n is set when a collider in the object is on layer n; collidesWith is the union of those
    // layers' rows of the collision matrix.
    uint32_t layers = 0;
    uint32_t collidesWith = 0;
};

// A body with several solids is described by the union of their layers and masks, so the pair
// filter can let through a pair of which only some colliders may touch. ChildPairAllowed then
// decides collider by collider. The cached values are read here, so they must be up to date before
// a proxy is added or refreshed.
Side Describe(const btCollisionObject* o) {
    Side s;
    if (BodyState* b = BodyOf(o)) {
        s.body = b;
        // With two or more solids, single stays null: rejecting the whole body for one ignored
        // collider would also lose the contacts of its other colliders.
        if (b->solids.size() == 1) s.single = &b->solids[0]->State();
        s.dynamicSolid = !b->kinematic;
        s.layers = b->layers;
        s.collidesWith = b->collidesWith;
    } else if (ColliderState* c = OwnColliderOf(o)) {
        s.single = c;
        s.body = c->body ? &c->body->State() : nullptr;
        s.trigger = c->trigger;
        int layer = c->layer;
        s.layers = 1u << layer;
        s.collidesWith = PhysicsSettings::Instance().CollisionMask(layer);
    }
    return s;
}

// Bullet asks this when two bounding boxes begin to overlap, not on each step. A changed layer or
// ignore pair therefore has no effect on an existing overlap until RefreshProxy makes Bullet ask
// again.
class LayerFilter : public btOverlapFilterCallback {
  public:
    explicit LayerFilter(WorldImpl& w) : w_(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        Side a = Describe(static_cast<const btCollisionObject*>(p0->m_clientObject));
        Side b = Describe(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a.body && !b.body) return false;          // static with static never meet
        if (a.body && a.body == b.body) return false;  // a trigger riding on its own body
        // Solid pairs need something that moves by physics; triggers need any body.
        if (!a.trigger && !b.trigger && !a.dynamicSolid && !b.dynamicSolid) return false;
        // One direction is enough only because the layer matrix is symmetric; with an asymmetric
        // one the answer would depend on which proxy came first.
        if (!(a.layers & b.collidesWith)) return false;
        if (a.single && b.single && w_.Ignored(a.single->id, b.single->id)) return false;
        return true;
    }

  private:
    WorldImpl& w_;
};

// Children of compound shapes are filtered here (per collider), since one body holds them all.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    // BuildColliderShape stores the owning collider state in the shape. A shape without one, such
    // as a compound itself, gives null and is let through, leaving the decision to its children.
    auto* c0 = static_cast<ColliderState*>(s0->getUserPointer());
    auto* c1 = static_cast<ColliderState*>(s1->getUserPointer());
    if (!c0 || !c1 || !c0->world || !c1->world) return true;
    if (!PhysicsSettings::Instance().LayersCollide(c0->layer, c1->layer)) return false;
    // Ignored pairs are kept per world, so the set is consulted only when both colliders belong to
    // the same one.
    return !(c0->world == c1->world && c0->world->Ignored(c0->id, c1->id));
}

/// Bullet damping factor d with (1 − d)^dt = 1 / (1 + drag·dt).
float DampingFor(float drag, float dt) {
    // Bullet multiplies velocity by (1 − d)^dt in a step. With drag 1 and dt 0.02 the wanted
    // factor is 1 / 1.02 = 0.980; raised to the power 50 it gives 0.371, so d is about 0.629. The
    // result depends on dt, so Sync reapplies the settings when the step length changes.
    if (drag <= 0 || dt <= 0) return 0;
    double keep = std::pow(1.0 / (1.0 + double(drag) * dt), 1.0 / dt);
    return static_cast<float>(std::clamp(1.0 - keep, 0.0, 1.0));
}

/// O(1) removal from a world list; the moved element learns its new slot.
template <class T>
void SwapRemove(std::vector<T*>& list, T* item) {
    // The stored slot is checked against the list first, so an item that is not there leaves the
    // list alone. Removing the last element works too, as it is assigned to itself and popped. The
    // order of the list is lost, which is why RemoveBody asks for a new sort.
    size_t i = item->slot;
    if (i >= list.size() || list[i] != item) return;
    list[i] = list.back();
    list[i]->slot = i;
    list.pop_back();
}

// A root object has depth 0 and its child 1. Sorting by this number puts a body ahead of the
// bodies below it in the hierarchy.
int Depth(const SceneObject& o) {
    int d = 0;
    for (const SceneObject* p = o.ParentObject(); p; p = p->ParentObject()) ++d;
    return d;
}

// The distance limit is squared: 1e-12 means one micrometre. The quaternion dot product is the
// cosine of half the angle between the rotations, so the second limit allows about a thousandth of
// a radian. Its inner absolute value is needed because q and −q are the same rotation.
bool NearlyEqual(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
           std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}

/// Within a micrometre and a microradian: what a body at rest drifts by in float round-off.
bool SamePose(const btTransform& a, const btTransform& b) {
    // Comparing basis rows notices much smaller turns than NearlyEqual does: a turn of 1e-5 rad
    // shifts a row by about 1e-5, whose square of 1e-10 is well over the limit.
    if ((a.getOrigin() - b.getOrigin()).length2() >= 1e-12f) return false;
    for (int r = 0; r < 3; ++r)
        if ((a.getBasis()[r] - b.getBasis()[r]).length2() >= 1e-12f) return false;
    return true;
}

}  // namespace

// --- construction --------------------------------------------------------------------------------

WorldImpl::WorldImpl(PhysicsWorld& o) : owner(o) {
    // Bullet keeps contact manifolds and pair algorithms in fixed pools and goes to the heap once
    // they are used up, every step; a pile of a hundred ragdolls passes its default 4096 of each.
    // The pools are reserved, not touched, until used.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 16384;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 16384;
    config = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<PoolingSolver>();
    world = std::make_unique<IslandWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    filter = std::make_unique<LayerFilter>(*this);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    world->setGravity(ToBt(PhysicsSettings::Instance().gravity));
    btContactSolverInfo& info = world->getSolverInfo();
    info.m_splitImpulse = 1;  // penetration recovery without adding energy
    info.m_numIterations = PhysicsSettings::Instance().defaultSolverIterations;
    // A pair's points and a collider's listeners fit from the first contact on: no growth mid-play.
    pointsA.reserve(PairRecord::kMaxPoints);
    pointsB.reserve(PairRecord::kMaxPoints);
    targets.reserve(16);
    gCompoundChildShapePairCallback = ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = ChildPairAllowed;
}

// Constraints go first because they refer to bodies, then bodies, then separate collider objects.
// The component states can outlive this world: with their world pointer cleared, a later
// RemoveJoint, RemoveBody or RemoveCollider returns at its first test.
WorldImpl::~WorldImpl() {
    // Components normally leave before the world; drop what is left without touching them again.
    for (JointState* j : joints) {
        if (j->constraint) world->removeConstraint(j->constraint.get());
        j->constraint.reset();
        j->world = nullptr;
        j->builtA = j->builtB = nullptr;
    }
    for (BodyState* b : bodies) {
        if (b->inWorld) world->removeRigidBody(b->body.get());
        b->body.reset();
        b->compound.reset();
        b->inWorld = false;
        b->world = nullptr;
        b->solids.clear();
        b->triggers.clear();
        b->joints.clear();
    }
    for (ColliderState* c : colliders) {
        if (c->object) world->removeCollisionObject(c->object.get());
        c->object.reset();
        c->world = nullptr;
        c->body = nullptr;
    }
}

// --- registration --------------------------------------------------------------------------------

RigidBody* WorldImpl::FindBodyFor(const Collider& c) const {
    // The search starts at the collider's own object and goes up, so the nearest registered body
    // wins. Bodies of another world, or not registered yet, are passed over.
    for (const SceneObject* o = &c.Object(); o; o = o->ParentObject()) {
        for (auto& comp : o->Components()) {
            auto* b = dynamic_cast<RigidBody*>(comp.get());
            if (b && b->State().world == this) return b;
        }
    }
    return nullptr;
}

// Only registers the body; its Bullet object is built by RebuildBody in the next Sync, as
// shapeDirty is set. Adding a body twice does nothing.
void WorldImpl::AddBody(RigidBody& b) {
    BodyState& s = b.State();
    if (s.world) return;
    s.world = this;
    s.shapeDirty = s.settingsDirty = true;
    s.syncedStamp = ~0ull;
    s.depth = Depth(b.Object());
    s.sceneObject = &b.Object();
    s.slot = bodies.size();
    bodies.push_back(&s);
    bodiesOrderDirty = true;
    // Colliders registered earlier may be static or belong to a body higher up. If this body is
    // now the nearest one above them they move here: with a body on a root and a collider on its
    // child, adding a body to the child takes the collider away from the root.
    std::vector<Collider*> found;
    b.Object().GetComponentsInChildren(found, true);
    for (Collider* c : found)
        if (c->State().world == this && c->State().body != FindBodyFor(*c)) Rebind(*c);
}

void WorldImpl::RemoveBody(RigidBody& b) {
    BodyState& s = b.State();
    if (s.world != this) return;
    // Reports run after Bullet's step returns, so every removal lands between steps.
    FISTFUL_ASSERT(!stepping, "physics objects are removed only between steps");
    // Joints go before their bodies: Bullet must never see a constraint on a removed body.
    std::vector<Joint*> using_ = s.joints;
    for (Joint* j : using_) DestroyConstraint(j->State());
    // The velocities outlive the Bullet body. If the component is registered again, RebuildBody
    // starts the new body with them.
    if (s.body) {
        s.keptLinear = ToGlm(s.body->getLinearVelocity());
        s.keptAngular = ToGlm(s.body->getAngularVelocity());
        RemoveBodyFromWorld(s);
    }
    // Cleared before the riders look for a new owner: FindBodyFor accepts only bodies registered
    // here and would otherwise hand them back to this one.
    s.world = nullptr;
    SwapRemove(bodies, &s);
    bodiesOrderDirty = true;
    std::vector<Collider*> riders = s.solids;
    riders.insert(riders.end(), s.triggers.begin(), s.triggers.end());
    s.solids.clear();
    s.triggers.clear();
    // Former solids and triggers pass to the next body up the hierarchy. Where there is none,
    // Attach marks them to be pushed as separate static objects in the next Sync.
    for (Collider* c : riders) {
        c->State().body = nullptr;
        c->State().bodyState = nullptr;
        c->State().childIndex = -1;
        if (c->State().world == this) Attach(*c, FindBodyFor(*c));
    }
    s.body.reset();
    s.compound.reset();
    s.empty.reset();
}

// The id is given once and kept through removal, so ignored pairs still hold after a collider
// leaves and returns. Zero means no id yet; IgnoreCollision may have assigned one before this
// call.
void WorldImpl::AddCollider(Collider& c) {
    ColliderState& s = c.State();
    if (s.world) return;
    s.world = this;
    if (s.id == 0) s.id = nextId++;
    s.shapeDirty = true;
    s.syncedStamp = ~0ull;
    s.slot = colliders.size();
    colliders.push_back(&s);
    // This array runs parallel to colliders and needs its entry before Attach, which writes the
    // real flag through MarkOwnObject.
    ownObjects.push_back(0);
    live[s.id] = &c;
    Attach(c, FindBodyFor(c));
}

void WorldImpl::RemoveCollider(Collider& c) {
    ColliderState& s = c.State();
    if (s.world != this) return;
    Detach(c);
    s.world = nullptr;
    // The same swap removal as SwapRemove does, carried out on the parallel flag array. It has to
    // come first, while s.slot still names this collider's place; otherwise the flags would belong
    // to the wrong colliders.
    if (s.slot < colliders.size() && colliders[s.slot] == &s) {
        ownObjects[s.slot] = ownObjects.back();
        ownObjects.pop_back();
    }
    SwapRemove(colliders, &s);
    live.erase(s.id);
    s.shape.reset();
    s.shapeDirty = true;
}

// Decides how a collider enters Bullet. A solid one with a body becomes part of that body's shape,
// while a trigger or a collider without a body gets a separate collision object. It also refreshes
// the cached trigger flag, layer and object that the filters and Sync read.
void WorldImpl::Attach(Collider& c, RigidBody* body) {
    ColliderState& s = c.State();
    s.body = body;
    s.bodyState = body ? &body->State() : nullptr;
    s.trigger = c.IsTrigger();
    s.layer = c.Object().Layer();
    s.sceneObject = &c.Object();
    s.childIndex = -1;
    s.listenStamp = ~0ull;  // listeners are looked up on the body's object too
    if (body && !c.IsTrigger()) {
        BodyState& b = body->State();
        b.solids.push_back(&c);
        b.shapeDirty = true;
        b.listenStamp = ~0ull;
        MarkOwnObject(s);
        return;
    }
    // A trigger cannot share its body's object, because Bullet's no-contact-response flag applies
    // to a whole collision object.
    if (body) body->State().triggers.push_back(&c);
    s.syncedStamp = ~0ull;  // its own object is created (or moved) in the next sync
    MarkOwnObject(s);
}

// Sync looks at this flag array, not at every collider's state, to find the ones it pushes itself.
void WorldImpl::MarkOwnObject(const ColliderState& s) {
    if (s.world == this && s.slot < colliders.size() && colliders[s.slot] == &s)
        ownObjects[s.slot] = !(s.body && !s.trigger);
}

// Undoes Attach but keeps the id and the built shape, so Rebind can move a collider to another
// body without building its shape anew.
void WorldImpl::Detach(Collider& c) {
    ColliderState& s = c.State();
    if (s.object) {
        world->removeCollisionObject(s.object.get());
        s.object.reset();
    }
    if (s.body) {
        BodyState& b = s.body->State();
        // Losing a solid changes the body's shape and mass distribution, so it needs a rebuild.
        // Losing a trigger does not.
        if (std::erase(b.solids, &c)) b.shapeDirty = true;
        std::erase(b.triggers, &c);
        b.listenStamp = ~0ull;
    }
    s.body = nullptr;
    s.bodyState = nullptr;
    s.childIndex = -1;
    MarkOwnObject(s);
}

void WorldImpl::Rebind(Collider& c) {
    if (c.State().world != this) return;
    Detach(c);
    Attach(c, FindBodyFor(c));
}

// Brings bindings up to date after root has a new place in the hierarchy. Only colliders whose
// nearest body really changed are rebound. Depths are then recomputed for bodies at or below root,
// and the dirty flag makes the next Sync sort them and look up their parent bodies again.
void WorldImpl::RebindSubtree(SceneObject& root) {
    std::vector<Collider*> found;
    root.GetComponentsInChildren(found, true);
    for (Collider* c : found)
        if (c->State().world == this && c->State().body != FindBodyFor(*c)) Rebind(*c);
    for (BodyState* b : bodies)
        if (&b->owner->Object() == &root ||
            b->owner->Object().GetTransform().IsChildOf(root.GetTransform())) {
            b->depth = Depth(b->owner->Object());
            bodiesOrderDirty = true;
        }
}

// No constraint is made here. SyncJoint handles the dirty flags at the end of Sync, when the
// bodies have been built and placed.
void WorldImpl::AddJoint(Joint& j) {
    JointState& s = j.State();
    if (s.world) return;
    s.world = this;
    s.framesDirty = s.settingsDirty = true;
    s.slot = joints.size();
    joints.push_back(&s);
}

void WorldImpl::RemoveJoint(Joint& j) {
    JointState& s = j.State();
    if (s.world != this) return;
    DestroyConstraint(s);
    s.world = nullptr;
    SwapRemove(joints, &s);
}

// Bullet removes the object's broadphase entry and creates it again, which drops its pairs and
// runs them through LayerFilter anew. An object that is not in the world has no handle and is
// skipped.
void WorldImpl::RefreshProxy(btCollisionObject* object) {
    if (object && object->getBroadphaseHandle()) world->refreshBroadphaseProxy(object);
}

// The cached layer, and for a solid the body's union, are updated before the proxy is refreshed,
// because the filter reads those cached values during the refresh.
void WorldImpl::LayerChanged(Collider& c) {
    ColliderState& s = c.State();
    if (s.world != this) return;
    s.layer = c.Object().Layer();
    if (s.object) RefreshProxy(s.object.get());
    if (s.body && !c.IsTrigger()) {
        BodyState& b = s.body->State();
        UpdateBodyLayers(b);
        if (b.inWorld) RefreshProxy(b.body.get());
    }
}

// Solids on layers 3 and 5 give layers = 8 | 32 = 40, and collidesWith joins the masks of both. A
// body without solids keeps 0 in both and so passes the pair filter with nothing.
void WorldImpl::UpdateBodyLayers(BodyState& s) {
    s.layers = 0;
    s.collidesWith = 0;
    for (Collider* c : s.solids) {
        int layer = c->State().layer;
        s.layers |= 1u << layer;
        s.collidesWith |= PhysicsSettings::Instance().CollisionMask(layer);
    }
}

bool WorldImpl::Ignored(uint32_t a, uint32_t b) const {
    // Callers pass the ids in either order, so PairKey must give the same key for both. The empty
    // test skips the key and the lookup while nothing is ignored.
    return !ignored.empty() && ignored.count(PairKey(a, b));
}

bool WorldImpl::PairAllowed(const Collider& a, const Collider& b) const {
    if (!PhysicsSettings::Instance().LayersCollide(a.Object().Layer(), b.Object().Layer())) return false;
    return !Ignored(a.State().id, b.State().id);
}

// --- shapes and bodies -----------------------------------------------------------------------------

void WorldImpl::BuildColliderShape(Collider& c) {
    // The absolute scale makes a mirrored object as large as its unmirrored twin. On refused
    // values the shape becomes null, yet shapeDirty is cleared all the same: PushOwnObject then
    // returns early instead of logging the same error on each step.
    ColliderState& s = c.State();
    glm::vec3 scale = glm::abs(c.GetTransform().LossyScale());
    std::string error;
    btCollisionShape* shape = c.BuildShape(scale, error);
    if (!shape) {
        Log::Error(c.TypeName() + " on '" + c.Object().Path() + "': " + error + "; the collider is left out");
    } else {
        shape->setUserPointer(&s);
    }
    s.shape.reset(shape);
    s.builtScale = scale;
    s.shapeDirty = false;
}

// Bullet places a body by its centre of mass, not by its object's origin. With comScaled (0, 1, 0)
// and an unrotated object at (5, 0, 0), the Bullet pose is at (5, 1, 0). Pull reverses this by
// subtracting r * comScaled.
btTransform WorldImpl::BodyPose(const BodyState& s) const {
    const Transform& t = s.owner->GetTransform();
    return s.PoseAt(t.Position(), t.Rotation());
}

void WorldImpl::CachedFrame(const Transform& t, glm::quat* rotation, glm::vec3* scale) {
    const Transform* parent = t.Parent();
    if (!parent) {
        *rotation = t.LocalRotation();
        *scale = t.LocalScale();
        return;
    }
    WorldRotation& cached =
        worldRotations[(reinterpret_cast<uintptr_t>(parent) >> 4) % worldRotations.size()];
    uint64_t stamp = parent->ChangeStamp();
    if (cached.sync != syncCount || cached.transform != parent || cached.stamp != stamp) {
        glm::quat above;
        glm::vec3 aboveScale;
        CachedFrame(*parent, &above, &aboveScale);  // may take this slot for an ancestor: fill it after
        cached = {parent, stamp, above, aboveScale, syncCount};
    }
    *rotation = cached.rotation * t.LocalRotation();
    *scale = cached.scale * t.LocalScale();
}

glm::quat WorldImpl::CachedRotation(const Transform& t) {
    glm::quat rotation;
    glm::vec3 scale;
    CachedFrame(t, &rotation, &scale);
    return rotation;
}

btTransform WorldImpl::ColliderWorldPose(const Collider& c) const {
    // The centre goes through the full transform, scale included, but the pose carries no scale;
    // that is already built into the shape.
    const Transform& t = c.GetTransform();
    return ToBt(t.TransformPoint(c.Center()), t.Rotation());
}

void WorldImpl::RemoveBodyFromWorld(BodyState& s) {
    if (s.inWorld) world->removeRigidBody(s.body.get());
    s.inWorld = false;
}

void WorldImpl::AddBodyToWorld(BodyState& s) {
    if (s.inWorld) return;
    // Our filter decides every pair; let Bullet's own group test pass everything.
    world->addRigidBody(s.body.get(), -1, -1);
    s.inWorld = true;
}

// Rebuilds shape, mass, inertia and pose together, since each depends on the one before. An
// existing btRigidBody is reused and keeps its address and its velocity. The body leaves the world
// for the change, because Bullet sorts bodies into moving and static ones when they are added.
void WorldImpl::RebuildBody(BodyState& s) {
    RigidBody& o = *s.owner;
    const Transform& t = o.GetTransform();
    s.lossyScale = glm::abs(t.LossyScale());
    // Shapes that have not changed are reused. A collider with refused values has no shape and is
    // tried again on each rebuild.
    for (Collider* c : s.solids)
        if (c->State().shapeDirty || !c->State().shape) BuildColliderShape(*c);

    // Child placement in the object's frame (unrotated, metres), then the centre of mass.
    glm::quat bodyRot = t.Rotation();
    glm::quat inv = glm::inverse(bodyRot);
    glm::vec3 origin = t.Position();
    std::vector<std::pair<Collider*, btTransform>> placed;
    glm::vec3 weighted(0);
    float volume = 0;
    for (Collider* c : s.solids) {
        if (!c->State().shape) continue;
        glm::vec3 p = inv * (c->GetTransform().TransformPoint(c->Center()) - origin);
        glm::quat r = inv * c->GetTransform().Rotation();
        placed.push_back({c, ToBt(p, r)});
        // Volume acts as mass at uniform density: volumes 1 and 3 at heights 0 and 4 m put the
        // centre at 12 / 4 = 3 m. The small floor keeps the division defined when a collider has
        // no volume.
        float v = std::max(c->Volume(c->State().builtScale), 1e-9f);
        weighted += p * v;
        volume += v;
    }
    // The automatic centre comes from placements already in metres. One set by hand is in the
    // object's local units and needs the scale: 0.5 at scale 2 becomes 1 m.
    if (o.AutomaticCenterOfMass())
        s.comScaled = volume > 0 ? weighted / volume : glm::vec3(0);
    else
        s.comScaled = o.CenterOfMass() * s.lossyScale;

    // One centred collider is used directly, and so is one on the body's own object that sits unturned
    // on the centre of mass (its offset is the centre of mass offset; nothing but its own settings can
    // move it). Anything else goes into a compound.
    btCollisionShape* shape = nullptr;
    s.compound.reset();
    for (Collider* c : s.solids) c->State().childIndex = -1;
    bool centred = placed.size() == 1 && glm::length(s.comScaled) < 1e-6f &&
                   NearlyEqual(placed[0].second, btTransform::getIdentity());
    // A lone capsule with centre (0, 1, 0) on the body's object has its automatic centre of mass
    // there too, so the remaining offset is zero and it is used directly. A centre of mass set
    // elsewhere leaves an offset and leads to a compound.
    bool onCentre = placed.size() == 1 && &placed[0].first->Object() == &o.Object() &&
                    NearlyEqual(btTransform(placed[0].second.getRotation(),
                                            placed[0].second.getOrigin() - ToBt(s.comScaled)),
                                btTransform::getIdentity());
    bool direct = centred || onCentre;
    // Such an off-origin collider used to ride in a one-child compound, whose inertia is that of its
    // bounding box; direct use keeps that inertia, so bodies turn as they always have.
    bool boxInertia = direct && !centred;
    if (direct) {
        shape = placed[0].first->State().shape.get();
        placed[0].first->State().childPose = btTransform::getIdentity();
    } else if (!placed.empty()) {
        s.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(placed.size()));
        for (auto& [c, pose] : placed) {
            // Child poses are relative to the centre of mass, the origin Bullet gives the body.
            pose.setOrigin(pose.getOrigin() - ToBt(s.comScaled));
            // Read before the child is added, when the count equals the index the new child will
            // get.
            c->State().childIndex = s.compound->getNumChildShapes();
            c->State().childPose = pose;
            s.compound->addChildShape(pose, c->State().shape.get());
        }
        shape = s.compound.get();
    } else {
        // A body without usable colliders still needs a shape object, so that it can fall and hang
        // on joints.
        if (!s.empty) s.empty = std::make_unique<btEmptyShape>();
        shape = s.empty.get();
    }
    // Keep the solids list in child order so contact indices map straight back.
    if (s.compound) {
        std::stable_sort(s.solids.begin(), s.solids.end(), [](Collider* a, Collider* b) {
            // Colliders without a shape have index −1 and would sort to the front. The large key
            // sends them to the end, so that solids[i] is child i.
            int ia = a->State().childIndex < 0 ? 1 << 30 : a->State().childIndex;
            int ib = b->State().childIndex < 0 ? 1 << 30 : b->State().childIndex;
            return ia < ib;
        });
    } else if (direct) {
        Collider* only = placed[0].first;
        std::stable_partition(s.solids.begin(), s.solids.end(), [only](Collider* c) { return c == only; });
    }

    s.solidStates.clear();
    for (Collider* c : s.solids) s.solidStates.push_back(&c->State());
    s.listenStamp = ~0ull;

    bool kinematic = o.IsKinematic();
    s.kinematic = kinematic;
    // Zero mass is Bullet's way of saying that forces and impulses do not move a body.
    float mass = kinematic ? 0.0f : o.Mass();
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        // An empty shape has no inertia of its own to compute. A sphere of 0.1 m radius stands in,
        // giving 0.4 · m · r², or 0.04 kg·m² for a 10 kg body, so the body can still turn.
        if (shape == s.empty.get()) {
            btSphereShape(0.1f).calculateLocalInertia(mass, inertia);
        } else if (boxInertia) {
            btVector3 lo, hi;
            shape->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 l = hi - lo;
            // The formula for a solid box: extents of 1, 2 and 1 m with a mass of 12 kg give (5,
            // 2, 5) kg·m².
            inertia = btVector3(l.y() * l.y() + l.z() * l.z(), l.x() * l.x() + l.z() * l.z(),
                                l.x() * l.x() + l.y() * l.y()) *
                      (mass / 12.0f);
        } else {
            shape->calculateLocalInertia(mass, inertia);
        }
    }
    // The kept velocities apply only to a body that is not in the world now. One that is brings
    // its current velocity along.
    glm::vec3 linear = s.keptLinear, angular = s.keptAngular;
    if (s.body) {
        if (s.inWorld) {
            linear = ToGlm(s.body->getLinearVelocity());
            angular = ToGlm(s.body->getAngularVelocity());
        }
        RemoveBodyFromWorld(s);
        s.body->setCollisionShape(shape);
        s.body->setMassProps(mass, inertia);
    } else {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_friction = 0.6f;
        info.m_restitution = 0.0f;
        s.body = std::make_unique<btRigidBody>(info);
        s.body->setUserIndex(kBodyObject);
        s.body->setUserPointer(&s);
    }
    btRigidBody& b = *s.body;
    int flags = b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.setCollisionFlags(flags);
    // World and interpolation transforms start out equal. Bullet derives a kinematic body's
    // velocity from their difference, so leaving the old one in place would make a rebuild look
    // like a fast move.
    btTransform pose = BodyPose(s);
    b.setWorldTransform(pose);
    b.setInterpolationWorldTransform(pose);
    b.setCenterOfMassTransform(pose);
    if (kinematic) {
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        b.setActivationState(DISABLE_DEACTIVATION);
    } else {
        b.setLinearVelocity(ToBt(linear));
        b.setAngularVelocity(ToBt(angular));
        // Bullet's ordinary setter refuses to leave DISABLE_DEACTIVATION, so a body that stops
        // being kinematic has to be forced back, or it could not fall asleep again.
        if (b.getActivationState() == DISABLE_DEACTIVATION) b.forceActivationState(ACTIVE_TAG);
        b.activate(true);
    }
    b.updateInertiaTensor();
    // Has to precede AddBodyToWorld, as the filter may read these masks once the body has a proxy.
    UpdateBodyLayers(s);
    AddBodyToWorld(s);
    s.shapeDirty = false;
    // Gravity is stored as a force that depends on the mass, and the swept sphere depends on the
    // shape, so both must be worked out again after a rebuild.
    s.settingsDirty = true;
    s.syncedStamp = t.ChangeStamp();
    s.pulledPose = pose;
    s.poseKnown = true;
    s.movePosition.reset();
    s.moveRotation.reset();
    // The centre of mass frame may have moved: joints rebuild from the current pose.
    for (Joint* j : s.joints) j->State().framesDirty = true;
}

void WorldImpl::ApplyBodySettings(BodyState& s, float dt) {
    RigidBody& o = *s.owner;
    btRigidBody& b = *s.body;
    if (o.UseGravity() && !o.IsKinematic()) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(world->getGravity());
    } else {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
    auto c = o.Constraints();
    s.frozen = !o.IsKinematic() && (s.riding || HasFlag(c, RigidbodyConstraints::FreezeAll));
    auto factor = [&](RigidbodyConstraints f) { return s.frozen || HasFlag(c, f) ? 0.0f : 1.0f; };
    b.setLinearFactor(btVector3(factor(RigidbodyConstraints::FreezePositionX),
                                factor(RigidbodyConstraints::FreezePositionY),
                                factor(RigidbodyConstraints::FreezePositionZ)));
    b.setAngularFactor(btVector3(factor(RigidbodyConstraints::FreezeRotationX),
                                 factor(RigidbodyConstraints::FreezeRotationY),
                                 factor(RigidbodyConstraints::FreezeRotationZ)));
    b.setDamping(DampingFor(o.Drag(), dt), DampingFor(o.AngularDrag(), dt));
    s.dampingDt = dt;
    // Bullet sweeps only a sphere for continuous detection; size it to the body's inner radius. A
    // body is swept only in steps longer than that radius: in shorter ones its centre cannot cross a
    // surface, so its contacts catch it, and a tumbling pile of ragdolls is not swept part by part.
    if (o.GetCollisionDetectionMode() != CollisionDetectionMode::Discrete && !o.IsKinematic() &&
        b.getCollisionShape()->getShapeType() != EMPTY_SHAPE_PROXYTYPE) {
        btVector3 lo, hi;
        b.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 half = (hi - lo) * 0.5f;
        float inner = std::max(0.005f, std::min({half.x(), half.y(), half.z()}));
        b.setCcdSweptSphereRadius(inner * 0.9f);
        b.setCcdMotionThreshold(inner);
    } else {
        b.setCcdSweptSphereRadius(0);
        b.setCcdMotionThreshold(0);
    }
    s.settingsDirty = false;
}

void WorldImpl::PushBody(BodyState& s, uint64_t stamp, const glm::quat* rotation) {
    btRigidBody& b = *s.body;
    bool moved = stamp != s.syncedStamp || s.movePosition || s.moveRotation;
    if (moved) {
        RigidBody& o = *s.owner;
        const Transform& t = s.sceneObject->GetTransform();
        btTransform pose = s.PoseAt(t.Position(), rotation ? *rotation : CachedRotation(t));
        if (s.movePosition || s.moveRotation) {
            glm::quat r = s.moveRotation.value_or(ToGlm(pose.getRotation()));
            glm::vec3 p = s.movePosition ? *s.movePosition : t.Position();
            pose = s.PoseAt(p, r);
        }
        const btTransform from = b.getWorldTransform();
        // Set again where it already is (a bone the animation holds still, a child of an object that
        // moved and came back): Bullet has nothing to update, and its bounding box needs no refit.
        bool same = from.getOrigin() == pose.getOrigin() && from.getBasis()[0] == pose.getBasis()[0] &&
                    from.getBasis()[1] == pose.getBasis()[1] && from.getBasis()[2] == pose.getBasis()[2];
        b.setWorldTransform(pose);
        if (o.IsKinematic()) SettleKinematicTeleport(s, from);
        if (o.IsKinematic() && o.TransformWritesPlace() && !s.movePosition && !s.moveRotation) {
            b.setInterpolationWorldTransform(pose);  // no velocity from the jump
            b.setLinearVelocity(btVector3(0, 0, 0));
            b.setAngularVelocity(btVector3(0, 0, 0));
        }
        if (!o.IsKinematic()) {
            // Dynamic bodies are placed, keeping their velocity.
            b.setInterpolationWorldTransform(pose);
            b.activate(true);
        }
        // The step refits every active body's box itself; a query between steps needs it now.
        if (!same && !(syncingForStep && b.isActive()) &&
            b.getCollisionShape()->getShapeType() != EMPTY_SHAPE_PROXYTYPE)
            world->updateSingleAabb(&b);
        if (s.outOfBounds && std::abs(pose.getOrigin().x()) <= PhysicsSettings::Instance().worldBound &&
            std::abs(pose.getOrigin().y()) <= PhysicsSettings::Instance().worldBound &&
            std::abs(pose.getOrigin().z()) <= PhysicsSettings::Instance().worldBound) {
            s.outOfBounds = false;
            b.forceActivationState(o.IsKinematic() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
            b.activate(true);
        }
        if (!s.movePosition && !s.moveRotation) s.syncedStamp = stamp;
        s.pulledPose = b.getWorldTransform();
        s.poseKnown = !s.movePosition && !s.moveRotation;
    }
    if (!s.kinematic) {
        s.preLinear = ToGlm(b.getLinearVelocity());
        s.preAngular = ToGlm(b.getAngularVelocity());
    }
}

// A child collider can move without its body's transform changing, so Sync calls this for
// compounds regardless of the body's stamp. A move only updates the child's place; a changed scale
// needs new shapes and hands the body over to RebuildBody.
void WorldImpl::UpdateChildPoses(BodyState& s) {
    if (!s.compound) return;
    const Transform& t = s.owner->GetTransform();
    glm::quat inv = glm::inverse(t.Rotation());
    glm::vec3 origin = t.Position();
    bool changed = false;
    for (Collider* c : s.solids) {
        ColliderState& cs = c->State();
        if (cs.childIndex < 0) continue;
        if (glm::any(glm::greaterThan(glm::abs(glm::abs(c->GetTransform().LossyScale()) - cs.builtScale),
                                      glm::vec3(1e-5f)))) {
            cs.shapeDirty = true;
            s.shapeDirty = true;
            return;
        }
        // The centre of mass stays where the last rebuild put it, even when a child moves.
        glm::vec3 p = inv * (c->GetTransform().TransformPoint(c->Center()) - origin) - s.comScaled;
        btTransform pose = ToBt(p, inv * c->GetTransform().Rotation());
        // The comparison is with the pose last given to Bullet, so a slow drift adds up until it
        // passes the tolerance and is applied.
        if (!NearlyEqual(pose, cs.childPose)) {
            cs.childPose = pose;
            // updateChildTransform keeps the compound's bounding tree right.
            s.compound->updateChildTransform(cs.childIndex, pose, true);
            changed = true;
        }
    }
    if (changed && s.inWorld) {
        world->updateSingleAabb(s.body.get());
        s.body->activate(true);
    }
}

void WorldImpl::PushOwnObject(ColliderState& s) {
    Collider& c = *s.owner;
    if (s.shapeDirty) {
        // The object refers to the old shape, so it leaves the world before BuildColliderShape
        // replaces that shape.
        if (s.object) {
            world->removeCollisionObject(s.object.get());
            s.object.reset();
        }
        BuildColliderShape(c);
    }
    if (!s.shape) return;  // refused values: waits for the next change
    if (glm::any(glm::greaterThan(glm::abs(glm::abs(c.GetTransform().LossyScale()) - s.builtScale),
                                  glm::vec3(1e-5f)))) {
        s.shapeDirty = true;
        // Recurses only once: the rebuilt shape records the current scale, so the test above
        // passes the second time.
        PushOwnObject(s);
        return;
    }
    btTransform pose = ColliderWorldPose(c);
    if (!s.object) {
        s.object = std::make_unique<btCollisionObject>();
        s.object->setCollisionShape(s.shape.get());
        s.object->setUserIndex(kColliderObject);
        s.object->setUserPointer(&s);
        int flags = 0;
        if (c.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // A trigger on a body is moved along with its transform and so counts as kinematic; a
        // collider without a body is static.
        flags |= s.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        s.object->setCollisionFlags(flags);
        s.object->setFriction(0.6f);
        s.object->setWorldTransform(pose);
        s.object->setInterpolationWorldTransform(pose);
        world->addCollisionObject(s.object.get(), -1, -1);
        // Static shapes sleep like Bullet's own static bodies; riders on bodies stay awake.
        s.object->forceActivationState(s.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    } else {
        s.object->setWorldTransform(pose);
        // Setting both transforms makes the object appear at its new place without a velocity.
        s.object->setInterpolationWorldTransform(pose);
        world->updateSingleAabb(s.object.get());
    }
    s.syncedStamp = c.GetTransform().ChangeStamp();
}

void WorldImpl::Sync(float dt, uint32_t layers) {
    // A query on some layers needs only what it can hit placed: an animated crowd's bones wait for
    // the step instead of being placed again for every ground probe in between. New and rebuilt
    // bodies are placed regardless: their layers are not known before they are built.
    const bool partial = layers != kAllLayers;
    if (bodiesOrderDirty) {
        std::stable_sort(bodies.begin(), bodies.end(),
                         [](BodyState* a, BodyState* b) { return a->depth < b->depth; });
        for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->slot = i;
        for (BodyState* b : bodies) {
            b->parentBody = nullptr;
            for (SceneObject* o = b->owner->Object().ParentObject(); o && !b->parentBody;
                 o = o->ParentObject())
                for (auto& comp : o->Components())
                    if (auto* rb = dynamic_cast<RigidBody*>(comp.get()); rb && rb->State().world == this) {
                        b->parentBody = &rb->State();
                        break;
                    }
        }
        bodiesOrderDirty = false;
    }
    ++syncCount;  // empties worldRotations: transforms may have died since the last sync
    for (BodyState* s : bodies) {
        if (partial && s->inWorld && !s->shapeDirty && !(s->layers & layers)) continue;
        uint64_t stamp = s->sceneObject->GetTransform().ChangeStamp();
        glm::quat rotation;
        bool rotationKnown = false;
        if (s->inWorld && s->syncedStamp != stamp) {
            glm::vec3 scale;
            CachedFrame(s->sceneObject->GetTransform(), &rotation, &scale);
            rotationKnown = true;
            scale = glm::abs(scale);
            if (glm::any(glm::greaterThan(glm::abs(scale - s->lossyScale), glm::vec3(1e-5f)))) {
                s->shapeDirty = true;
                for (Collider* c : s->solids) c->State().shapeDirty = true;
            }
        }
        if (!s->shapeDirty && s->compound) UpdateChildPoses(*s);
        if (s->shapeDirty) {
            RebuildBody(*s);
            stamp = s->syncedStamp;
            rotationKnown = false;
        }
        if (s->settingsDirty || s->dampingDt != dt) ApplyBodySettings(*s, dt);
        PushBody(*s, stamp, rotationKnown ? &rotation : nullptr);
    }
    for (size_t i = 0; i < colliders.size(); ++i) {
        if (!ownObjects[i]) continue;  // part of its body's shape
        ColliderState* c = colliders[i];
        if (partial && c->object && !c->shapeDirty && !((1u << c->layer) & layers)) continue;
        if (c->shapeDirty || !c->object || c->syncedStamp != c->sceneObject->GetTransform().ChangeStamp())
            PushOwnObject(*c);
    }
    if (partial) return;  // joints change no query's answer
    for (JointState* j : joints) SyncJoint(*j);
}

void WorldImpl::Step(float dt) {
    lastDt = dt;
    syncingForStep = true;
    Sync(dt);
    syncingForStep = false;
    stepping = true;
    world->stepSimulation(dt, 0, dt);
    stepping = false;
    ProjectJoints();
    Pull();
    CheckJoints();
    GatherPairs();
    Deliver();
}

void WorldImpl::SettleKinematicTeleport(BodyState& s, const btTransform& from) {
    // Bullet gives a kinematic body the velocity of its move over the step. A move no sane speed covers
    // in one step is a placement (the hand snapping back to rest with an enemy on its joints): it gets
    // no velocity, and what hangs on its joints is placed along with it. Otherwise its contacts, and
    // its joints pulling across the gap, would fling what they touch at hundreds of m/s.
    btRigidBody& b = *s.body;
    const btTransform& to = b.getWorldTransform();
    // At dt 0.02 the limit is 250 · 0.02 = 5 m: a move of 3 m is swept at 150 m/s, one of 6 m is a
    // placement. Only distance counts, so a turn on the spot is not a placement.
    if ((to.getOrigin() - from.getOrigin()).length() <= PhysicsSettings::kPlacementSpeed * lastDt) return;
    b.setInterpolationWorldTransform(to);
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    // The rigid motion that takes the old pose to the new one. Applied to a carried body, it keeps
    // that body's position and rotation relative to the placed one.
    const btTransform move = to * from.inverse();
    std::vector<BodyState*> carried;
    std::vector<BodyState*> open{&s};
    // Follows joints outwards from the placed body, taking each dynamic body once even if the
    // joints form a loop. Kinematic bodies end the search, since they are driven by their own
    // transforms.
    while (!open.empty()) {
        BodyState* at = open.back();
        open.pop_back();
        for (Joint* joint : at->joints) {
            JointState& j = joint->State();
            for (RigidBody* other : {j.builtA, j.builtB}) {
                if (!other || other->IsKinematic()) continue;
                BodyState* next = &other->State();
                if (next == &s || std::find(carried.begin(), carried.end(), next) != carried.end()) continue;
                carried.push_back(next);
                open.push_back(next);
            }
        }
    }
    for (BodyState* c : carried) {
        // Bodies below the placed one in the hierarchy follow it through their own transforms already.
        bool below = false;
        for (const Transform* t = c->owner->GetTransform().Parent(); t && !below; t = t->Parent())
            below = t == &s.owner->GetTransform();
        if (below) continue;
        // Only the pose changes; the carried body keeps the velocity it had.
        btTransform placed = move * c->body->getWorldTransform();
        c->body->setWorldTransform(placed);
        c->body->setInterpolationWorldTransform(placed);
        world->updateSingleAabb(c->body.get());
    }
}

void WorldImpl::StopNonFiniteBody(BodyState& s) {
    btRigidBody& b = *s.body;
    if (!s.warnedNonFinite)
        Log::Error(
            "Physics: the body on '" + s.owner->Object().Path() +
            "' reached a NaN or infinite state; it was put back where its transform is and stopped "
            "until its transform is moved (a scale of 0 or an absurd size or position on it or a parent "
            "does this)");
    s.warnedNonFinite = true;
    btTransform pose = BodyPose(s);
    b.setWorldTransform(pose);
    b.setInterpolationWorldTransform(pose);
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    // Its placement gives NaN again at once; it rests, like a body out of the bound, until moved.
    s.outOfBounds = true;
    b.forceActivationState(DISABLE_SIMULATION);
}

void WorldImpl::WarnAboveSaneSpeed(BodyState& s) {
    if (s.warnedSpeed) return;
    constexpr float sane = PhysicsSettings::kSaneSpeed;
    if (!(s.body->getLinearVelocity().length2() > sane * sane)) return;  // no root taken per body
    float speed = glm::length(ToGlm(s.body->getLinearVelocity()));
    s.warnedSpeed = true;
    int contacts = 0;
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        if (m->getBody0() == s.body.get() || m->getBody1() == s.body.get()) contacts += m->getNumContacts();
    }
    Log::Warning("Physics: the body on '" + s.owner->Object().Path() + "' moves at " +
                 std::to_string(static_cast<int>(speed)) + " m/s, past the sane " +
                 std::to_string(static_cast<int>(PhysicsSettings::kSaneSpeed)) +
                 " m/s (it entered the step at " +
                 std::to_string(static_cast<int>(glm::length(s.preLinear))) + " m/s; " +
                 std::to_string(contacts) + " contact points, " + std::to_string(s.joints.size()) +
                 " joints" + (s.owner->IsKinematic() ? ", kinematic" : "") + ")");
}

// Through the local setters, with the parent's inverse computed once per pull for all the bodies under
// it (reused while the parent's stamp holds).
void WorldImpl::WriteBodyPose(BodyState& s, glm::vec3 position, glm::quat rotation) {
    Transform& t = s.sceneObject->GetTransform();
    const Transform* parent = t.Parent();
    if (!parent) {
        t.SetLocalPositionAndRotation(position, rotation);
        return;
    }
    ParentInverse& cached =
        parentInverses[(reinterpret_cast<uintptr_t>(parent) >> 4) % parentInverses.size()];
    uint64_t stamp = parent->ChangeStamp();
    if (cached.parent != parent || cached.stamp != stamp) {
        cached.parent = parent;
        cached.stamp = stamp;
        cached.inverse = glm::affineInverse(parent->LocalToWorldMatrix());
        cached.inverseRotation = glm::inverse(parent->Rotation());
    }
    t.SetLocalPositionAndRotation(glm::vec3(cached.inverse * glm::vec4(position, 1)),
                                  cached.inverseRotation * rotation);
}

// Writes the step's results to the transforms. It avoids writes that change nothing, because a
// write marks everything below that transform as moved. Bodies go parents first, so a child's
// local pose is computed against a parent that is already final.
void WorldImpl::Pull() {
    const float bound = PhysicsSettings::Instance().worldBound;
    std::vector<Ref<RigidBody>> leavers;  // reported after the loop: handlers may remove bodies
    // A body counts as written in this pull when its writtenPull equals this number, so no flags
    // need clearing between pulls.
    ++pullCount;
    parentInverses.fill({});  // transforms may have died since the last pull
    for (BodyState* s : bodies) {
        if (!s->inWorld) continue;
        btRigidBody& b = *s->body;
        Transform& t = s->sceneObject->GetTransform();
        if (s->kinematic) {  // as built: a change of kind rebuilds the body in Sync
            s->preLinear = ToGlm(b.getLinearVelocity());
            s->preAngular = ToGlm(b.getAngularVelocity());
            WarnAboveSaneSpeed(*s);
            // The transform drives a kinematic body, so it is written only when a requested move
            // has just been carried out.
            if (s->movePosition || s->moveRotation) {
                const btTransform& w = b.getWorldTransform();
                glm::quat r = ToGlm(w.getRotation());
                t.SetPositionAndRotation(ToGlm(w.getOrigin()) - r * s->comScaled, r);
                s->writtenPull = pullCount;
                s->movePosition.reset();
                s->moveRotation.reset();
                s->syncedStamp = t.ChangeStamp();
            }
            continue;
        }
        s->movePosition.reset();
        s->moveRotation.reset();
        // A frozen body at rest is not moved by the step; like a sleeping one it needs a write only
        // when a body above it was written just now.
        bool still = s->frozen && b.getLinearVelocity().isZero() && b.getAngularVelocity().isZero();
        if (!b.isActive() || still) {
            // Between push and pull only the writes of this loop move transforms, and those reach a
            // sleeping body only through a body above it that was written just now.
            if (!s->parentBody || s->parentBody->writtenPull != pullCount) continue;
            // A write further up has dragged this transform along although its body did not move.
            // Going on from here puts it back to the pose Bullet holds.
            if (t.ChangeStamp() == s->syncedStamp) continue;
        }
        const btTransform& w = b.getWorldTransform();
        // Checked before anything is written, so that a NaN does not spread from this body to its
        // transform and children.
        if (!Finite(w.getOrigin()) || !Finite(b.getLinearVelocity()) || !Finite(b.getAngularVelocity())) {
            StopNonFiniteBody(*s);
            continue;
        }
        // Scaling the whole vector limits the rate but keeps the axis: with a limit of 7, (0, 14,
        // 0) becomes (0, 7, 0). This step's rotation is already done, so the limit takes effect
        // from the next one.
        float maxAngular = s->maxAngular;
        btVector3 angular = b.getAngularVelocity();
        if (angular.length2() > maxAngular * maxAngular)
            b.setAngularVelocity(angular * (maxAngular / angular.length()));
        // Left where its transform already has it (a living enemy's capsule at rest): no write, which
        // would mark its whole skeleton moved and have every frozen bone written after it.
        if (s->poseKnown && SamePose(w, s->pulledPose) && t.ChangeStamp() == s->syncedStamp) {
            WarnAboveSaneSpeed(*s);
            continue;
        }
        glm::quat r = ToGlm(w.getRotation());
        glm::vec3 p = ToGlm(w.getOrigin()) - r * s->comScaled;
        WriteBodyPose(*s, p, r);
        s->writtenPull = pullCount;
        s->pulledPose = w;
        s->poseKnown = true;
        WarnAboveSaneSpeed(*s);
        // The test is per axis, so the bound is a cube around the origin. outOfBounds keeps a
        // stopped body from being reported again until PushBody has let it back in; the log line
        // appears once per body, while the event follows each departure.
        if (!s->outOfBounds && (std::abs(p.x) > bound || std::abs(p.y) > bound || std::abs(p.z) > bound)) {
            s->outOfBounds = true;
            b.setLinearVelocity(btVector3(0, 0, 0));
            b.setAngularVelocity(btVector3(0, 0, 0));
            b.forceActivationState(DISABLE_SIMULATION);
            if (!s->warnedOutOfBounds)
                Log::Warning("Physics: the body on '" + s->sceneObject->Path() +
                             "' left the world bound of " + std::to_string(static_cast<int>(bound)) +
                             " m and was put to sleep");
            s->warnedOutOfBounds = true;
            leavers.emplace_back(s->owner);
        }
        // Bodies go parents first, so no later write in this loop moves this one again.
        s->syncedStamp = t.ChangeStamp();
    }
    // An earlier handler may have destroyed a later body in this list. Its Ref then reads null and
    // it is skipped.
    for (auto& b : leavers)
        if (RigidBody* body = b.Get()) owner.onBodyLeftWorld.Invoke(*body);
}

}  // namespace internal

// --- PhysicsWorld ------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene)
    : SceneSystem(scene), impl_(std::make_unique<internal::WorldImpl>(*this)) {}
// Defined here, where WorldImpl is a complete type, as unique_ptr needs in order to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    // Infinity needs the second test.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    // Bullet hands the world's gravity to every body when it is set: only when it changed.
    btVector3 gravity = internal::ToBt(PhysicsSettings::Instance().gravity);
    if (impl_->world->getGravity() != gravity) impl_->world->setGravity(gravity);
    impl_->Step(dt);
}

int PhysicsWorld::BodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::ColliderCount() const { return static_cast<int>(impl_->colliders.size()); }
int PhysicsWorld::JointCount() const { return static_cast<int>(impl_->joints.size()); }

// Works for colliders that are not registered yet: they get their id here, and AddCollider keeps
// it. For bodies with several solids the pair filter cannot apply the rule, so ChildPairAllowed
// enforces it between the individual shapes.
void PhysicsWorld::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b || a == b) return;
    auto& sa = a->State();
    auto& sb = b->State();
    if (sa.id == 0) sa.id = impl_->nextId++;
    if (sb.id == 0) sb.id = impl_->nextId++;
    uint64_t key = internal::PairKey(sa.id, sb.id);
    if (ignore)
        impl_->ignored.insert(key);
    else
        impl_->ignored.erase(key);
    // Existing pairs are re-filtered: refresh both sides' broadphase entries.
    for (Collider* c : {a, b}) {
        auto& s = c->State();
        // A collider outside this world has no proxy to refresh; the ignored pair is looked up
        // when it is added.
        if (s.world != impl_.get()) continue;
        if (s.object) impl_->RefreshProxy(s.object.get());
        if (s.body && s.body->State().inWorld) impl_->RefreshProxy(s.body->State().body.get());
    }
}

bool PhysicsWorld::GetIgnoreCollision(const Collider* a, const Collider* b) const {
    // A collider without an id has not been part of an ignored pair, since IgnoreCollision assigns
    // ids to both sides.
    if (!a || !b || a->State().id == 0 || b->State().id == 0) return false;
    return impl_->Ignored(a->State().id, b->State().id);
}

}  // namespace engine
