/*
 * Turns objects and bodies, or holds their rotation. The classes differ in where they act: on a
 * rigid body in the physics step, on the transform in a frame update, or once in Start. Drill
 * splits its work in two: a tween started in Start swings speed_, and FixedUpdate applies the
 * current value to the body. ToiletPaper changes that through two virtual hooks, the ease and the
 * speed report. One-shot work is guarded by flags such as started_ and ready_.
 */
#include "game/levelscripts/physics/Rotators.h"

#include <algorithm>

#include "engine/assets/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/Tweens.h"

namespace game {

void RotateController::Awake() {
    // With no body found either, the physics mode does nothing, while the frame mode turns this
    // object's transform.
    if (!rotRigidbody) rotRigidbody = GetComponent<engine::RigidBody>();
}

void RotateController::FixedUpdate() {
    if (!isPysics || !rotRigidbody) return;
    glm::quat turn = engine::EulerToQuat(rotVelocity * engine::Time::DeltaTime());
    // Multiplying on the right turns about the body's own axes. 90 degrees per second makes 1.8
    // degrees in a 0.02 s step.
    rotRigidbody->MoveRotation(rotRigidbody->Rotation() * turn);
}

void RotateController::Update() {
    if (isPysics) return;
    engine::Transform& t = rotRigidbody ? rotRigidbody->GetTransform() : GetTransform();
    t.SetRotation(t.Rotation() * engine::EulerToQuat(rotVelocity * engine::Time::DeltaTime()));
}

void ContinuousRotation::Awake() {
    if (auto* body = GetComponent<engine::RigidBody>()) body->SetMaxAngularVelocity(kMaxAngularVelocity);
}

void ContinuousRotation::FixedUpdate() {
    // Torque changes the spin, so rotationSpeed sets how hard the body is driven and not the rate
    // it turns at.
    if (auto* body = GetComponent<engine::RigidBody>()) body->AddTorque(rotationSpeed);
}

// The body is in the world by the first physics step; at creation it may not be, and the spin would
// be dropped.
void InitialAngularVelocity::FixedUpdate() {
    if (started_) return;
    started_ = true;
    if (auto* body = GetComponent<engine::RigidBody>()) body->SetAngularVelocity(initialAngularVelocity);
}

void InitialAngularVelocity::OnCollisionEnter(const engine::Collision&) {
    // A contact before the first physics step is ignored and doesn't use up the stop. After the
    // one stop, later contacts leave any new spin alone.
    if (!stopIfCollisionEnter || stopped_ || !started_) return;
    stopped_ = true;
    if (auto* body = GetComponent<engine::RigidBody>()) body->SetAngularVelocity(glm::vec3(0));
}

void FreezeRotation::Start() {
    if (!parentTransform && Object().ParentObject()) parentTransform = Object().ParentObject();
    if (!parentTransform) return;
    // The offset is kept in world axes, so a parent that turns doesn't swing the object round
    // itself.
    offset_ = GetTransform().Position() - parentTransform->GetTransform().Position();
    localRotation_ = GetTransform().LocalRotation();
    // Without a parent at Start this stays false, and setting parentTransform later doesn't wake
    // the component.
    ready_ = true;
}

void FreezeRotation::FixedUpdate() {
    if (!ready_ || !parentTransform) return;
    engine::Transform& t = GetTransform();
    t.SetPosition(parentTransform->GetTransform().Position() + offset_);
    t.SetLocalRotation(localRotation_);
    // Placing the transform doesn't take away a dynamic body's spin, so it is cleared as well.
    if (auto* body = GetComponent<engine::RigidBody>(); body && !body->IsKinematic())
        body->SetAngularVelocity(glm::vec3(0));
}

// Running after Update lets this override rotations set there in the same frame.
void RotationFixer::LateUpdate() { GetTransform().SetEulerAngles(rotationAxis); }

void RotateCylinder::Update() {
    if (glm::length(axis) < 1e-5f) return;
    // Speed 1 is 60 degrees per second at any frame rate: a frame of 1/30 s turns 2 degrees.
    float degrees = speed * engine::Time::DeltaTime() / kReferenceFrame;
    glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (auto* body = GetComponent<engine::RigidBody>())
        body->MoveRotation(body->Rotation() * turn);
    else
        GetTransform().SetRotation(GetTransform().Rotation() * turn);
}

// At Start rather than Awake: moving an object while its level is being activated would make the
// activation skip the sibling after it.
void RotateCylinderPusher::Start() {
    // An object can't be its own parent, so a reference to itself is ignored.
    if (parent && parent.Get() != &Object()) GetTransform().SetParent(&parent->GetTransform(), true);
}

engine::Ease Drill::SpeedEase() const { return engine::Ease::InOutCirc; }

void Drill::Start() {
    speed_ = minSpeed;
    // The limit must cover both ends of the swing or the spin would be held below them. Taking the
    // largest value never lowers a limit that is already higher, and abs allows for negative
    // speeds.
    if (auto* body = GetComponent<engine::RigidBody>())
        body->SetMaxAngularVelocity(
            std::max({body->MaxAngularVelocity(), std::abs(minSpeed), std::abs(maxSpeed)}));
    // Reports the starting speed before the tween makes its first change. By Start the object is
    // fully constructed, so the call reaches ToiletPaper's override.
    SpeedChanged(speed_);
    // The lambdas capture this, so the tween mustn't outlive the component. The floor on duration
    // keeps a zero or negative setting from giving a swing of no length.
    engine::Tweens::To(
        Object(), [this] { return speed_; },
        [this](float s) {
            speed_ = s;
            SpeedChanged(s);
        },
        maxSpeed, std::max(duration, 1e-3f))
        .SetEase(SpeedEase())
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void Drill::FixedUpdate() {
    auto* body = GetComponent<engine::RigidBody>();
    if (!body) return;
    glm::vec3 up = GetTransform().Up();
    // The axis is in world space, so the turn multiplies on the left. speed_ is already in
    // radians: 20 rad/s over 0.02 s is 0.4 rad. A dynamic body gets its whole angular velocity
    // rewritten each step, which makes up for friction and removes spin about other axes.
    if (body->IsKinematic())
        body->MoveRotation(glm::angleAxis(speed_ * engine::Time::DeltaTime(), up) * body->Rotation());
    else
        body->SetAngularVelocity(up * speed_);
}

engine::Ease ToiletPaper::SpeedEase() const { return engine::Ease::InOutSine; }

// Called from Drill's Start and then on each tween change, so listeners hear the speed at the
// tween's pace and not once per physics step.
void ToiletPaper::SpeedChanged(float speed) { OnSpeedChanged.Invoke(speed); }

void RegisterPhysicsRotatorTypes() {
    using engine::TypeBuilder;
    TypeBuilder<RotateController>("RotateController")
        .Field("rotRigidbody", &RotateController::rotRigidbody)
        .Field("rotVelocity", &RotateController::rotVelocity)
        .Field("isPysics", &RotateController::isPysics);
    TypeBuilder<ContinuousRotation>("ContinuousRotation")
        .Field("rotationSpeed", &ContinuousRotation::rotationSpeed);
    TypeBuilder<InitialAngularVelocity>("InitialAngularVelocity")
        .Field("initialAngularVelocity", &InitialAngularVelocity::initialAngularVelocity)
        .Field("stopIfCollisionEnter", &InitialAngularVelocity::stopIfCollisionEnter);
    TypeBuilder<FreezeRotation>("FreezeRotation").Field("parentTransform", &FreezeRotation::parentTransform);
    TypeBuilder<RotationFixer>("RotationFixer").Field("rotationAxis", &RotationFixer::rotationAxis);
    TypeBuilder<RotateCylinder>("RotateCylinder")
        .Field("speed", &RotateCylinder::speed)
        .Field("axis", &RotateCylinder::axis);
    TypeBuilder<RotateCylinderPusher>("RotateCylinderPusher").Field("parent", &RotateCylinderPusher::parent);
    TypeBuilder<Drill>("Drill")
        .Field("minSpeed", &Drill::minSpeed)
        .Field("maxSpeed", &Drill::maxSpeed)
        .Field("duration", &Drill::duration);
    // Names Drill as its base instead of listing minSpeed, maxSpeed and duration again.
    TypeBuilder<ToiletPaper>("ToiletPaper")
        .Base<Drill>()
        .Field("OnSpeedChanged", &ToiletPaper::OnSpeedChanged);
}

}  // namespace game
