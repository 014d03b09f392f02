/*
 * Draws listed bodies towards the hole at each physics step and retires what touches the core.
 * BlackHoleRange feeds the list through its trigger callbacks and starts timed coroutines for
 * enemies, while BlackHole deals at once with whatever enters its own trigger. An enemy may
 * therefore meet its end by either path, and the delayed one checks that it is still active.
 */
#include "game/gimmicks/explosions/BlackHole.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/LevelServices.h"
#include "game/enemies/ABTestHitReaction.h"
#include "game/enemies/Enemy.h"
#include "game/player/ThrowableObject.h"

namespace game {

void BlackHole::Init() {
    initialized_ = true;
    col = GetComponent<engine::SphereCollider>();
    // Scales the radius by the largest absolute axis, so a radius of 0.5 under scale (2, -4, 1)
    // measures 0.5 × 4 = 2 in world units.
    auto worldRadius = [](const engine::SphereCollider& sphere) {
        glm::vec3 s = glm::abs(sphere.GetTransform().LossyScale());
        return sphere.Radius() * std::max(s.x, std::max(s.y, s.z));
    };
    float outer = range ? worldRadius(*range) : 0;
    float inner = col ? worldRadius(*col) : 0;
    maxDist = outer - inner;
    enemyLayer = engine::LayerMask::NameToLayer("RagDoll");
    partsLayer = engine::LayerMask::NameToLayer("NonTarget");
}

// Skips Init when the spawner has already called it.
void BlackHole::Awake() {
    if (!initialized_) Init();
}

void BlackHole::AddRigidbodyToList(engine::RigidBody* item) {
    if (item) rbs.emplace_back(item);
}

// Only the direction matters, not the distance. With the hole at the origin, a body at (2, 0, 0)
// moving at (1, 0, 0) and power 10, the pull is (-10, 0, 0) and the dot product is -1, so its
// velocity is to be killed. Purely sideways motion gives 0 and is killed too, which prevents
// orbits.
glm::vec3 BlackHole::Pull(glm::vec3 hole, glm::vec3 p, glm::vec3 velocity, float power, bool& killVelocity) {
    glm::vec3 toHole = SafeNormalize(hole - p);
    killVelocity = glm::dot(toHole, SafeNormalize(velocity)) <= 0;
    return toHole * power;
}

void BlackHole::FixedUpdate() {
    glm::vec3 hole = GetTransform().Position();
    for (auto& rb : rbs) {
        // Kinematic bodies (the hand, carried props) follow their own motion.
        if (!rb || rb->IsKinematic()) continue;
        bool kill = false;
        glm::vec3 acc = Pull(hole, rb->Position(), rb->Velocity(), power, kill);
        if (kill) rb->SetVelocity(glm::vec3(0));
        rb->AddForce(acc, engine::ForceMode::Acceleration);
    }
}

void BlackHole::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject& o = other.Object();
    int layer = o.Layer();
    // The check for layer >= 0 keeps the default id of -1 from ever matching.
    if (layer >= 0 && (layer == enemyLayer || layer == partsLayer)) {
        if (auto* reaction = o.GetComponentInParent<ABTestHitReaction>()) {
            engine::SceneObject& owner = reaction->Object();
            if (auto* enemy = owner.GetComponent<Enemy>()) {
                enemy->CreditKill(KillCause::Gimmick, this);
                enemy->SetDead();
            }
            // Deactivating the owner also makes a pending CoDelayedDeath skip this enemy.
            owner.SetActive(false);
        }
    }
    if (o.GetComponent<ThrowableObject>()) o.SetActive(false);
}

void BlackHoleRange::OnTriggerEnter(engine::Collider& other) {
    engine::RigidBody* rb = other.AttachedRigidbody();
    if (origin) origin->AddRigidbodyToList(rb);
    engine::SceneObject& o = other.Object();
    if (auto* enemy = o.GetComponent<Enemy>()) {
        if (!level) level = enemy->GetLevel();
        // Only the first enemy starts the completion countdown; later ones get just their own
        // delayed death.
        if (!completing_) {
            completing_ = true;
            StartCoroutine(CoComplete());
        }
        enemy->StartGrabSequence();
        StartCoroutine(CoDelayedDeath(enemy));
    }
    if (auto* prop = o.GetComponent<ThrowableObject>()) {
        // FixedUpdate passes over kinematic bodies, so a prop must become dynamic here before the
        // hole can pull it.
        if (engine::RigidBody* body = prop->Rigidbody()) {
            body->SetMass(0.5f);
            body->SetKinematic(false);
        }
    }
}

void BlackHoleRange::OnTriggerExit(engine::Collider& other) {
    engine::RigidBody* rb = other.AttachedRigidbody();
    if (origin) origin->AddRigidbodyToList(rb);
    if (auto* enemy = other.Object().GetComponent<Enemy>()) enemy->StartGrabSequence();
}

engine::Routine BlackHoleRange::CoComplete() {
    co_yield engine::WaitForSeconds{kSwallowSeconds};
    if (level) level->Complete();
}

// Takes a Ref rather than a raw pointer because the enemy may be destroyed during the wait; it is
// tested again afterwards.
engine::Routine BlackHoleRange::CoDelayedDeath(engine::Ref<Enemy> enemy) {
    co_yield engine::WaitForSecondsRealtime{kSwallowSeconds};
    if (enemy && enemy->Object().ActiveInHierarchy()) {
        enemy->CreditKill(KillCause::Gimmick, this);
        enemy->SetDead();
    }
}

}  // namespace game
