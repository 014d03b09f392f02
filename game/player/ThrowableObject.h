#pragma once
// ThrowableObject: a prop the hand can grab and throw. Grab points are created at start-up under each
// root of grabPointRootList, sized against the prop's scale chain so they look the same everywhere.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/IThrowableObject.h"

namespace engine {
class Collider;
class RigidBody;
struct Template;
}  // namespace engine

namespace game {

class ThrowableObject : public engine::Typed<ThrowableObject, engine::Component>, public IThrowableObject {
  public:
    /// Local scale of a grab point before dividing by the prop's total scale.
    static constexpr float kGrabPointScale = 2.3444f;

    /// Top of the scale chain for grab point sizing; none: the object's own scale only.
    engine::Ref<engine::SceneObject> root;
    engine::Ref<engine::RigidBody> rigidbody;
    std::vector<engine::Ref<engine::RigidBody>> rigidbodyList;
    std::vector<engine::Ref<engine::SceneObject>> grabPointRootList;
    /// The prop's own gravity along world up, m/s² (mass-independent).
    float gravity = -29.8f;
    std::vector<engine::Ref<GrabPoint>> grabPointList;
    std::vector<engine::Ref<engine::Collider>> colliderList;

    engine::RigidBody* Rigidbody() const { return rigidbody.Get(); }

    ThrowableType type() const override { return ThrowableType::Object; }
    ThrowableState throwableState() const override { return throwableState_; }
    GrabPoint* GetNearestGrabPoint(glm::vec3 hitPosition) override;
    void Throw(glm::vec3 hitPos, glm::vec3 forceDir, float force) override;
    void SetGrabbed() override;
    void KillVelocity() override;
    float FlightSpeed() const override;

    /// Moves every enabled collider's object to `layer` (disabled colliders keep theirs).
    void ChangeThrowableLayer(int layer);
    void ResetObject() { throwableState_ = ThrowableState::Idle; }
    void RecalculateGrabPointScale();
    /// Product of local scales from this object up to `root` (inclusive).
    glm::vec3 TotalScale() const;

    void Awake() override;
    void FixedUpdate() override;

  private:
    engine::Routine CoRestoreLayer();
    void FreeConstraints();

    ThrowableState throwableState_ = ThrowableState::Idle;
};

}  // namespace game
