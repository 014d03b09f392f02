// Contact and trigger reports: gathered from Bullet's manifolds after each step, then delivered.

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine::internal {
namespace {

// Bullet keeps points up to its breaking distance; only points this close count as touching.
constexpr float kTouchDistance = 0.01f;

// Velocity of a point fixed to a body: linear part plus spin. Spinning at (0, 0, 2), a point 3
// along x from the centre of mass gains (0, 6, 0). It uses the velocities stored in BodyState
// rather than Bullet's current ones, which after a step already contain the response to the
// contact. Without a body the point counts as still.
glm::vec3 PointVelocity(const BodyState* s, glm::vec3 point) {
    if (!s || !s->body) return glm::vec3(0);
    glm::vec3 com = ToGlm(s->body->getCenterOfMassPosition());
    return s->preLinear + glm::cross(s->preAngular, point - com);
}

}  // namespace

// Finds the collider state behind a contact. For a compound, index is the child index, and
// solidStates must keep the order of the compound's children. Otherwise the index is ignored and
// the first state is used. Null means that no collider could be matched.
ColliderState* WorldImpl::StateOf(const btCollisionObject* object, int index) const {
    if (object->getUserIndex() == kColliderObject)
        return static_cast<ColliderState*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyObject) return nullptr;
    auto* s = static_cast<BodyState*>(object->getUserPointer());
    const auto& states = s->solidStates;
    if (s->compound) return index >= 0 && index < static_cast<int>(states.size()) ? states[index] : nullptr;
    return states.empty() ? nullptr : states[0];
}

// Follows the same rules as StateOf but reads solids, so the two lists have to stay in step index
// by index.
Collider* WorldImpl::ColliderOf(const btCollisionObject* object, int index) const {
    if (object->getUserIndex() == kColliderObject)
        return static_cast<ColliderState*>(object->getUserPointer())->owner;
    if (object->getUserIndex() != kBodyObject) return nullptr;
    auto* s = static_cast<BodyState*>(object->getUserPointer());
    if (s->compound) {
        if (index >= 0 && index < static_cast<int>(s->solids.size())) return s->solids[index];
        return nullptr;
    }
    return s->solids.empty() ? nullptr : s->solids[0];
}

// Worked out again only when some object gained or lost a component (or the collider changed body):
// most contacts (ragdoll parts on the ground) have no listener at all, and their manifolds are then
// skipped without reading a point.
bool WorldImpl::Listens(ColliderState& c) {
    uint64_t stamp = SceneObject::ComponentSetStamp();
    if (c.listenStamp != stamp) {
        // The stamp is stored along with the answer, so repeated calls cost one comparison until
        // the component set changes again.
        c.listenStamp = stamp;
        c.listens = HasListeners(c);
    }
    return c.listens;
}

bool WorldImpl::Listens(const btCollisionObject* o) {
    if (o->getUserIndex() == kColliderObject)
        return Listens(*static_cast<ColliderState*>(o->getUserPointer()));
    if (o->getUserIndex() != kBodyObject) return false;
    auto* s = static_cast<BodyState*>(o->getUserPointer());
    uint64_t stamp = SceneObject::ComponentSetStamp();
    // Caches a second answer for the whole body, so that a compound with many colliders is not
    // walked for each manifold.
    if (s->listenStamp != stamp) {
        s->listenStamp = stamp;
        s->listens = false;
        for (ColliderState* c : s->solidStates)
            if (Listens(*c)) {
                s->listens = true;
                // One listener settles it. Colliders not reached keep their old stamps and refresh
                // when they are asked themselves.
                break;
            }
    }
    return s->listens;
}

// Turns Bullet's manifolds into one record per touching collider pair. Points are first grouped
// within their manifold, then records with equal keys are folded across manifolds. Afterwards
// order lists the surviving records by ascending key, and Deliver relies on that order; pairs
// itself stays unsorted and still holds the folded leftovers.
void WorldImpl::GatherPairs() {
    pairs.clear();
    int manifolds = dispatcher->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        int count = manifold->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        // One listening side is enough, as each side gets its own report.
        if (!Listens(o0) && !Listens(o1)) continue;
        // The search below starts here, so it compares only the few records of this manifold and
        // not everything gathered so far.
        size_t first = pairs.size();  // records made for this manifold
        for (int i = 0; i < count; ++i) {
            const btManifoldPoint& p = manifold->getContactPoint(i);
            // A negative distance means overlap: -0.002 counts as touching, while a gap of 0.015
            // is skipped.
            if (p.getDistance() > kTouchDistance) continue;
            ColliderState* c0 = StateOf(o0, p.m_index0);
            ColliderState* c1 = StateOf(o1, p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            uint32_t id0 = c0->id, id1 = c1->id;
            // The ids go in as Bullet ordered the bodies, so PairKey must give the same key both
            // ways round for a pair to be recognised.
            uint64_t key = PairKey(id0, id1);
            size_t at = first;
            while (at < pairs.size() && pairs[at].key != key) ++at;
            // Side a is the collider with the smaller id, whichever body Bullet lists first. Signs
            // and sides therefore stay the same from step to step.
            bool zeroFirst = id0 < id1;
            if (at == pairs.size()) {
                PairRecord& r = pairs.emplace_back();
                r.key = key;
                r.a = zeroFirst ? id0 : id1;
                r.b = zeroFirst ? id1 : id0;
                r.ca = zeroFirst ? c0->owner : c1->owner;
                r.cb = zeroFirst ? c1->owner : c0->owner;
                r.trigger = c0->trigger || c1->trigger;
                // A compound can get past the manifold test because of one listening child. Pairs
                // between other children are marked here so that Deliver skips them.
                r.silent = !Listens(*c0) && !Listens(*c1);
            }
            // at is valid in both cases: a new record was appended exactly at the old size.
            PairRecord& r = pairs[at];
            // Triggers report only who touched, so they need no points, impulse or velocity.
            if (r.trigger || r.silent) continue;
            // Bullet's normal points from body1 towards body0.
            glm::vec3 normal = ToGlm(p.m_normalWorldOnB) * (zeroFirst ? 1.0f : -1.0f);
            glm::vec3 point = (ToGlm(p.getPositionWorldOnA()) + ToGlm(p.getPositionWorldOnB())) * 0.5f;
            // Summed before the point limit is applied, so the impulse covers all touching points
            // even when some are not stored. Two points with normal (0, 1, 0) and impulses 2 and 3
            // give (0, 5, 0).
            r.impulse += normal * p.getAppliedImpulse();
            // Only the first point sets the relative velocity, taken as b's motion seen from a.
            if (r.pointCount == 0) {
                const BodyState* ba = zeroFirst ? c0->bodyState : c1->bodyState;
                const BodyState* bb = zeroFirst ? c1->bodyState : c0->bodyState;
                r.relativeVelocity = PointVelocity(bb, point) - PointVelocity(ba, point);
            }
            if (r.pointCount < PairRecord::kMaxPoints)
                r.points[r.pointCount++] = {point, normal, p.getDistance()};
        }
    }
    // One collider pair may span manifolds (children of compounds): sort and fold them together.
    order.resize(pairs.size());
    // Indices are sorted instead of the records, which saves moving their point arrays about.
    for (size_t i = 0; i < pairs.size(); ++i) order[i] = static_cast<int>(i);
    std::sort(order.begin(), order.end(), [&](int x, int y) { return pairs[x].key < pairs[y].key; });
    size_t kept = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        // After sorting, equal keys are neighbours, so comparing with the last kept record finds
        // each duplicate.
        if (kept > 0 && pairs[order[kept - 1]].key == pairs[order[i]].key) {
            PairRecord& into = pairs[order[kept - 1]];
            const PairRecord& from = pairs[order[i]];
            into.silent = into.silent && from.silent;
            into.impulse += from.impulse;
            // Without points the kept record has no velocity of its own yet, so it takes the
            // other's. This must come before the points are copied, which changes the count.
            if (into.pointCount == 0) into.relativeVelocity = from.relativeVelocity;
            for (int k = 0; k < from.pointCount && into.pointCount < PairRecord::kMaxPoints; ++k)
                into.points[into.pointCount++] = from.points[k];
            continue;
        }
        // Compacts in place; kept never passes i, so no unread entry is overwritten. Keys 5, 9, 9,
        // 12 leave three entries.
        order[kept++] = order[i];
    }
    order.resize(kept);
}

namespace {

/// The physics components themselves never listen; telling them apart by address avoids touching them.
bool OwnPhysicsPart(const Component* t, const ColliderState& self) {
    if (t == self.owner) return true;
    const BodyState* s = self.bodyState;
    if (!s) return false;
    if (t == s->owner) return true;
    for (Joint* j : s->joints)
        if (t == j) return true;
    // Sibling colliders of the same body may sit on the visited objects too, and without these
    // loops they would count as listeners.
    for (Collider* c : s->solids)
        if (t == c) return true;
    for (Collider* c : s->triggers)
        if (t == c) return true;
    return false;
}

// Visits the collider's own object first, then the body's object. Each component that is not a
// physics part of its own counts as a listener, whether or not it handles the callbacks. The
// visitor returns false to stop early.
template <class F>
void ForEachListener(const ColliderState& c, F&& f) {
    const SceneObject& own = *c.sceneObject;
    for (auto& comp : own.Components())
        if (!OwnPhysicsPart(comp.get(), c) && !f(comp.get())) return;
    // When both share one object the second walk is skipped, or each component would be visited
    // twice.
    if (c.bodyState && c.bodyState->sceneObject != &own)
        for (auto& comp : c.bodyState->sceneObject->Components())
            if (!OwnPhysicsPart(comp.get(), c) && !f(comp.get())) return;
}

}  // namespace

// Takes a snapshot, so callbacks that add or remove components do not disturb the loop that calls
// them.
void CollectListeners(const ColliderState& c, std::vector<Component*>& out) {
    out.clear();
    ForEachListener(c, [&](Component* t) {
        out.push_back(t);
        return true;
    });
}

bool HasListeners(const ColliderState& c) {
    bool any = false;
    ForEachListener(c, [&](Component*) {
        any = true;
        // Returning false ends the walk at the first listener found.
        return false;
    });
    return any;
}

namespace {

/// The listeners' objects (the collider's and its body's) that were not being destroyed when a report
/// began. A listener that destroys its own object (a barrel that blows up at a touch) does not take the
/// report from the object's other listeners: the destruction waits for the frame's end anyway, and a
/// sibling that counts touches would otherwise miss the very touch that ended the object.
struct Spared {
    const SceneObject* own = nullptr;
    const SceneObject* body = nullptr;

    // An object already being destroyed leaves its pointer null and so gets no exemption.
    explicit Spared(const ColliderState& c) {
        if (!c.sceneObject->IsDestroying()) own = c.sceneObject;
        if (c.bodyState && !c.bodyState->sceneObject->IsDestroying()) body = c.bodyState->sceneObject;
    }
};

// The exemption covers destruction only: an object switched off by an earlier callback stops
// listening even if it was spared.
bool ObjectListens(const Component& c, const Spared& spared) {
    const SceneObject& o = c.Object();
    return o.ActiveInHierarchy() && (!o.IsDestroying() || &o == spared.own || &o == spared.body);
}

/// Runs a callback; an exception is logged with where it came from and the step goes on.
template <class F>
void Guarded(Component& c, const char* where, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Exception(e.what(),
                       std::string(where) + " of " + c.TypeName() + " on '" + c.Object().Path() + "'");
    } catch (...) {
        Log::Exception("unknown exception",
                       std::string(where) + " of " + c.TypeName() + " on '" + c.Object().Path() + "'");
    }
}

enum class Phase { Enter, Stay, Exit };

}  // namespace

// Compares the pairs from GatherPairs with those of the last step to choose enter, stay or exit,
// calls the listeners, and then saves the delivered pairs for the next step. GatherPairs must have
// run first, since pairs and order are its output.
void WorldImpl::Deliver() {
    // Classify against the pairs that touched after the last step (both lists sorted by key).
    stays.assign(pairs.size(), 0);
    exits.clear();
    {
        // Walks both sorted lists side by side. With previous keys 3, 5, 8 and current keys 5, 9,
        // pairs 3 and 8 go to exits, 5 is a stay and 9 remains an enter.
        size_t p = 0;
        for (int i : order) {
            uint64_t key = pairs[i].key;
            while (p < previous.size() && previous[p].key < key) exits.push_back(previous[p++]);
            if (p < previous.size() && previous[p].key == key) {
                // Indexed by record, not by position in order, to match the lookup during
                // delivery.
                stays[i] = 1;
                ++p;
            }
        }
        while (p < previous.size()) exits.push_back(previous[p++]);
    }

    // A report goes out only while both colliders still take part and may touch: callbacks of
    // earlier reports in this step may have destroyed, disabled or re-layered them. Colliders of
    // this step's pairs are still in memory (destroys are deferred); last step's may not be.
    auto bothLive = [](Collider* a, Collider* b) { return ColliderLive(a) && ColliderLive(b); };
    // A previous pair keeps ids instead of pointers, so a collider that has gone is simply not
    // found in live, and no stale address is followed.
    auto lookUp = [&](uint32_t a, uint32_t b, Collider*& ca, Collider*& cb) {
        auto ia = live.find(a), ib = live.find(b);
        if (ia == live.end() || ib == live.end()) return false;
        ca = ia->second;
        cb = ib->second;
        return bothLive(ca, cb);
    };
    // Records are stored from a's point of view; flip turns velocity, impulse and normals round
    // for b, so (0, -4, 0) becomes (0, 4, 0). A null record, as used for exits, leaves these
    // values and the contacts at their defaults.
    auto makeCollision = [&](Collider& self, Collider& other, const PairRecord* r, bool flip) {
        Collision c;
        c.collider = &other;
        c.thisCollider = &self;
        c.rigidbody = other.State().body;
        c.thisRigidbody = self.State().body;
        c.gameObject = &other.Object();
        c.transform = &other.GetTransform();
        if (r) {
            float sign = flip ? -1.0f : 1.0f;
            c.relativeVelocity = r->relativeVelocity * sign;
            c.impulse = r->impulse * sign;
            std::vector<ContactPoint>& out = flip ? pointsB : pointsA;
            out.resize(static_cast<size_t>(r->pointCount));
            for (int k = 0; k < r->pointCount; ++k)
                out[k] = ContactPoint{r->points[k].point, r->points[k].normal * sign, r->points[k].separation,
                                      &self, &other};
            // The contacts are a view into a buffer that later reports reuse, so a listener that
            // wants to keep them must copy the points.
            c.contacts = std::span<const ContactPoint>(out.data(), out.size());
        }
        return c;
    };
    auto deliverTrigger = [&](Collider& self, Collider& other, Phase phase) {
        CollectListeners(self.State(), targets);
        // Must be taken before the first callback, while it still shows which objects were alive
        // when the report began.
        Spared spared(self.State());
        for (Component* t : targets) {
            // Checked again before each listener because the previous one may have changed either
            // side. The first failure ends this side's report.
            if (!ObjectListens(*t, spared) || !ColliderLive(&other)) break;
            Guarded(*t, "OnTrigger", [&] {
                // Runs inside the guard as well: if the observer throws, the error is logged and
                // this listener's own callback is skipped.
                if (phase == Phase::Enter && Physics::enterObserver) Physics::enterObserver(*t, other);
                if (phase == Phase::Enter)
                    t->OnTriggerEnter(other);
                else if (phase == Phase::Stay)
                    t->OnTriggerStay(other);
                else
                    t->OnTriggerExit(other);
            });
        }
    };
    auto deliverContact = [&](Collider& self, Collider& other, const PairRecord* r, bool flip, Phase phase) {
        CollectListeners(self.State(), targets);
        if (targets.empty()) return;
        // Built once per side and handed to each listener, after the early return has spared the
        // work when nobody listens.
        Collision collision = makeCollision(self, other, r, flip);
        Spared spared(self.State());
        for (Component* t : targets) {
            if (!ObjectListens(*t, spared) || !ColliderLive(&other)) break;
            Guarded(*t, "OnCollision", [&] {
                if (phase == Phase::Enter && Physics::enterObserver) Physics::enterObserver(*t, other);
                if (phase == Phase::Enter)
                    t->OnCollisionEnter(collision);
                else if (phase == Phase::Stay)
                    t->OnCollisionStay(collision);
                else
                    t->OnCollisionExit(collision);
            });
        }
    };

    // Trigger reports, exits included, all go out before the first contact report.
    for (int pass = 0; pass < 2; ++pass) {
        bool triggers = pass == 0;
        for (int i : order) {
            PairRecord& r = pairs[i];
            if (r.trigger != triggers || r.silent) continue;
            Collider* a = r.ca;
            Collider* b = r.cb;
            // A pair skipped here stays undelivered and so is not remembered. If it is delivered
            // in a later step, it starts again with an enter.
            if (!bothLive(a, b) || !PairAllowed(*a, *b)) continue;
            Phase phase = stays[i] ? Phase::Stay : Phase::Enter;
            // Set before the callbacks, so the pair is remembered even if one of them destroys a
            // collider.
            r.delivered = true;
            if (triggers) {
                deliverTrigger(*a, *b, phase);
                // The first side's callbacks may have destroyed, disabled or separated the pair,
                // so the second side is checked afresh.
                if (bothLive(a, b) && PairAllowed(*a, *b)) deliverTrigger(*b, *a, phase);
            } else {
                deliverContact(*a, *b, &r, false, phase);
                if (!bothLive(a, b) || !PairAllowed(*a, *b)) continue;
                deliverContact(*b, *a, &r, true, phase);
            }
        }
        // Pairs that stopped touching while both sides are still there get an exit; a side that was
        // destroyed or switched off ends its pairs silently.
        for (const PrevPair& prev : exits) {
            if (prev.trigger != triggers) continue;
            Collider *a = nullptr, *b = nullptr;
            if (!lookUp(prev.a, prev.b, a, b)) continue;
            if (triggers) {
                deliverTrigger(*a, *b, Phase::Exit);
                // Exits need only live colliders. PairAllowed is not asked, so a pair that has
                // since been told to ignore each other can still get its exit.
                if (bothLive(a, b)) deliverTrigger(*b, *a, Phase::Exit);
            } else {
                deliverContact(*a, *b, nullptr, false, Phase::Exit);
                if (!bothLive(a, b)) continue;
                deliverContact(*b, *a, nullptr, true, Phase::Exit);
            }
        }
    }
    // Only delivered pairs carry over. Following order keeps the list sorted by key, which the
    // side-by-side walk in the next step depends on.
    previous.clear();
    for (int i : order)
        if (pairs[i].delivered)
            previous.push_back(PrevPair{pairs[i].key, pairs[i].a, pairs[i].b, pairs[i].trigger});
}

// Works in two rounds: find the joints loaded past their limits, then take them apart and notify.
// Keeping these separate means joints is not being walked while constraints are destroyed and
// callbacks run.
void WorldImpl::CheckJoints() {
    std::vector<Joint*> broken;
    for (JointState* j : joints) {
        // The feedback is read only for watched joints that have a constraint.
        if (!j->watched || !j->constraint) continue;
        float force = glm::length(ToGlm(j->feedback.m_appliedForceBodyA));
        float torque = glm::length(ToGlm(j->feedback.m_appliedTorqueBodyA));
        const Joint& o = *j->owner;
        // The limit itself still holds: with a break force of 500, a load of 500 survives and 501
        // breaks the joint. Either limit is enough.
        if (force > o.BreakForce() || torque > o.BreakTorque()) {
            j->owner->MarkBroken(force > o.BreakForce() ? force : torque);
            broken.push_back(j->owner);
        }
    }
    for (Joint* j : broken) {
        // Comes before the callbacks, so listeners are told about a joint whose constraint has
        // already been taken down.
        DestroyConstraint(j->State());
        // Listeners get the larger of the two loads: force 300 and torque 450 report 450. The
        // feedback belongs to the joint's state, so it can still be read after the constraint is
        // destroyed.
        float force = std::max(glm::length(ToGlm(j->State().feedback.m_appliedForceBodyA)),
                               glm::length(ToGlm(j->State().feedback.m_appliedTorqueBodyA)));
        std::vector<Component*> list;
        j->Object().GetComponents(list);
        for (Component* c : list)
            if (auto* listener = dynamic_cast<JointBreakListener*>(c))
                Guarded(*c, "OnJointBreak", [&] { listener->OnJointBreak(*j, force); });
        j->onJointBreak.Invoke(*j, force);
        // Comes last because the listeners and onJointBreak are still handed this joint.
        Destroy(static_cast<Component*>(j));
    }
}

}  // namespace engine::internal
