/*
 * Pushes rigid bodies during the physics step. Launcher's public calls only queue closures in
 * pending_, and its FixedUpdate later runs them against the body on the same object. FountainLift
 * keeps a list of bodies that its trigger callbacks fill and empty, and pushes them while they are
 * listed. Trampoline reacts to a single contact and Pipe to a timer, so neither needs a list.
 * RegisterPhysicsLauncherTypes names the types, their settings and Launcher's calls for
 * reflection.
 */
#include "game/levelscripts/physics/Launchers.h"

#include <algorithm>

#include "engine/assets/Reflection.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"

namespace game {

namespace {
// Step times summed in float fall just short of round durations.
constexpr float kClockSlack = 1e-4f;
}  // namespace

void Launcher::Awake() {
    if (startLaunch) Launch(initialLaunchPower);
}

// Impulses are given as the velocity change they make: that also reaches a body that joins the world
// only with this step, where a force would be dropped.
void Launcher::Launch(float power) {
    pending_.push_back([power](engine::RigidBody& body) {
        // Dividing by the mass turns the impulse into a velocity change: power 10 on a body of
        // mass 2 adds 5 along its forward, read when the action runs.
        body.SetVelocity(body.Velocity() + body.GetTransform().Forward() * (power / body.Mass()));
    });
}

void Launcher::LaunchUp(float power) {
    pending_.push_back([power](engine::RigidBody& body) {
        body.SetVelocity(body.Velocity() + glm::vec3(0, power / body.Mass(), 0));
    });
}

void Launcher::LaunchWithAcceleration(float a) {
    pending_.push_back([a](engine::RigidBody& body) {
        // DeltaTime is read when the queued action runs, so the step's length counts and not that
        // of the frame that made the call.
        body.SetVelocity(body.Velocity() + body.GetTransform().Forward() * (a * engine::Time::DeltaTime()));
    });
}

void Launcher::SetSpeed(float s) {
    pending_.push_back([s](engine::RigidBody& body) {
        glm::vec3 v = body.Velocity();
        float speed = glm::length(v);
        // Near rest there is no direction to keep, and dividing by the speed would blow up.
        if (speed < kMinSpeed) return;
        body.SetVelocity(v / speed * s);
    });
}

void Launcher::FixedUpdate() {
    if (pending_.empty()) return;
    auto* body = GetComponent<engine::RigidBody>();
    // Pushes are dropped here, not kept, so they can't pile up and all land once the body turns
    // dynamic.
    if (!body || body->IsKinematic()) {
        pending_.clear();
        return;
    }
    auto actions = std::move(pending_);
    // A moved-from vector has unspecified contents, so clear() is what makes the queue surely
    // empty.
    pending_.clear();
    for (auto& action : actions) action(*body);
}

void FountainLift::FixedUpdate() {
    // Must come first: the loop below dereferences each entry without a check.
    std::erase_if(bodies_, [](const engine::Ref<engine::RigidBody>& b) { return !b; });
    // A body is pushed once per step however many of its colliders are inside.
    std::vector<engine::RigidBody*> seen;
    for (auto& body : bodies_) {
        if (std::find(seen.begin(), seen.end(), body.Get()) != seen.end()) continue;
        seen.push_back(body.Get());
        if (!body->IsKinematic()) body->AddForce(glm::vec3(0, power, 0), engine::ForceMode::Acceleration);
    }
}

void FountainLift::OnTriggerEnter(engine::Collider& other) {
    // Duplicates are wanted here, one entry per collider, and OnTriggerExit removes one at a time.
    // With two colliders inside, the first exit leaves one entry and the lift goes on.
    if (auto* body = other.AttachedRigidbody()) bodies_.emplace_back(body);
}

void FountainLift::OnTriggerExit(engine::Collider& other) {
    engine::RigidBody* body = other.AttachedRigidbody();
    if (!body) return;
    auto it = std::find(bodies_.begin(), bodies_.end(), body);
    if (it != bodies_.end()) bodies_.erase(it);
}

void Trampoline::OnCollisionEnter(const engine::Collision& collision) {
    if (engine::RigidBody* body = collision.rigidbody; body && !body->IsKinematic())
        body->AddForce(GetTransform().Up() * power, engine::ForceMode::Impulse);
}

void Pipe::FixedUpdate() {
    if (fired_) return;
    time_ += engine::Time::DeltaTime();
    if (time_ + kClockSlack < duration) return;
    // Set whether or not a target or sound exists, so a Pipe without them is spent too.
    fired_ = true;
    if (targetRigidbody) targetRigidbody->AddForce(glm::vec3(0, power, 0), engine::ForceMode::Impulse);
    if (sound) sound->Play();
}

void RegisterPhysicsLauncherTypes() {
    using engine::TypeBuilder;
    TypeBuilder<Launcher>("Launcher")
        .Field("startLaunch", &Launcher::startLaunch)
        .Field("initialLaunchPower", &Launcher::initialLaunchPower)
        .Method("Launch", &Launcher::Launch)
        .Method("LaunchUp", &Launcher::LaunchUp)
        .Method("LaunchWithAcceleration", &Launcher::LaunchWithAcceleration)
        .Method("SetSpeed", &Launcher::SetSpeed);
    TypeBuilder<FountainLift>("FountainLift").Field("power", &FountainLift::power);
    TypeBuilder<Trampoline>("Trampoline").Field("power", &Trampoline::power);
    TypeBuilder<Pipe>("Pipe")
        .Field("targetRigidbody", &Pipe::targetRigidbody)
        .Field("sound", &Pipe::sound)
        .Field("duration", &Pipe::duration)
        .Field("power", &Pipe::power);
}

}  // namespace game
