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

glm::vec3 PointVelocity(const BodyState* s, glm::vec3 point) {
    if (!s || !s->body) return glm::vec3(0);
    glm::vec3 com = ToGlm(s->body->getCenterOfMassPosition());
    return s->preLinear + glm::cross(s->preAngular, point - com);
}

}  // namespace

Collider* WorldImpl::ColliderOf(const btCollisionObject* object, int index) const {
    if (object->getUserIndex() == kColliderObject) return static_cast<ColliderState*>(object->getUserPointer())->owner;
    if (object->getUserIndex() != kBodyObject) return nullptr;
    auto* s = static_cast<BodyState*>(object->getUserPointer());
    if (s->compound) {
        if (index >= 0 && index < static_cast<int>(s->solids.size())) return s->solids[index];
        return nullptr;
    }
    return s->solids.empty() ? nullptr : s->solids[0];
}

void WorldImpl::GatherPairs() {
    pairs.clear();
    pairIndex.clear();
    int manifolds = dispatcher->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        int count = manifold->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        for (int i = 0; i < count; ++i) {
            const btManifoldPoint& p = manifold->getContactPoint(i);
            if (p.getDistance() > kTouchDistance) continue;
            Collider* c0 = ColliderOf(o0, p.m_index0);
            Collider* c1 = ColliderOf(o1, p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            uint32_t id0 = c0->State().id, id1 = c1->State().id;
            uint64_t key = PairKey(id0, id1);
            auto [it, inserted] = pairIndex.try_emplace(key, static_cast<int>(pairs.size()));
            if (inserted) {
                PairRecord& r = pairs.emplace_back();
                r.key = key;
                bool zeroFirst = id0 < id1;
                r.a = zeroFirst ? id0 : id1;
                r.b = zeroFirst ? id1 : id0;
                r.ca = zeroFirst ? c0 : c1;
                r.cb = zeroFirst ? c1 : c0;
                r.trigger = c0->IsTrigger() || c1->IsTrigger();
            }
            PairRecord& r = pairs[it->second];
            if (r.trigger) continue;
            bool zeroIsA = r.ca == c0;
            // Bullet's normal points from body1 towards body0.
            glm::vec3 normal = ToGlm(p.m_normalWorldOnB) * (zeroIsA ? 1.0f : -1.0f);
            glm::vec3 point = (ToGlm(p.getPositionWorldOnA()) + ToGlm(p.getPositionWorldOnB())) * 0.5f;
            r.impulse += normal * p.getAppliedImpulse();
            if (r.pointCount == 0) {
                const BodyState* ba = r.ca->State().body ? &r.ca->State().body->State() : nullptr;
                const BodyState* bb = r.cb->State().body ? &r.cb->State().body->State() : nullptr;
                r.relativeVelocity = PointVelocity(bb, point) - PointVelocity(ba, point);
            }
            if (r.pointCount < PairRecord::kMaxPoints) {
                ContactPoint& cp = r.points[r.pointCount++];
                cp.point = point;
                cp.normal = normal;
                cp.separation = p.getDistance();
                cp.thisCollider = r.ca;
                cp.otherCollider = r.cb;
            }
        }
    }
}

namespace {

/// Components that hear about a collider: those on its object, then those on its body's object.
void CollectTargets(Collider& c, std::vector<Component*>& out) {
    out.clear();
    SceneObject& own = c.Object();
    own.GetComponents(out);
    if (RigidBody* body = c.State().body; body && &body->Object() != &own) body->Object().GetComponents(out);
}

bool ObjectListens(const Component& c) {
    const SceneObject& o = c.Object();
    return !o.IsDestroying() && o.ActiveInHierarchy();
}

enum class Phase { Enter, Stay, Exit };

}  // namespace

void WorldImpl::Deliver() {
    nextPrevious.clear();
    // A report is delivered only while both colliders still take part and may touch: callbacks of
    // earlier reports in this step may have destroyed, disabled or re-layered them.
    auto valid = [&](uint32_t a, uint32_t b, Collider*& ca, Collider*& cb) {
        auto ia = live.find(a), ib = live.find(b);
        if (ia == live.end() || ib == live.end()) return false;
        ca = ia->second;
        cb = ib->second;
        return ColliderLive(ca) && ColliderLive(cb);
    };
    auto deliverTrigger = [&](Collider& self, Collider& other, Phase phase) {
        CollectTargets(self, targets);
        for (Component* t : targets) {
            if (!ObjectListens(*t) || !ColliderLive(&other)) break;
            Scene::GuardedCall(*t, "OnTrigger", [&] {
                if (phase == Phase::Enter) t->OnTriggerEnter(other);
                else if (phase == Phase::Stay) t->OnTriggerStay(other);
                else t->OnTriggerExit(other);
            });
        }
    };
    auto deliverContact = [&](Collider& self, Collider& other, const Collision& collision, Phase phase) {
        CollectTargets(self, targets);
        for (Component* t : targets) {
            if (!ObjectListens(*t) || !ColliderLive(&other)) break;
            Scene::GuardedCall(*t, "OnCollision", [&] {
                if (phase == Phase::Enter) t->OnCollisionEnter(collision);
                else if (phase == Phase::Stay) t->OnCollisionStay(collision);
                else t->OnCollisionExit(collision);
            });
        }
    };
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
            if (!flip) {
                c.contacts = std::span<const ContactPoint>(r->points.data(), r->pointCount);
            } else {
                flipped.assign(r->points.begin(), r->points.begin() + r->pointCount);
                for (auto& p : flipped) {
                    p.normal = -p.normal;
                    std::swap(p.thisCollider, p.otherCollider);
                }
                c.contacts = std::span<const ContactPoint>(flipped.data(), flipped.size());
            }
        }
        return c;
    };

    for (int pass = 0; pass < 2; ++pass) {
        bool triggers = pass == 0;
        for (PairRecord& r : pairs) {
            if (r.trigger != triggers) continue;
            Collider *a = nullptr, *b = nullptr;
            if (!valid(r.a, r.b, a, b) || !PairAllowed(*a, *b)) continue;
            Phase phase = previous.count(r.key) ? Phase::Stay : Phase::Enter;
            nextPrevious[r.key] = PrevPair{r.a, r.b, r.trigger};
            if (triggers) {
                deliverTrigger(*a, *b, phase);
                if (valid(r.a, r.b, a, b) && PairAllowed(*a, *b)) deliverTrigger(*b, *a, phase);
            } else {
                Collision ca = makeCollision(*a, *b, &r, false);
                deliverContact(*a, *b, ca, phase);
                if (!valid(r.a, r.b, a, b) || !PairAllowed(*a, *b)) continue;
                Collision cb = makeCollision(*b, *a, &r, true);
                deliverContact(*b, *a, cb, phase);
            }
        }
        // Pairs that stopped touching while both sides are still there get an exit; a side that was
        // destroyed or switched off ends its pairs silently.
        for (auto& [key, prev] : previous) {
            if (prev.trigger != triggers || pairIndex.count(key)) continue;
            Collider *a = nullptr, *b = nullptr;
            if (!valid(prev.a, prev.b, a, b)) continue;
            if (triggers) {
                deliverTrigger(*a, *b, Phase::Exit);
                if (valid(prev.a, prev.b, a, b)) deliverTrigger(*b, *a, Phase::Exit);
            } else {
                Collision ca = makeCollision(*a, *b, nullptr, false);
                deliverContact(*a, *b, ca, Phase::Exit);
                if (!valid(prev.a, prev.b, a, b)) continue;
                Collision cb = makeCollision(*b, *a, nullptr, true);
                deliverContact(*b, *a, cb, Phase::Exit);
            }
        }
    }
    std::swap(previous, nextPrevious);
}

void WorldImpl::CheckJoints() {
    std::vector<Joint*> broken;
    for (JointState* j : joints) {
        if (!j->constraint || !j->constraint->needsFeedback()) continue;
        float force = glm::length(ToGlm(j->feedback.m_appliedForceBodyA));
        float torque = glm::length(ToGlm(j->feedback.m_appliedTorqueBodyA));
        const Joint& o = *j->owner;
        if (force > o.BreakForce() || torque > o.BreakTorque()) {
            j->owner->MarkBroken(force > o.BreakForce() ? force : torque);
            broken.push_back(j->owner);
        }
    }
    for (Joint* j : broken) {
        DestroyConstraint(j->State());
        float force = std::max(glm::length(ToGlm(j->State().feedback.m_appliedForceBodyA)),
                               glm::length(ToGlm(j->State().feedback.m_appliedTorqueBodyA)));
        std::vector<Component*> list;
        j->Object().GetComponents(list);
        for (Component* c : list)
            if (auto* listener = dynamic_cast<JointBreakListener*>(c))
                Scene::GuardedCall(*c, "OnJointBreak", [&] { listener->OnJointBreak(*j, force); });
        j->onJointBreak.Invoke(*j, force);
        Destroy(static_cast<Component*>(j));
    }
}

}  // namespace engine::internal
