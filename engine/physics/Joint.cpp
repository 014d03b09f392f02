/*
 * Holds a joint's settings and marks them dirty, leaving the Bullet constraint itself to the
 * physics world. A setter stores its value and, where the built frames or flags depend on it,
 * calls FramesChanged; WorldImpl::SyncJoint later reads that mark and rebuilds. Enabling registers
 * the joint with the world, while disabling, destroying and destruction all lead to RemoveJoint.
 */
#include "engine/physics/Joint.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine {

Joint::Joint() : state_(std::make_unique<internal::JointState>(*this)) {}

Joint::~Joint() {
    if (state_->world) state_->world->RemoveJoint(*this);
}

void Joint::OnEnable() {
    // A missing body is only logged: SyncJoint looks the body up again, so one added later
    // completes the joint.
    if (!GetComponent<RigidBody>())
        Log::Error(TypeName() + " on '" + Object().Path() +
                   "' needs a RigidBody on the same object; it holds nothing until one is added");
    GetScene().GetSystem<PhysicsWorld>().Impl().AddJoint(*this);
}
void Joint::OnDisable() {
    if (state_->world) state_->world->RemoveJoint(*this);
}
void Joint::OnDestroy() {
    if (state_->world) state_->world->RemoveJoint(*this);
}

void Joint::SetConnectedBody(RigidBody* body) {
    connectedBody_ = Ref<RigidBody>(body);
    // A null body still counts as connected and ties the joint to the world; only Disconnect
    // clears this flag.
    connected_ = true;
    FramesChanged();
}
void Joint::Disconnect() {
    connectedBody_ = nullptr;
    connected_ = false;
    FramesChanged();
}

namespace {
bool FiniteOrRefuse(const Joint& j, const char* what, glm::vec3 v) {
    if (internal::Finite(v)) return true;
    Log::Error(j.TypeName() + "." + what + ": refused a NaN or infinite value on '" + j.Object().Path() +
               "'");
    return false;
}
}  // namespace

void Joint::SetAnchor(glm::vec3 local) {
    if (!FiniteOrRefuse(*this, "anchor", local)) return;
    anchor_ = local;
    FramesChanged();
}
// While automatic configuration is on, the next build overwrites this value with the computed
// anchor.
void Joint::SetConnectedAnchor(glm::vec3 local) {
    if (!FiniteOrRefuse(*this, "connectedAnchor", local)) return;
    connectedAnchor_ = local;
    FramesChanged();
}
void Joint::SetAutoConfigureConnectedAnchor(bool automatic) {
    autoConfigureConnectedAnchor_ = automatic;
    FramesChanged();
}
// Any length will do: FrameBasis normalizes it, so (0, 0, 5) acts as (0, 0, 1), and a near-zero
// axis becomes X.
void Joint::SetAxis(glm::vec3 local) {
    if (!FiniteOrRefuse(*this, "axis", local)) return;
    axis_ = local;
    FramesChanged();
}
void Joint::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    FramesChanged();
}
void Joint::SetProjectionDistance(float metres) {
    if (!std::isfinite(metres)) return (void)FiniteOrRefuse(*this, "projectionDistance", glm::vec3(NAN));
    // No rebuild is needed because ProjectJoints reads the distance directly; 0 becomes 0.001.
    projectionDistance_ = std::max(metres, 0.001f);
}
void Joint::SetBreakForce(float newtons) {
    // Infinity passes, since it means unbreakable; the NAN argument just triggers the shared
    // refusal log.
    if (std::isnan(newtons) || newtons < 0) return (void)FiniteOrRefuse(*this, "breakForce", glm::vec3(NAN));
    breakForce_ = newtons;
    FramesChanged();
}
void Joint::SetBreakTorque(float newtonMetres) {
    if (std::isnan(newtonMetres) || newtonMetres < 0)
        return (void)FiniteOrRefuse(*this, "breakTorque", glm::vec3(NAN));
    breakTorque_ = newtonMetres;
    FramesChanged();
}

// Bullet writes forces only for joints that ask; the first read asks from then on.
static void WatchFeedback(internal::JointState& s) {
    // Stays set so that BuildJoint attaches the feedback again after a rebuild.
    s.feedbackRead = true;
    if (s.constraint && !s.constraint->needsFeedback()) {
        s.constraint->setJointFeedback(&s.feedback);
        s.constraint->enableFeedback(true);
        s.watched = true;
    }
}
// The first read of an unwatched joint gives zero, as Bullet fills the feedback during a later
// step.
glm::vec3 Joint::CurrentForce() const {
    WatchFeedback(*state_);
    return state_->constraint ? internal::ToGlm(state_->feedback.m_appliedForceBodyA) : glm::vec3(0);
}
glm::vec3 Joint::CurrentTorque() const {
    WatchFeedback(*state_);
    return state_->constraint ? internal::ToGlm(state_->feedback.m_appliedTorqueBodyA) : glm::vec3(0);
}

void Joint::MarkBroken(float) { broken_ = true; }

void Joint::SettingsChanged() { state_->settingsDirty = true; }
void Joint::FramesChanged() { state_->framesDirty = true; }

}  // namespace engine
