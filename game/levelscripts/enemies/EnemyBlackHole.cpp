/*
 * Pulls rigid bodies towards a centre and removes what reaches it. BlackHoleOriginRange, the outer
 * trigger, registers bodies with BlackHoleOrigin as they enter and unregisters them as they leave;
 * the origin accelerates the registered ones at each physics step. Its own trigger kills enemies
 * and sets off receivers.
 */
#include "game/levelscripts/enemies/EnemyBlackHole.h"

#include <algorithm>

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/enemies/Enemy.h"

namespace game {

namespace {
// Uses the largest axis, as a sphere stays round under uneven scale: radius 0.5 with scale (1, 2,
// 3) gives 1.5.
float WorldRadius(const engine::SphereCollider& s) {
    glm::vec3 scale = glm::abs(s.GetTransform().LossyScale());
    return s.Radius() * std::max({scale.x, scale.y, scale.z});
}
}  // namespace

// Grows from power at maxDist to twice that at the centre. With power 10 and maxDist 4, a distance
// of 1 gives 10 * (2 - 0.25) = 17.5.
float BlackHoleOrigin::Strength(float power, float distance, float maxDist) {
    if (maxDist <= 0) return power;
    return power * (2 - std::min(distance, maxDist) / maxDist);
}

void BlackHoleOrigin::Start() {
    if (!col) col = GetComponent<engine::SphereCollider>();
    // A maxDist set in data is kept; otherwise it is the gap between the two spheres' surfaces.
    if (maxDist <= 0 && col && range) maxDist = WorldRadius(*range) - WorldRadius(*col);
}

void BlackHoleOrigin::Register(engine::RigidBody* body) {
    if (!body || body->IsKinematic()) return;
    // A body with several colliders can enter more than once; a second entry would double its
    // pull.
    for (auto& b : bodies_)
        if (b.Get() == body) return;
    bodies_.emplace_back(body);
}

void BlackHoleOrigin::Unregister(engine::RigidBody* body) {
    std::erase_if(bodies_, [body](const engine::Ref<engine::RigidBody>& b) { return !b || b.Get() == body; });
}

void BlackHoleOrigin::FixedUpdate() {
    glm::vec3 centre = GetTransform().Position();
    // Clears references to destroyed bodies before the loop uses them.
    std::erase_if(bodies_, [](const engine::Ref<engine::RigidBody>& b) { return !b; });
    for (auto& b : bodies_) {
        // A body that turned kinematic after registering stays in the list and is pulled again
        // once it is dynamic.
        if (b->IsKinematic()) continue;
        glm::vec3 to = centre - b->Position();
        float d = glm::length(to);
        // At the centre there is no direction, and dividing by d would fail.
        if (d <= 1e-5f) continue;
        // Acceleration mode ignores mass, so light and heavy bodies are drawn in alike.
        b->AddForce(to / d * Strength(power, d, maxDist), engine::ForceMode::Acceleration);
    }
}

void BlackHoleOrigin::OnTriggerEnter(engine::Collider& other) {
    if (Enemy* enemy = other.GetComponentInParent<Enemy>(); enemy && !enemy->killed) {
        enemy->CreditKill(KillCause::Gimmick, this);
        enemy->SetDead();
    }
    // Checked apart from the enemy, so props and already killed enemies can be received too.
    if (auto* receiver = other.GetComponentInParent<BlackHoleReceiver>()) receiver->Receive();
}

void BlackHoleOriginRange::OnTriggerEnter(engine::Collider& other) {
    engine::Log::Info("BlackHoleRange: OnTriggerEnter");
    if (origin) origin->Register(other.AttachedRigidbody());
}

void BlackHoleOriginRange::OnTriggerExit(engine::Collider& other) {
    engine::Log::Info("BlackHoleRange: OnTriggerEnter");
    if (origin) origin->Unregister(other.AttachedRigidbody());
}

// Switches the object off without destroying it; with no root set, that is its own object.
void BlackHoleReceiver::Receive() {
    engine::SceneObject* target = root ? root.Get() : &Object();
    target->SetActive(false);
}

void RegisterEnemyBlackHoleTypes() {
    using engine::TypeBuilder;
    TypeBuilder<BlackHoleOrigin>("BlackHoleOrigin")
        .Field("power", &BlackHoleOrigin::power)
        .Field("col", &BlackHoleOrigin::col)
        .Field("range", &BlackHoleOrigin::range)
        .Field("maxDist", &BlackHoleOrigin::maxDist);
    // "BlackHoleRange" is the black-hole gimmick's outer sphere; this one belongs to BlackHoleOrigin.
    TypeBuilder<BlackHoleOriginRange>("BlackHoleOriginRange").Field("origin", &BlackHoleOriginRange::origin);
    TypeBuilder<BlackHoleReceiver>("BlackHoleReceiver")
        .Field("root", &BlackHoleReceiver::root)
        .Method("Receive", &BlackHoleReceiver::Receive);
}

}  // namespace game
