#pragma once
// Plain physics value types shared by bodies, colliders, queries and reports. No Bullet types here.

#include <cstdint>
#include <glm/glm.hpp>
#include <span>

#include "engine/core/Ref.h"

namespace engine {

class Collider;
class RigidBody;
class SceneObject;
class Transform;

/// How AddForce and friends interpret their vector.
enum class ForceMode {
    Force,           ///< newtons, spread over the next step (mass matters)
    Impulse,         ///< newton-seconds, applied at once (mass matters)
    Acceleration,    ///< m/s², spread over the next step (mass ignored)
    VelocityChange,  ///< m/s, applied at once (mass ignored)
};

/// Freeze flags, combinable with | (the bit values are the ones level data stores).
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 2 | 4 | 8,
    FreezeRotation = 16 | 32 | 64,
    FreezeAll = 2 | 4 | 8 | 16 | 32 | 64,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

/// Continuous modes sweep a sphere of the body's inner radius, so small fast bodies stop at thin walls.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

/// Whether a query sees trigger colliders. UseGlobal follows Physics::queriesHitTriggers (default true).
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

/// One contact point as seen from `thisCollider`: the normal points from the other collider into this one.
struct ContactPoint {
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float separation = 0;  ///< negative while penetrating, metres
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// A contact report. Transient: valid only during the callback; copy what you keep (as Ref<T>).
struct Collision {
    Collider* collider = nullptr;  ///< the other collider
    Collider* thisCollider = nullptr;
    RigidBody* rigidbody = nullptr;  ///< the other collider's body; null for a static collider
    RigidBody* thisRigidbody = nullptr;
    SceneObject* gameObject = nullptr;  ///< the other collider's object
    Transform* transform = nullptr;     ///< the other collider's transform
    glm::vec3 relativeVelocity{0};      ///< other minus this at the contact, before the step resolved it, m/s
    glm::vec3 impulse{0};               ///< total impulse the solver applied to this side, N·s
    std::span<const ContactPoint> contacts;  ///< empty in exit reports

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};

/// One query hit. Safe to keep: the collider is a handle that reads null once destroyed.
struct RaycastHit {
    Ref<Collider> collider;
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0;  ///< from the query origin along its direction, metres

    /// The hit collider's body (null for static colliders or when the collider is gone).
    RigidBody* rigidbody() const;
    /// The hit collider's transform (null when the collider is gone).
    Transform* transform() const;
};

}  // namespace engine
