/*
 * Moves objects and bodies by rule, some per frame and some per physics step. BeltConveyor and
 * ConstantMove write the transform in Update, while the other three act on rigid bodies in
 * FixedUpdate. FloorMove pushes the bodies its collision callbacks have listed,
 * ObjectMoveController computes a position from a start point and a running clock, and
 * GravitationManager feeds a velocity error through a PID controller. The arithmetic of the last
 * two sits in static functions, Offset and SteeringForce, that use only their arguments.
 */
#include "game/levelscripts/physics/Movers.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"

namespace game {

void BeltConveyor::Update() {
    engine::Transform& t = GetTransform();
    // The distance left to travel this frame. A negative speed gives 0, so the object never backs
    // away from its way-point.
    float budget = std::max(speed, 0.0f) * engine::Time::DeltaTime();
    // A fast belt may pass several close way-points in one frame.
    while (next_ < positions.size()) {
        if (!positions[next_]) {
            ++next_;
            continue;
        }
        glm::vec3 here = t.Position();
        glm::vec3 target = positions[next_]->GetTransform().Position();
        float distance = glm::distance(here, target);
        // With a budget of 5 and way-points 2 and then 4 units on, the first is reached, 3 remain,
        // and the object ends 3/4 of the way to the second. Past this test distance is above
        // budget and so above zero, which the division below needs.
        if (distance <= budget) {
            t.SetPosition(target);
            budget -= distance;
            ++next_;
            continue;
        }
        t.SetPosition(here + (target - here) * (budget / distance));
        // Near enough counts as reached, so the next frame heads for the following way-point.
        if (distance - budget < kReachDistance) ++next_;
        return;
    }
}

void FloorMove::FixedUpdate() {
    // Done even while the floor is off, so dead entries don't gather, and before the loop that
    // dereferences them.
    std::erase_if(bodies_, [](const engine::Ref<engine::RigidBody>& b) { return !b; });
    // Checked before normalize, which can't handle a zero vector.
    if (!IsOn || glm::length(DriveDirection) < 1e-5f) return;
    glm::vec3 drive = glm::normalize(DriveDirection);
    for (auto& body : bodies_) {
        if (body->IsKinematic()) continue;
        // Only the speed along the drive counts: at velocity (4, 0, 2) with drive (0, 0, 1) it is
        // 2, so a target of 3 still pushes. The push isn't tapered, so a body may pass the target
        // by up to one step's gain, 1 m/s for 50 m/s² over 0.02 s.
        if (glm::dot(body->Velocity(), drive) < TargetDriveSpeed)
            body->AddForce(drive * _forcePower, engine::ForceMode::Acceleration);
    }
}

void FloorMove::OnCollisionEnter(const engine::Collision& collision) {
    engine::RigidBody* body = collision.rigidbody;
    // One entry per body, unlike FountainLift, so a repeated contact doesn't double the push.
    if (body && std::find(bodies_.begin(), bodies_.end(), body) == bodies_.end()) bodies_.emplace_back(body);
}

void FloorMove::OnCollisionExit(const engine::Collision& collision) {
    engine::RigidBody* body = collision.rigidbody;
    if (body) std::erase_if(bodies_, [body](const engine::Ref<engine::RigidBody>& b) { return b == body; });
}

void ConstantMove::Update() { GetTransform().Translate(move * speed * engine::Time::DeltaTime(), true); }

namespace {
// Runs from 0 to length and back: for length 5, t = 3 gives 3, t = 7 gives 3 and t = 10 gives 0. A
// zero length returns early because fmod by 0 is NaN.
float PingPong(float t, float length) {
    if (length <= 0) return 0;
    float m = std::fmod(std::max(t, 0.0f), 2 * length);
    return m <= length ? m : 2 * length - m;
}
}  // namespace

// Each axis runs over its own range, so unequal ranges turn back at different times. For moveVal
// (2, 0, -5), t = 4 and directionAdjust 1, ping-pong gives (0, 0, -4) and the one-way form (2, 0,
// -4).
glm::vec3 ObjectMoveController::Offset(glm::vec3 moveVal, float t, bool pingpong, float directionAdjust) {
    glm::vec3 out{0};
    for (int i = 0; i < 3; ++i) {
        float range = std::abs(moveVal[i]);
        float along = pingpong ? PingPong(t, range) : std::min(std::max(t, 0.0f), range);
        out[i] = std::copysign(along, moveVal[i]) * directionAdjust;
    }
    return out;
}

void ObjectMoveController::GoingCar() {
    // A repeated call mustn't restart the clock or move the start point. Without ObjRB nothing is
    // latched, so a later call can still begin the drive.
    if (going_ || !ObjRB) return;
    going_ = true;
    time_ = 0;
    defaultPos_ = ObjRB->GetTransform().Position();
}

void ObjectMoveController::FixedUpdate() {
    if (!going_ || !ObjRB) return;
    // SPEED is folded into the clock as it advances, so changing it in mid-drive alters the pace
    // without a jump in position.
    time_ += engine::Time::DeltaTime() * SPEED;
    // Computed from the fixed start each step, so rounding errors in position don't add up.
    ObjRB->MovePosition(defaultPos_ + Offset(moveVal, time_, addPingpong, directionAdjust));
}

glm::vec3 GravitationManager::SteeringForce(Pid& pid, glm::vec3 position, glm::vec3 velocity,
                                            glm::vec3 target, float speed, float maxForce, float kp, float ki,
                                            float kd, float dt) {
    glm::vec3 toTarget = target - position;
    float distance = glm::length(toTarget);
    // The wanted speed is the same at any distance. On the target itself it is zero, so the force
    // brakes the body.
    glm::vec3 wanted = distance > 1e-5f ? toTarget / distance * speed : glm::vec3(0);
    glm::vec3 error = wanted - velocity;
    pid.integral += error * dt;
    // The first step has no earlier error to compare with, and taking zero for it would give a
    // false kick. The test on dt avoids a division by zero.
    glm::vec3 derivative = pid.started && dt > 0 ? (error - pid.lastError) / dt : glm::vec3(0);
    pid.lastError = error;
    pid.started = true;
    glm::vec3 force = kp * error + ki * pid.integral + kd * derivative;
    float magnitude = glm::length(force);
    // Scaling the whole vector keeps its direction: a force of 100 with a cap of 50 is halved on
    // each axis. A negative maxForce turns the cap off.
    if (maxForce >= 0 && magnitude > maxForce) force *= maxForce / magnitude;
    return force;
}

void GravitationManager::FixedUpdate() {
    // Returning before SteeringForce leaves pid_ untouched, so the integral doesn't grow while
    // there is nothing to steer.
    if (!HomingRigidbody || !TgtTransform || HomingRigidbody->IsKinematic()) return;
    glm::vec3 force = SteeringForce(pid_, HomingRigidbody->Position(), HomingRigidbody->Velocity(),
                                    TgtTransform->GetTransform().Position(), Speed, MaxForce, Kp, Ki, Kd,
                                    engine::Time::DeltaTime());
    HomingRigidbody->AddForce(force, engine::ForceMode::Force);
}

void RegisterPhysicsMoverTypes() {
    using engine::TypeBuilder;
    TypeBuilder<BeltConveyor>("BeltConveyor")
        .Field("speed", &BeltConveyor::speed)
        .Field("positions", &BeltConveyor::positions);
    TypeBuilder<FloorMove>("FloorMove")
        .Field("TargetDriveSpeed", &FloorMove::TargetDriveSpeed)
        .Field("_forcePower", &FloorMove::_forcePower)
        .Field("DriveDirection", &FloorMove::DriveDirection)
        .Field("IsOn", &FloorMove::IsOn)
        .Method("TurnOn", &FloorMove::TurnOn)
        .Method("TurnOff", &FloorMove::TurnOff);
    TypeBuilder<ConstantMove>("ConstantMove")
        .Field("move", &ConstantMove::move)
        .Field("speed", &ConstantMove::speed);
    TypeBuilder<ObjectMoveController>("ObjectMoveController")
        .Field("ObjRB", &ObjectMoveController::ObjRB)
        .Field("moveVal", &ObjectMoveController::moveVal)
        .Field("SPEED", &ObjectMoveController::SPEED)
        .Field("directionAdjust", &ObjectMoveController::directionAdjust)
        .Field("addPingpong", &ObjectMoveController::addPingpong)
        .Method("GoingCar", &ObjectMoveController::GoingCar);
    TypeBuilder<GravitationManager>("GravitationManager")
        .Field("HomingRigidbody", &GravitationManager::HomingRigidbody)
        .Field("TgtTransform", &GravitationManager::TgtTransform)
        .Field("Speed", &GravitationManager::Speed)
        .Field("MaxForce", &GravitationManager::MaxForce)
        .Field("Kp", &GravitationManager::Kp)
        .Field("Ki", &GravitationManager::Ki)
        .Field("Kd", &GravitationManager::Kd);
}

}  // namespace game
