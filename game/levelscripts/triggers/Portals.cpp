#include "game/levelscripts/triggers/Portals.h"

#include <algorithm>

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/enemies/Enemy.h"

namespace game {

namespace {

constexpr int kLayerHeld = 12;

bool IsUnder(const engine::SceneObject* object, const engine::SceneObject* root) {
    for (const engine::SceneObject* o = object; o; o = o->ParentObject())
        if (o == root) return true;
    return false;
}

int Depth(const engine::SceneObject& object) {
    int depth = 0;
    for (const engine::SceneObject* o = object.ParentObject(); o; o = o->ParentObject()) ++depth;
    return depth;
}

/// The body a portal may move for `other`, or null: it needs a dynamic body (a kinematic one, like the
/// hand's, follows its own driver), must not be part of the portal or its exit, and must not be held by
/// the hand (its joints would drag it back).
engine::RigidBody* PassingBody(engine::Collider& other, const engine::SceneObject& portal,
                               const engine::SceneObject* exit) {
    engine::RigidBody* body = other.AttachedRigidbody();
    if (!body || body->IsKinematic()) return nullptr;
    for (const engine::SceneObject* o : {&other.Object(), &body->Object()}) {
        if (IsUnder(o, &portal) || (exit && IsUnder(o, exit))) return nullptr;
        if (o->Layer() == kLayerHeld) return nullptr;
    }
    return body;
}

}  // namespace

bool PassedThisStep::First(const void* key) {
    if (std::find(keys_.begin(), keys_.end(), key) != keys_.end()) return false;
    keys_.push_back(key);
    return true;
}

void TeleportEnemy(Enemy& enemy, engine::RigidBody* entering, glm::vec3 position, glm::quat rotation,
                   glm::vec3 velocity) {
    if (!enemy.killed && enemy.rigidBody) {
        // Alive, the parts follow the root and its animation.
        enemy.GetTransform().SetPositionAndRotation(position, rotation);
        if (!enemy.rigidBody->IsKinematic()) enemy.rigidBody->SetVelocity(velocity);
        return;
    }
    engine::RigidBody* anchor = entering;
    // Every free body of the enemy goes, not only the ragdoll's: a grab point's bodies left behind
    // would be dragged across the level by their joints.
    std::vector<engine::RigidBody*> bodies;
    for (engine::RigidBody* rb : enemy.Object().GetComponentsInChildren<engine::RigidBody>())
        if (!rb->IsKinematic()) bodies.push_back(rb);
    if (!anchor && !bodies.empty()) anchor = bodies.front();
    if (!anchor) return;
    const glm::vec3 from = anchor->GetTransform().Position();
    const glm::quat turn = rotation * glm::inverse(anchor->GetTransform().Rotation());
    struct Pose {
        engine::RigidBody* body;
        glm::vec3 position;
        glm::quat rotation;
    };
    std::vector<Pose> poses;
    for (engine::RigidBody* rb : bodies) {
        engine::Transform& t = rb->GetTransform();
        poses.push_back({rb, position + turn * (t.Position() - from), turn * t.Rotation()});
    }
    // World poses set parent first, so placing a bone does not carry its already placed children.
    std::stable_sort(poses.begin(), poses.end(), [](const Pose& a, const Pose& b) {
        return Depth(a.body->Object()) < Depth(b.body->Object());
    });
    for (const Pose& p : poses) {
        p.body->GetTransform().SetPositionAndRotation(p.position, p.rotation);
        p.body->SetVelocity(velocity);
        p.body->SetAngularVelocity(glm::vec3(0));
    }
}

void PortalA::OnTriggerEnter(engine::Collider& other) {
    if (!portalB) return;
    engine::RigidBody* body = PassingBody(other, Object(), &portalB->Object());
    if (!body) return;
    Enemy* enemy = other.Object().GetComponentInParent<Enemy>();
    if (enemy && enemy->isGrabbed()) return;
    if (!passedThisStep_.First(enemy ? static_cast<const void*>(enemy) : body)) return;
    ++passed_;
    const engine::Transform& exit = portalB->GetTransform();
    glm::vec3 velocity = exit.Forward() * glm::length(body->Velocity());
    if (enemy) {
        TeleportEnemy(*enemy, body, exit.Position(), exit.Rotation(), velocity);
        return;
    }
    body->GetTransform().SetPositionAndRotation(exit.Position(), exit.Rotation());
    body->SetVelocity(velocity);
}

void EnemyPortal::OnTriggerEnter(engine::Collider& other) {
    if (!exitPortal) return;
    engine::RigidBody* body = PassingBody(other, Object(), exitPortal.Get());
    if (!body) return;
    Enemy* enemy = other.Object().GetComponentInParent<Enemy>();
    if (!enemy || enemy->isGrabbed()) return;
    if (!passedThisStep_.First(enemy)) return;
    ++passed_;
    engine::Log::Info("TeleportStart");
    const engine::Transform& exit = exitPortal->GetTransform();
    TeleportEnemy(*enemy, body, exit.Position(),
                  enemy->killed ? body->GetTransform().Rotation() : enemy->GetTransform().Rotation(),
                  glm::vec3(0));
}

void RegisterPortalsTypes() {
    using engine::TypeBuilder;
    TypeBuilder<PortalB>("PortalB");
    TypeBuilder<PortalA>("PortalA").Field("portalB", &PortalA::portalB);
    TypeBuilder<EnemyPortal>("EnemyPortal").Field("exitPortal", &EnemyPortal::exitPortal);
}

}  // namespace game
