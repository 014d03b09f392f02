/*
 * Takes a physics prop through being held on its own layer, launched by an impulse and brought to
 * a stop. Awake fills grabPointList and colliderList, which the grab, throw, stop and layer calls
 * walk later, so it has to run before them. SetGrabbed and Throw set the state and free the body
 * constraints; Throw also starts a coroutine that puts the layer back.
 */
#include "game/player/ThrowableObject.h"

#include <algorithm>

#include "engine/assets/Template.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/player/GrabPoint.h"

namespace game {

namespace {
constexpr int kLayerHeld = 12;
}

// The walk stops after multiplying in root. With own scale 2, a parent of 0.5 and a root of 3 the
// result is 3. If root is not among the ancestors, the loop runs to the top of the hierarchy.
glm::vec3 ThrowableObject::TotalScale() const {
    glm::vec3 total = GetTransform().LocalScale();
    if (!root) return total;
    for (engine::SceneObject* o = Object().ParentObject(); o; o = o->ParentObject()) {
        total *= o->GetTransform().LocalScale();
        if (o == root.Get()) break;
    }
    return total;
}

void ThrowableObject::Awake() {
    glm::vec3 total = TotalScale();
    if (!rigidbody) rigidbody = GetComponent<engine::RigidBody>();
    if (rigidbody) {
        grabPointList.clear();
        for (auto& gpRoot : grabPointRootList) {
            if (!gpRoot) continue;
            engine::SceneObject* o =
                engine::Templates::Instantiate("Templates/GrabPoint", &gpRoot->GetTransform());
            auto* gp = o ? o->GetComponent<GrabPoint>() : nullptr;
            if (!gp) continue;
            engine::Transform& t = o->GetTransform();
            t.SetLocalPosition(glm::vec3(0));
            t.SetLocalRotation(glm::quat(1, 0, 0, 0));
            // Dividing by the chain's scale cancels it per axis: a total of 2 gives a local scale
            // of 1.1722, which the chain brings back to 2.3444. Scale set on gpRoot itself is not
            // part of total.
            t.SetLocalScale(glm::vec3(kGrabPointScale) / total);
            gp->ConnectToTarget(*rigidbody);
            grabPointList.push_back(gp);
        }
    }
    colliderList.clear();
    for (engine::Collider* c : Object().GetComponentsInChildren<engine::Collider>(true))
        colliderList.push_back(c);
}

void ThrowableObject::FixedUpdate() {
    if (rigidbody) rigidbody->AddForce(glm::vec3(0, gravity, 0), engine::ForceMode::Acceleration);
}

GrabPoint* ThrowableObject::GetNearestGrabPoint(glm::vec3 hitPosition) {
    return NearestGrabPoint(grabPointList, hitPosition);
}

void ThrowableObject::FreeConstraints() {
    for (auto& rb : rigidbodyList)
        if (rb) rb->SetConstraints(engine::RigidbodyConstraints::None);
}

void ThrowableObject::SetGrabbed() {
    throwableState_ = ThrowableState::Grabbed;
    ChangeThrowableLayer(kLayerHeld);
    FreeConstraints();
}

void ThrowableObject::Throw(glm::vec3 hitPos, glm::vec3 forceDir, float force) {
    throwableState_ = ThrowableState::Thrown;
    // The direction is normalised so that force alone sets the strength: (0, 0, 5) with force 10
    // gives (0, 0, 10).
    glm::vec3 impulse = SafeNormalize(forceDir) * force;
    for (auto& rb : rigidbodyList) {
        if (!rb) continue;
        // Freed before the push, since an axis still frozen would not take up its share of the
        // impulse.
        rb->SetConstraints(engine::RigidbodyConstraints::None);
        rb->AddForceAtPosition(impulse, hitPos, engine::ForceMode::Impulse);
    }
    for (auto& gp : grabPointList) {
        if (!gp) continue;
        if (auto* top = gp->TopPoint()) top->AddForceAtPosition(impulse, hitPos, engine::ForceMode::Impulse);
        if (auto* bottom = gp->BottomPoint())
            bottom->AddForceAtPosition(impulse, hitPos, engine::ForceMode::Impulse);
    }
    StartCoroutine(CoRestoreLayer());
}

engine::Routine ThrowableObject::CoRestoreLayer() {
    // The wait keeps the colliders on the held layer until a fixed update has passed after the
    // impulse.
    co_yield engine::WaitForFixedUpdate{};
    ChangeThrowableLayer(0);
}

float ThrowableObject::FlightSpeed() const { return rigidbody ? glm::length(rigidbody->Velocity()) : 0; }

void ThrowableObject::KillVelocity() {
    std::vector<engine::RigidBody*> bodies;
    // One body can be reached both from rigidbodyList and from a grab point, so bodies are
    // collected without duplicates before they are stopped.
    auto add = [&bodies](engine::RigidBody* rb) {
        if (rb && std::find(bodies.begin(), bodies.end(), rb) == bodies.end()) bodies.push_back(rb);
    };
    for (auto& rb : rigidbodyList) add(rb.Get());
    for (auto& gp : grabPointList)
        if (gp) {
            add(gp->TopPoint());
            add(gp->BottomPoint());
        }
    for (engine::RigidBody* rb : bodies) {
        rb->SetVelocity(glm::vec3(0));
        rb->SetAngularVelocity(glm::vec3(0));
    }
}

void ThrowableObject::ChangeThrowableLayer(int layer) {
    for (auto& c : colliderList)
        if (c && c->Enabled()) c->Object().SetLayer(layer);
}

void ThrowableObject::RecalculateGrabPointScale() {
    // Only the x axis is read, which suits a uniform scale: at 2, grab points get 1.1722.
    float s = GetTransform().LocalScale().x;
    for (auto& gp : grabPointList)
        if (gp) gp->GetTransform().SetLocalScale(glm::vec3(kGrabPointScale / s));
}

}  // namespace game
