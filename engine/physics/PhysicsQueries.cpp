// Ray casts, sphere casts and overlap tests against a world.

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine {
namespace internal {
namespace {

// Runs ray, sphere and overlap queries against the Bullet world and turns its raw results into
// engine colliders and hits. Each PhysicsWorld query checks its input, calls Sync, then hands
// Bullet a collector that carries a QueryFilter. The filter works twice: on whole collision
// objects at the broadphase, then on the exact collider behind each result, because one body may
// hold colliders that differ in layer. Ray queries that want many hits share hitScratch in the
// world, so they must not overlap. The static Physics forms at the end forward to the current
// scene's world, or to the colliders' own scene for ignored pairs.
struct QueryFilter {
    uint32_t mask;
    bool hitTriggers;
    // ColliderLive has to stay first: callers pass whatever ColliderOf returned, null included,
    // and the later terms dereference it. The shift brings the collider's layer to bit 0, so layer
    // 3 passes mask 8 (8 >> 3 = 1) and fails mask 4 (4 >> 3 = 0).
    bool Accepts(const Collider* c) const {
        return ColliderLive(c) && ((mask >> c->Object().Layer()) & 1u) && (hitTriggers || !c->IsTrigger());
    }
    /// Object-level test: a body passes when some solid collider of it could.
    bool AcceptsObject(const btCollisionObject* o) const {
        // The user index tells what the user pointer holds, so it must be tested before either
        // cast. An object with neither index is refused.
        if (o->getUserIndex() == kColliderObject)
            return Accepts(static_cast<ColliderState*>(o->getUserPointer())->owner);
        if (o->getUserIndex() == kBodyObject) {
            auto* s = static_cast<BodyState*>(o->getUserPointer());
            // One passing collider lets the whole body through, so a hit may still land on a
            // sibling the filter refuses. That is why the collectors test the exact collider
            // again.
            for (Collider* c : s->solids)
                if (Accepts(c)) return true;
        }
        return false;
    }
};

// An explicit choice by the caller wins; any other value falls back to the global setting, read
// anew for each query.
bool ResolveTriggers(QueryTriggerInteraction t) {
    if (t == QueryTriggerInteraction::Ignore) return false;
    if (t == QueryTriggerInteraction::Collide) return true;
    return Physics::queriesHitTriggers;
}

// Gives the distance a cast really covers, with 0 meaning that there is nothing to cast. With a
// worldBound of 1000 the limit is 4000, so an infinite distance becomes 4000 and 50 stays 50.
float QueryLength(float maxDistance) {
    float limit = PhysicsSettings::Instance().worldBound * 4.0f;
    // Written as a negated comparison so that NaN, which fails every comparison, also ends up as
    // 0.
    if (!(maxDistance > 0)) return 0;
    return std::min(maxDistance, limit);
}

/// What the ray and sweep collectors share: the filter at the broadphase and, for each result, the
/// collider it hit (null when the filter refuses it) and its normal in world space.
template <class Callback>
struct FilteredCollector : Callback {
    FilteredCollector(const WorldImpl& w, QueryFilter f) : world(w), filter(f) {}
    const WorldImpl& world;
    QueryFilter filter;

    // Replaces Bullet's own group and mask test, which is not consulted here; the layer mask alone
    // decides.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    // The triangle index doubles as the child index for compound shapes. Without shape info -1 is
    // passed, which ColliderOf turns into null for a compound and ignores for a single shape. The
    // normal is written only when a collider is returned.
    Collider* Accept(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* shape,
                     const btVector3& normalLocal, bool normalInWorldSpace, btVector3& normal) const {
        Collider* c = world.ColliderOf(object, shape ? shape->m_triangleIndex : -1);
        if (!filter.Accepts(c)) return nullptr;
        // Only the rotation is applied, since a normal is a direction and must not pick up the
        // object's position.
        normal = normalInWorldSpace ? normalLocal : object->getWorldTransform().getBasis() * normalLocal;
        return c;
    }
};

// Works in two modes: keep only the nearest hit in best, or append each accepted hit to hits and
// leave the sorting to the caller.
struct RayCollector : FilteredCollector<btCollisionWorld::RayResultCallback> {
    RayCollector(const WorldImpl& w, QueryFilter f, bool all, std::vector<RaycastHit>* out)
        : FilteredCollector(w, f), collectAll(all), hits(out) {}
    bool collectAll;
    // Touched only when collectAll is set, so it may be null for a nearest-hit query.
    std::vector<RaycastHit>* hits;
    // Both ends must be set before rayTest runs, because points and distances are worked out from
    // them.
    btVector3 from, to;
    RaycastHit best;
    bool found = false;

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        btVector3 normal;
        Collider* c =
            Accept(r.m_collisionObject, r.m_localShapeInfo, r.m_hitNormalLocal, normalInWorldSpace, normal);
        // Returning the fraction unchanged makes a refused collider transparent: the ray goes on
        // to whatever lies behind it.
        if (!c) return m_closestHitFraction;
        RaycastHit hit;
        hit.collider = Ref<Collider>(c);
        // Bullet reports hits as a fraction of the ray. From z = 0 to z = 100, a fraction of 0.25
        // gives a point at z = 25 and a distance of 25.
        hit.point = ToGlm(from.lerp(to, r.m_hitFraction));
        hit.normal = glm::normalize(ToGlm(normal));
        hit.distance = r.m_hitFraction * (to - from).length();
        m_collisionObject = r.m_collisionObject;
        if (collectAll) {
            hits->push_back(hit);
            return m_closestHitFraction;  // keep going: every hit is wanted
        }
        // Lowering the fraction makes Bullet pass over anything farther away, so whatever is
        // stored last in best is the nearest hit.
        m_closestHitFraction = r.m_hitFraction;
        best = hit;
        found = true;
        return r.m_hitFraction;
    }
};

struct SweepCollector : FilteredCollector<btCollisionWorld::ConvexResultCallback> {
    using FilteredCollector::FilteredCollector;
    // Must be set before the sweep starts; the hit distance is the fraction times this.
    float length = 0;
    RaycastHit best;
    bool found = false;

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 normal;
        Collider* c = Accept(r.m_hitCollisionObject, r.m_localShapeInfo, r.m_hitNormalLocal,
                             normalInWorldSpace, normal);
        if (!c) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        best.collider = Ref<Collider>(c);
        // Taken as a world position without a transform, whatever the field's name suggests.
        best.point = ToGlm(r.m_hitPointLocal);
        // Normalizing a zero vector would give NaN, so a missing normal is reported as zero.
        best.normal = normal.length2() > 0 ? glm::normalize(ToGlm(normal)) : glm::vec3(0);
        // This is how far the sphere's centre travelled, not the distance from the origin to the
        // hit point. A sweep of 10 that hits at 0.3 reports 3.
        best.distance = r.m_hitFraction * length;
        found = true;
        return r.m_hitFraction;
    }
};

// Bullet reports contact points, so one collider can come up many times; this reduces them to a
// list without duplicates, written straight into the caller's span.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const WorldImpl& w, QueryFilter f, const btCollisionObject* probe,
                     std::span<Collider*> out)
        : world(w), filter(f), self(probe), results(out) {}
    const WorldImpl& world;
    QueryFilter filter;
    const btCollisionObject* self;
    std::span<Collider*> results;
    int count = 0;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != self && filter.AcceptsObject(o);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // The probe may arrive on either side. The child index must come from the same side as the
        // other object, or a compound would resolve to the wrong collider.
        bool zeroIsProbe = w0->getCollisionObject() == self;
        const btCollisionObject* other = zeroIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = world.ColliderOf(other, zeroIsProbe ? index1 : index0);
        // Once the span is full, further colliders are dropped without notice, which also keeps
        // count within the span.
        if (!filter.Accepts(c) || count >= static_cast<int>(results.size())) return 0;
        for (int i = 0; i < count; ++i)
            if (results[i] == c) return 0;
        results[count++] = c;
        return 0;
    }
};

}  // namespace
}  // namespace internal

using namespace internal;

RigidBody* RaycastHit::rigidbody() const {
    Collider* c = collider.Get();
    return c ? c->AttachedRigidbody() : nullptr;
}
Transform* RaycastHit::transform() const {
    Collider* c = collider.Get();
    return c ? &c->GetTransform() : nullptr;
}

// Finds the nearest hit. The result is copied out only on success, so the caller's hit keeps its
// old content on a miss, and hit may be null when just the answer matters.
bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit* hit, float maxDistance,
                           uint32_t layerMask, QueryTriggerInteraction triggers) {
    float length = QueryLength(maxDistance);
    // A direction this short cannot be normalized reliably, and a length of 0 covers NaN, zero and
    // negative distances.
    if (!Finite(origin) || !Finite(direction) || glm::length(direction) < 1e-12f || length <= 0) return false;
    impl_->Sync(impl_->lastDt, layerMask);
    RayCollector cb(*impl_, QueryFilter{layerMask, ResolveTriggers(triggers)}, false, nullptr);
    cb.from = ToBt(origin);
    // Normalizing first keeps the distance in world units: direction (0, 0, 5) with length 10 ends
    // 10 away, not 50.
    cb.to = ToBt(origin + glm::normalize(direction) * length);
    impl_->world->rayTest(cb.from, cb.to, cb);
    if (cb.found && hit) *hit = cb.best;
    return cb.found;
}

// Gathers all hits first, since Bullet does not deliver them by distance, then returns the nearest
// ones in ascending order. With 5 hits and room for 3, the 3 nearest are copied and 3 is returned.
int PhysicsWorld::RaycastNonAlloc(glm::vec3 origin, glm::vec3 direction, std::span<RaycastHit> results,
                                  float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    float length = QueryLength(maxDistance);
    if (!Finite(origin) || !Finite(direction) || glm::length(direction) < 1e-12f || length <= 0) return 0;
    impl_->Sync(impl_->lastDt, layerMask);
    impl_->hitScratch.clear();
    RayCollector cb(*impl_, QueryFilter{layerMask, ResolveTriggers(triggers)}, true, &impl_->hitScratch);
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + glm::normalize(direction) * length);
    impl_->world->rayTest(cb.from, cb.to, cb);
    auto& hits = impl_->hitScratch;
    size_t n = std::min(hits.size(), results.size());
    std::partial_sort(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(n), hits.end(),
                      [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    std::copy(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(n), results.begin());
    // Drops the collider references held by the scratch hits while the vector keeps its capacity
    // for the next query.
    hits.clear();
    return static_cast<int>(n);
}

bool PhysicsWorld::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, RaycastHit* hit,
                              float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    float length = QueryLength(maxDistance);
    if (!Finite(origin) || !Finite(direction) || !std::isfinite(radius) || radius < 0 ||
        glm::length(direction) < 1e-12f || length <= 0)
        return false;
    impl_->Sync(impl_->lastDt, layerMask);
    // A radius of 0 is accepted but raised to 0.0001, so Bullet never gets a sphere without size.
    btSphereShape sphere(std::max(radius, 1e-4f));
    SweepCollector cb(*impl_, QueryFilter{layerMask, ResolveTriggers(triggers)});
    cb.length = length;
    // Both ends have the same rotation, so the sweep is a pure translation.
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + glm::normalize(direction) * length));
    impl_->world->convexSweepTest(&sphere, from, to, cb);
    if (cb.found && hit) *hit = cb.best;
    return cb.found;
}

// Returns how many distinct colliders were written, in the order Bullet reported them. An empty
// span returns before any work is done.
int PhysicsWorld::OverlapSphereNonAlloc(glm::vec3 center, float radius, std::span<Collider*> results,
                                        uint32_t layerMask, QueryTriggerInteraction triggers) {
    if (!Finite(center) || !std::isfinite(radius) || radius < 0 || results.empty()) return 0;
    impl_->Sync(impl_->lastDt, layerMask);
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is never added to the world. It and its shape live on the stack, which is enough
    // because contactTest finishes before they go out of scope.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollector cb(*impl_, QueryFilter{layerMask, ResolveTriggers(triggers)}, &probe, results);
    impl_->world->contactTest(&probe, cb);
    return cb.count;
}

// --- Physics (static forms) --------------------------------------------------------------------------

PhysicsWorld* Physics::CurrentWorld(const char* what) {
    // Without a current scene the error is logged under the caller's name and null is returned;
    // the static queries turn that into false, 0 or an empty list.
    Scene* scene = Scene::Current();
    if (!scene) {
        Log::Error(std::string("Physics.") + what + ": there is no current scene to query");
        return nullptr;
    }
    return &scene->GetSystem<PhysicsWorld>();
}

glm::vec3 Physics::Gravity() { return PhysicsSettings::Instance().gravity; }
void Physics::SetGravity(glm::vec3 gravity) {
    // A refused value leaves the previous gravity in force.
    if (!Finite(gravity)) {
        Log::Error("Physics.SetGravity: refused a NaN or infinite value");
        return;
    }
    PhysicsSettings::Instance().gravity = gravity;
}

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = CurrentWorld("Raycast");
    return w && w->Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}
bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* w = CurrentWorld("Raycast");
    return w && w->Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}
std::vector<RaycastHit> Physics::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggerInteraction triggers) {
    // At most 256 hits come back. Beyond that the farthest are lost, because the nearest are
    // picked before copying.
    std::vector<RaycastHit> out(256);
    PhysicsWorld* w = CurrentWorld("RaycastAll");
    int n = w ? w->RaycastNonAlloc(origin, direction, out, maxDistance, layerMask, triggers) : 0;
    out.resize(static_cast<size_t>(n));
    return out;
}
int Physics::RaycastNonAlloc(glm::vec3 origin, glm::vec3 direction, std::span<RaycastHit> results,
                             float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = CurrentWorld("RaycastNonAlloc");
    return w ? w->RaycastNonAlloc(origin, direction, results, maxDistance, layerMask, triggers) : 0;
}
bool Physics::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = CurrentWorld("SphereCast");
    return w && w->SphereCast(origin, radius, direction, &hit, maxDistance, layerMask, triggers);
}
std::vector<Collider*> Physics::OverlapSphere(glm::vec3 center, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    // At most 1024 colliders come back. Unlike RaycastAll, what is lost beyond that depends on
    // Bullet's order, not on distance.
    std::vector<Collider*> out(1024);
    PhysicsWorld* w = CurrentWorld("OverlapSphere");
    int n = w ? w->OverlapSphereNonAlloc(center, radius, out, layerMask, triggers) : 0;
    out.resize(static_cast<size_t>(n));
    return out;
}
int Physics::OverlapSphereNonAlloc(glm::vec3 center, float radius, std::span<Collider*> results,
                                   uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = CurrentWorld("OverlapSphereNonAlloc");
    return w ? w->OverlapSphereNonAlloc(center, radius, results, layerMask, triggers) : 0;
}
// Pairs belong to the colliders' own scene, whichever scene is current.
void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b) return;
    // The world is found through a alone; the scene of b is not consulted.
    a->GetScene().GetSystem<PhysicsWorld>().IgnoreCollision(a, b, ignore);
}
bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
    if (!a || !b) return false;
    return a->GetScene().GetSystem<PhysicsWorld>().GetIgnoreCollision(a, b);
}

}  // namespace engine
