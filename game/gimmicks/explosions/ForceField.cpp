/*
 * Collects rigid bodies from trigger volumes and pushes them on every physics step. A
 * ForceFieldRegistrator hands the bodies that enter its trigger to the field it refers to. The
 * field's FixedUpdate first drops references to destroyed bodies, then calls the virtual
 * Implementation, where the tornado and the fan each apply their own force to the remaining list.
 */
#include "game/gimmicks/explosions/ForceField.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/core/IThrowableObject.h"
#include "game/core/LevelReport.h"

namespace game {

void ForceField::RegisterRigidbody(engine::RigidBody* rb) {
    // A body with several colliders can enter a trigger more than once; a second entry in the list
    // would double its push.
    if (!rb || IsRegistered(rb)) return;
    influencedRigidbodySet.emplace_back(rb);
    LevelRecord::Current().Act(*this, Acted::Event);
}

void ForceField::UnregisterRigidbody(engine::RigidBody* rb) {
    std::erase_if(influencedRigidbodySet,
                  [rb](const engine::Ref<engine::RigidBody>& r) { return r.Get() == rb; });
}

bool ForceField::IsRegistered(const engine::RigidBody* rb) const {
    return std::any_of(influencedRigidbodySet.begin(), influencedRigidbodySet.end(),
                       [rb](const engine::Ref<engine::RigidBody>& r) { return r.Get() == rb; });
}

void ForceField::FixedUpdate() {
    std::erase_if(influencedRigidbodySet, [](const engine::Ref<engine::RigidBody>& r) { return !r; });
    Implementation();
}

void ForceFieldRegistrator::OnTriggerEnter(engine::Collider& other) {
    if (engine::App::IsDevelopment()) engine::Log::Info("Enter - " + Object().Name());
    engine::RigidBody* rb = other.AttachedRigidbody();
    // Kinematic bodies do not respond to forces, so they are not listed.
    if (forceField && rb && !rb->IsKinematic()) forceField->RegisterRigidbody(rb);
}

void ForceFieldRegistrator::OnTriggerExit(engine::Collider& other) {
    if (!isTriggerExitEnabled) return;
    if (engine::App::IsDevelopment()) engine::Log::Info("Exit - " + Object().Name());
    engine::RigidBody* rb = other.AttachedRigidbody();
    if (forceField && rb && !rb->IsKinematic()) forceField->UnregisterRigidbody(rb);
}

glm::vec3 SwirlDirection(glm::vec3 fieldPosition, glm::vec3 bodyPosition) {
    glm::vec3 r = bodyPosition - fieldPosition;
    // Height is cleared before normalising so that it cannot weaken the push. With the field at
    // the origin and the body at (2, 0, 5), r becomes (1, 0, 0) and the result is (0, -1, 0).
    r.z = 0;
    r = SafeNormalize(r);
    return {r.y, -r.x, 0};
}

void TornadoForceField::Implementation() {
    glm::vec3 centre = GetTransform().Position();
    for (auto& rb : influencedRigidbodySet)
        if (rb) rb->AddForce(SwirlDirection(centre, rb->Position()) * power, engine::ForceMode::Force);
}

glm::vec3 PullInFan::Acceleration(glm::vec3 p, glm::vec3 velocity, bool& killVelocity) const {
    glm::vec3 f = GetTransform().Position();
    glm::vec3 d = pullDirection;
    float len = glm::length(d);
    glm::vec3 toAxis(0);
    if (len > 0) {
        // Projects the offset on the axis, which relies on pullDirection having unit length. With
        // the fan at the origin, axis (0, 0, 1) and p = (3, 0, 4), a is 4 and toAxis is (-3, 0,
        // 0).
        float a = glm::dot(p - f, d) / len;
        toAxis = a * d - (p - f);
    }
    // Equal radii leave k at 0, which avoids a division by zero and turns the sideways pull off.
    // With the default radii 0 and 3, a body 1.5 m off the axis gets k = 0.5, so 1.5 * 5 * 0.5 =
    // 3.75 m/s² inwards.
    float k = 0;
    if (pullToCenterMaxRadius != pullToCenterMinRadius)
        k = std::clamp(
            (glm::length(toAxis) - pullToCenterMinRadius) / (pullToCenterMaxRadius - pullToCenterMinRadius),
            0.0f, 1.0f);
    glm::vec3 toFan = SafeNormalize(f - p);
    // At rest, or moving at 90° or more from the fan.
    killVelocity = glm::dot(toFan, SafeNormalize(velocity)) <= 0;
    return toAxis * (pullToCenterForce * k) + toFan * mainPullForce;
}

void PullInFan::Implementation() {
    for (auto& rb : influencedRigidbodySet) {
        if (!rb) continue;
        bool kill = false;
        glm::vec3 acc = Acceleration(rb->Position(), rb->Velocity(), kill);
        if (kill) rb->SetVelocity(glm::vec3(0));
        rb->AddForce(acc, engine::ForceMode::Acceleration);
    }
}

}  // namespace game
