/*
 * Connects a collider component to the physics world and answers queries about its shape. Enabling
 * adds it to the world; disabling, destroying or deleting it removes it, and layer or parent
 * changes are passed on while it is in one. Value changes only set dirty flags, and the bounds and
 * closest-point queries rebuild a stale shape themselves before reading it. The link to the world,
 * the body and the Bullet shape all live in the shared ColliderState.
 */
#include "engine/physics/Collider.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine {

using internal::ToBt;
using internal::ToGlm;

Collider::Collider() : state_(std::make_unique<internal::ColliderState>(*this)) {}

Collider::~Collider() {
    if (state_->world) state_->world->RemoveCollider(*this);
}

void Collider::OnEnable() { GetScene().GetSystem<PhysicsWorld>().Impl().AddCollider(*this); }
void Collider::OnDisable() {
    if (state_->world) state_->world->RemoveCollider(*this);
}
void Collider::OnDestroy() {
    if (state_->world) state_->world->RemoveCollider(*this);
}
void Collider::OnLayerChanged() {
    if (state_->world) state_->world->LayerChanged(*this);
}
void Collider::OnParentChanged() {
    if (state_->world) state_->world->RebindSubtree(Object());
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    // Trigger state decides whether the collider takes part in its body's shape, so changing it
    // needs a new binding as well as a new shape.
    state_->shapeDirty = true;
    if (state_->world) state_->world->Rebind(*this);
}

void Collider::SetCenter(glm::vec3 center) {
    if (!CheckFinite("Collider.center", center)) return;
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    state_->shapeDirty = true;
    // A solid collider is part of its body's shape, so the body must rebuild too; a trigger is
    // not, and leaves the body alone.
    if (state_->body && !isTrigger_) state_->body->State().shapeDirty = true;
}

bool Collider::CheckFinite(const char* what, glm::vec3 v) const {
    if (internal::Finite(v)) return true;
    Log::Error(std::string(what) + ": refused a NaN or infinite value on '" + Object().Path() + "'");
    return false;
}

// Spreads the number over a vector so that both overloads share one test and one message.
bool Collider::CheckFinite(const char* what, float v) const { return CheckFinite(what, glm::vec3(v)); }

RigidBody* Collider::AttachedRigidbody() const { return state_->world ? state_->body : nullptr; }

namespace {

/// The leaf shape's world placement, from Bullet when it is simulated, else from the transform.
btTransform LeafPose(const Collider& c) {
    // Sources are tried in order: the collider's own Bullet object, then the body it is part of,
    // then the transform.
    const internal::ColliderState& s = c.State();
    if (s.object) return s.object->getWorldTransform();
    if (s.body && !c.IsTrigger() && s.body->State().body) {
        const btTransform& bodyPose = s.body->State().body->getWorldTransform();
        // A childIndex of 0 or more marks a child of a compound, placed relative to the body;
        // otherwise the body's pose is already the shape's pose.
        return s.childIndex >= 0 ? bodyPose * s.childPose : bodyPose;
    }
    const Transform& t = c.GetTransform();
    return ToBt(t.TransformPoint(c.Center()), t.Rotation());
}

}  // namespace

Bounds Collider::GetBounds() const {
    Bounds b;
    glm::vec3 p = GetTransform().TransformPoint(center_);
    // This zero-size box at the centre is the answer when there is no world or no shape can be
    // built.
    b.min = b.max = p;
    if (!state_->world) return b;
    // Building here lets a query made right after a setter see the new value. The const_cast is
    // needed because building updates the collider's cached state.
    if (!state_->shape || state_->shapeDirty) state_->world->BuildColliderShape(const_cast<Collider&>(*this));
    if (!state_->shape) return b;
    btVector3 lo, hi;
    state_->shape->getAabb(LeafPose(*this), lo, hi);
    b.min = ToGlm(lo);
    b.max = ToGlm(hi);
    return b;
}

glm::vec3 Collider::ClosestPoint(glm::vec3 position) const {
    if (!state_->world) return position;
    if (!state_->shape || state_->shapeDirty) state_->world->BuildColliderShape(const_cast<Collider&>(*this));
    if (!state_->shape) return position;
    btTransform pose = LeafPose(*this);
    if (!state_->shape->isConvex()) {
        // Triangle meshes: the nearest point of the bounds is a fair stand-in.
        Bounds b = GetBounds();
        return glm::clamp(position, b.min, b.max);
    }
    // The cast relies on the isConvex test above.
    auto* convex = static_cast<btConvexShape*>(state_->shape.get());
    // A sphere of radius 0 stands for the query point, so the pair distance is the distance from
    // point to shape.
    btSphereShape point(0);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(&point, convex, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = btTransform(btQuaternion::getIdentity(), ToBt(position));
    input.m_transformB = pose;
    btPointCollector out;
    gjk.getClosestPoints(input, out, nullptr);
    // A distance of 0 or less means the point touches or lies inside the shape, so it is its own
    // answer.
    if (!out.m_hasResult || out.m_distance <= 0) return position;
    // The collector reports the point on B; its normal points from B towards A.
    return ToGlm(out.m_pointInWorld);
}

}  // namespace engine
