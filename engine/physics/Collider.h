#pragma once
// Collider: the shape of an object for contacts, triggers and queries. Box, sphere, capsule and
// convex mesh derive from it. A collider belongs to the nearest enabled RigidBody on its object or
// an ancestor (all of that body's colliders form one compound shape); without one it is static and
// follows its transform. Its layer is its own object's layer.

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MeshData.h"

class btCollisionShape;

namespace engine {

class RigidBody;
class PhysicsWorld;
namespace internal {
struct ColliderState;
struct WorldImpl;
}  // namespace internal

class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    /// A trigger reports overlaps (OnTrigger*) and never pushes anything.
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    /// Shape centre in the object's local space (scaled by the transform), metres.
    glm::vec3 Center() const { return center_; }
    void SetCenter(glm::vec3 center);

    /// The body this collider belongs to (null while static or not in a world).
    RigidBody* AttachedRigidbody() const;
    /// World-space axis-aligned box around the shape; empty (zero size at the position) when not in a world.
    Bounds GetBounds() const;
    /// The point on the shape nearest to `position` (world space); `position` itself when inside.
    glm::vec3 ClosestPoint(glm::vec3 position) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnLayerChanged() override;
    void OnParentChanged() override;

    // Internal: the physics world builds shapes through these.
    /// A new Bullet shape for the given world scale; null with `error` set when the values are unusable.
    virtual btCollisionShape* BuildShape(glm::vec3 lossyScale, std::string& error) const = 0;
    /// Shape volume at the given scale, m³ (weights the automatic centre of mass).
    virtual float Volume(glm::vec3 lossyScale) const = 0;
    internal::ColliderState& State() const { return *state_; }

  protected:
    /// Call after changing a shape value: the world rebuilds the shape before the next step or query.
    void ShapeChanged();
    /// Refuses non-finite values with an error naming the object; returns whether `v` is usable.
    bool CheckFinite(const char* what, glm::vec3 v) const;
    bool CheckFinite(const char* what, float v) const;

  private:
    std::unique_ptr<internal::ColliderState> state_;
    bool isTrigger_ = false;
    glm::vec3 center_{0};
};

}  // namespace engine
