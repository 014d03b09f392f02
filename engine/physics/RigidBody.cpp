/*
 * Holds a body's settings and turns calls on it into Bullet operations. Setters store the value in
 * the component and raise a flag in BodyState: settingsDirty for plain parameters, shapeDirty
 * where mass, centre of mass or kinematic state changes. Velocity and force calls act on the live
 * btRigidBody at once; without one, velocities go to the kept fields and forces are dropped.
 * MovePosition and MoveRotation only leave a target in the state. The hooks test state_->world
 * before they reach for the world.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine {

using internal::Finite;
using internal::ToBt;
using internal::ToGlm;

RigidBody::RigidBody() : state_(std::make_unique<internal::BodyState>(*this)) {
    state_->maxAngular = maxAngularVelocity_;
}

RigidBody::~RigidBody() {
    // The world lists bodies by raw BodyState pointer, so the registration has to end before
    // state_ is freed.
    if (state_->world) state_->world->RemoveBody(*this);
}

void RigidBody::OnEnable() { GetScene().GetSystem<PhysicsWorld>().Impl().AddBody(*this); }
void RigidBody::OnDisable() {
    if (state_->world) state_->world->RemoveBody(*this);
}
void RigidBody::OnDestroy() {
    if (state_->world) state_->world->RemoveBody(*this);
}
void RigidBody::OnParentChanged() {
    if (state_->world) state_->world->RebindSubtree(Object());
}

// Returns true when the value is bad, so callers leave at once and the old value stays.
bool RigidBody::Refuse(const char* what, glm::vec3 v) const {
    if (Finite(v)) return false;
    Log::Error(std::string("RigidBody.") + what + ": refused a NaN or infinite value on '" + Object().Path() +
               "'");
    return true;
}

void RigidBody::SettingsChanged() { state_->settingsDirty = true; }

namespace {
// The finite test is needed beside the minimum, since infinity would pass the comparison alone.
bool Usable(const RigidBody& b, const char* what, float v, float minimum) {
    if (std::isfinite(v) && v >= minimum) return true;
    Log::Error(std::string("RigidBody.") + what + ": " + std::to_string(v) + " on '" + b.Object().Path() +
               "' is not usable; give a finite value of at least " + std::to_string(minimum));
    return false;
}
}  // namespace

void RigidBody::SetMass(float kg) {
    if (!Usable(*this, "mass", kg, 1e-4f)) {
        // The two failures part here: NaN or infinity keeps the old mass, while a finite value
        // such as 0 or -5 is raised to 1e-4.
        if (!std::isfinite(kg)) return;
        kg = 1e-4f;
    }
    mass_ = kg;
    state_->shapeDirty = true;  // mass properties are set with the shape
}
void RigidBody::SetDrag(float drag) {
    if (!Usable(*this, "drag", drag, 0)) return;
    drag_ = drag;
    SettingsChanged();
}
void RigidBody::SetAngularDrag(float drag) {
    if (!Usable(*this, "angularDrag", drag, 0)) return;
    angularDrag_ = drag;
    SettingsChanged();
}
void RigidBody::SetUseGravity(bool use) {
    useGravity_ = use;
    SettingsChanged();
    // Bullet does not integrate a sleeping body, so without this one at rest would hang in place
    // after gravity is switched on.
    WakeUp();
}
void RigidBody::SetKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    state_->shapeDirty = true;  // Bullet needs the body re-added with new mass and flags
    // Outside the world the velocity getters read these fields, so a body made kinematic there
    // reports no leftover motion.
    if (kinematic) state_->keptLinear = state_->keptAngular = glm::vec3(0);
    if (state_->world)
        for (Collider* c : state_->triggers)
            if (c->State().object) c->State().shapeDirty = true;
}
void RigidBody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    SettingsChanged();
    WakeUp();
}
void RigidBody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    collisionDetection_ = mode;
    SettingsChanged();
}
void RigidBody::SetSolverIterations(int iterations) {
    // Out-of-range counts are clamped without an error: 0 becomes 1 and 1000 becomes 255.
    solverIterations_ = std::clamp(iterations, 1, 255);
    SettingsChanged();
    // Joints hold their own iteration count in JointState, so they are flagged along with the
    // body.
    for (Joint* j : state_->joints) j->State().framesDirty = true;
}
void RigidBody::SetSolverVelocityIterations(int iterations) {
    solverVelocityIterations_ = std::clamp(iterations, 1, 255);
}
void RigidBody::SetMaxAngularVelocity(float radiansPerSecond) {
    if (!Usable(*this, "maxAngularVelocity", radiansPerSecond, 0)) return;
    maxAngularVelocity_ = radiansPerSecond;
    state_->maxAngular = radiansPerSecond;
}

glm::vec3 RigidBody::CenterOfMass() const {
    // comScaled is only current once the shape is built, so until then the stored centre is
    // returned.
    if (!automaticCenterOfMass_ || !state_->world || state_->shapeDirty) return centerOfMass_;
    // comScaled is in metres along the object's axes, so dividing by the scale gives local units:
    // 1 m at scale 2 is 0.5. The floor prevents a division by zero on a flattened axis.
    glm::vec3 scale = glm::max(state_->lossyScale, glm::vec3(1e-6f));
    return state_->comScaled / scale;
}
void RigidBody::SetCenterOfMass(glm::vec3 local) {
    if (Refuse("centerOfMass", local)) return;
    centerOfMass_ = local;
    automaticCenterOfMass_ = false;
    state_->shapeDirty = true;
}
void RigidBody::SetAutomaticCenterOfMass(bool automatic) {
    if (automatic == automaticCenterOfMass_) return;
    // Must run before the flag changes: CenterOfMass() returns the computed centre only while
    // automatic is on, and this freezes it as the manual one.
    if (!automatic) centerOfMass_ = CenterOfMass();
    automaticCenterOfMass_ = automatic;
    state_->shapeDirty = true;
}
glm::vec3 RigidBody::WorldCenterOfMass() const { return GetTransform().TransformPoint(CenterOfMass()); }

// --- state ---------------------------------------------------------------------------------------

namespace {
// A btRigidBody can exist while out of the world, so inWorld decides, not the pointer.
btRigidBody* Live(const internal::BodyState& s) { return s.inWorld ? s.body.get() : nullptr; }

// The spin cap holds from the moment spin is added, not only after the next step: an off-centre impulse
// (a throw pushes every ragdoll part at the hand's point) can give a limb thousands of rad/s, and one
// solver step with that spin drives its joints to fling the neighbours at hundreds of m/s.
void CapSpin(btRigidBody& b, float maxAngular) {
    btVector3 w = b.getAngularVelocity();
    // Scales the vector and so keeps the spin axis: 20 rad/s under a cap of 7 is multiplied by
    // 0.35. Zero spin never passes the test, so there is no division by zero.
    if (w.length2() > maxAngular * maxAngular) b.setAngularVelocity(w * (maxAngular / w.length()));
}
}  // namespace

glm::vec3 RigidBody::Velocity() const {
    if (btRigidBody* b = Live(*state_)) return ToGlm(b->getLinearVelocity());
    return state_->keptLinear;
}
void RigidBody::SetVelocity(glm::vec3 v) {
    if (Refuse("velocity", v)) return;
    if (isKinematic_) return;
    state_->keptLinear = v;
    if (btRigidBody* b = Live(*state_)) {
        b->setLinearVelocity(ToBt(v));
        // Writing zero does not wake the body, so code that zeroes it repeatedly lets it stay
        // asleep.
        if (v != glm::vec3(0)) b->activate(true);
    }
}
glm::vec3 RigidBody::AngularVelocity() const {
    if (btRigidBody* b = Live(*state_)) return ToGlm(b->getAngularVelocity());
    return state_->keptAngular;
}
void RigidBody::SetAngularVelocity(glm::vec3 w) {
    if (Refuse("angularVelocity", w)) return;
    if (isKinematic_) return;
    state_->keptAngular = w;
    if (btRigidBody* b = Live(*state_)) {
        b->setAngularVelocity(ToBt(w));
        CapSpin(*b, maxAngularVelocity_);
        if (w != glm::vec3(0)) b->activate(true);
    }
}
glm::vec3 RigidBody::GetPointVelocity(glm::vec3 p) const {
    // Despite its name, the Bullet call takes an offset from the centre of mass in world axes and
    // adds spin × offset. A spin of (0,2,0) at 3 m along +x adds (0,0,-6) m/s.
    if (btRigidBody* b = Live(*state_))
        return ToGlm(b->getVelocityInLocalPoint(ToBt(p) - b->getCenterOfMassPosition()));
    return state_->keptLinear;
}
glm::vec3 RigidBody::Position() const { return GetTransform().Position(); }
glm::quat RigidBody::Rotation() const { return GetTransform().Rotation(); }

void RigidBody::AddForce(glm::vec3 f, ForceMode mode) {
    if (Refuse("AddForce", f)) return;
    btRigidBody* b = Live(*state_);
    if (!b || isKinematic_) return;
    b->activate(true);
    // Bullet divides by mass, so the two mass-independent modes multiply by it first: a
    // VelocityChange of 3 m/s on 4 kg becomes an impulse of 12. Forces accumulate until the step;
    // impulses change the velocity at once.
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(ToBt(f));
            break;
        case ForceMode::Acceleration:
            b->applyCentralForce(ToBt(f * mass_));
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(ToBt(f));
            break;
        case ForceMode::VelocityChange:
            b->applyCentralImpulse(ToBt(f * mass_));
            break;
    }
}
void RigidBody::AddRelativeForce(glm::vec3 f, ForceMode mode) {
    // The direction is turned into world axes here; AddForce does the checks on the result.
    AddForce(GetTransform().TransformDirection(f), mode);
}

void RigidBody::AddForceAtPosition(glm::vec3 f, glm::vec3 p, ForceMode mode) {
    if (Refuse("AddForceAtPosition", f) || Refuse("AddForceAtPosition", p)) return;
    btRigidBody* b = Live(*state_);
    if (!b || isKinematic_) return;
    b->activate(true);
    btVector3 rel = ToBt(p) - b->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(ToBt(f), rel);
            break;
        case ForceMode::Acceleration:
            b->applyForce(ToBt(f * mass_), rel);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(ToBt(f), rel);
            break;
        case ForceMode::VelocityChange:
            b->applyImpulse(ToBt(f * mass_), rel);
            break;
    }
    // An impulse has already changed the spin here, whereas a force only adds torque for the
    // coming step.
    CapSpin(*b, maxAngularVelocity_);
}

void RigidBody::AddTorque(glm::vec3 t, ForceMode mode) {
    if (Refuse("AddTorque", t)) return;
    btRigidBody* b = Live(*state_);
    if (!b || isKinematic_) return;
    b->activate(true);
    // Force and Impulse go through the body's inertia. The other two modes write the spin
    // directly, so they multiply by the angular factor themselves, which keeps an axis with factor
    // 0 still. With lastDt at 0.02, an acceleration of 10 adds 0.2 rad/s.
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(ToBt(t));
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(ToBt(t));
            break;
        case ForceMode::Acceleration:
            // Mass-independent: integrate the angular acceleration over the coming step.
            b->setAngularVelocity(b->getAngularVelocity() +
                                  ToBt(t) * b->getAngularFactor() * state_->world->lastDt);
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + ToBt(t) * b->getAngularFactor());
            break;
    }
    CapSpin(*b, maxAngularVelocity_);
}

void RigidBody::AddExplosionForce(float force, glm::vec3 center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (Refuse("AddExplosionForce", center) ||
        Refuse("AddExplosionForce", glm::vec3(force, radius, upwardsModifier)))
        return;
    btRigidBody* b = Live(*state_);
    if (!b || isKinematic_) return;
    // The push acts at the body's surface point nearest the blast, so off-centre blasts also spin it.
    glm::vec3 com = ToGlm(b->getCenterOfMassPosition());
    // Without solid colliders the push stays at the centre of mass and adds no spin.
    glm::vec3 at = com;
    float best = std::numeric_limits<float>::infinity();
    for (Collider* c : state_->solids) {
        glm::vec3 p = c->ClosestPoint(center);
        float d = glm::length(p - center);
        if (d < best) {
            best = d;
            at = p;
        }
    }
    float distance = glm::length(at - center);
    if (radius > 0 && distance > radius) return;
    // With radius 5 and the surface 2 m away the factor is 0.6. A radius of 0 or less skips both
    // the range test and the fade.
    float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    // Only the direction uses the lowered centre; the distance above is measured from the real
    // one. Lowering by 2 m turns a push along (3,0,0) into one along (3,2,0).
    glm::vec3 from = center - glm::vec3(0, upwardsModifier, 0);
    glm::vec3 dir = at - from;
    // If the surface point coincides with the lowered centre, the centre of mass gives the
    // direction. If that coincides too, there is none, and normalizing would produce NaN.
    if (glm::length(dir) < 1e-5f) dir = com - from;
    if (glm::length(dir) < 1e-5f) return;
    AddForceAtPosition(glm::normalize(dir) * force * falloff, at, mode);
}

void RigidBody::MovePosition(glm::vec3 position) {
    if (Refuse("MovePosition", position)) return;
    // A second call before the target is used replaces the first.
    state_->movePosition = position;
}
void RigidBody::MoveRotation(glm::quat rotation) {
    if (!internal::Finite(glm::vec3(rotation.x, rotation.y, rotation.z)) || !std::isfinite(rotation.w)) {
        // Refuse takes a vector, so a NaN one is passed just to get the same error message.
        Refuse("MoveRotation", glm::vec3(NAN));
        return;
    }
    state_->moveRotation = glm::normalize(rotation);
}

void RigidBody::Sleep() {
    if (btRigidBody* b = Live(*state_); b && !isKinematic_) {
        // The velocities are cleared first, so the body does not resume its old motion on waking.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}
void RigidBody::WakeUp() {
    // A body marked out of bounds is not woken from here.
    if (btRigidBody* b = Live(*state_); b && !state_->outOfBounds) b->activate(true);
}
bool RigidBody::IsSleeping() const {
    btRigidBody* b = Live(*state_);
    // Kinematic bodies and those out of the world report false, not asleep.
    return b && !isKinematic_ && !b->isActive();
}

}  // namespace engine
