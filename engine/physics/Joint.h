#pragma once
// Joint: ties this object's RigidBody to `connectedBody` (null: the world). The constraint is built
// (or rebuilt after a change) before the next step, from the bodies' placement at that moment, so
// the current relative pose is what the joint holds. A joint needs a RigidBody on its own object.

#include <glm/glm.hpp>
#include <limits>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class btTypedConstraint;

namespace engine {

class RigidBody;
class Joint;
namespace internal {
struct JointState;
}

/// Components on a joint's object that implement this hear when the joint breaks (once).
class JointBreakListener {
  public:
    virtual ~JointBreakListener() = default;
    /// `breakForce` is the force (N) or torque (N·m) that exceeded the joint's limit.
    virtual void OnJointBreak(Joint& joint, float breakForce) = 0;
};

/// A soft limit in degrees (angular) or metres (linear).
struct SoftJointLimit {
    float limit = 0;
};

class Joint : public Component {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    Joint();
    ~Joint() override;

    /// The other body; null connects to the world at the anchor.
    RigidBody* ConnectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(RigidBody* body);
    /// Disconnects: the joint holds nothing until connected again (a null body means the world).
    void Disconnect();
    bool IsConnected() const { return connected_; }

    /// Anchor in this object's local space (scaled), metres.
    glm::vec3 Anchor() const { return anchor_; }
    void SetAnchor(glm::vec3 local);
    /// Anchor in the connected body's local space (world space without one). While automatic it is
    /// computed when the joint is built so that the anchors meet.
    glm::vec3 ConnectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(glm::vec3 local);
    bool AutoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void SetAutoConfigureConnectedAnchor(bool automatic);
    /// Primary axis in local space (hinge axis, twist axis, configurable X). Default (1, 0, 0).
    glm::vec3 Axis() const { return axis_; }
    void SetAxis(glm::vec3 local);
    /// Whether the two bodies still collide with each other (default false).
    bool EnableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);

    /// Projection: after each step, when the two anchors are more than `ProjectionDistance()` metres
    /// apart (a fast pull the solver could not follow), the looser body is moved so they meet again (its
    /// velocity is kept). Bodies held by a kinematic body are pulled outwards from
    /// it; a free chain (a falling ragdoll) from its root, the body that is only ever connected to.
    bool EnableProjection() const { return enableProjection_; }
    void SetEnableProjection(bool enable) { enableProjection_ = enable; }
    /// Metres of anchor separation tolerated before projecting (default 0.1, at least 0.001).
    float ProjectionDistance() const { return projectionDistance_; }
    void SetProjectionDistance(float metres);

    /// Force (N) and torque (N·m) above which the joint breaks: it reports once to
    /// JointBreakListener components and onJointBreak, disconnects and is destroyed. Default infinite.
    float BreakForce() const { return breakForce_; }
    void SetBreakForce(float newtons);
    float BreakTorque() const { return breakTorque_; }
    void SetBreakTorque(float newtonMetres);
    bool IsBroken() const { return broken_; }
    /// Raised once when the joint breaks, with the exceeding force or torque.
    Event<Joint&, float> onJointBreak;

    /// Force and torque the joint applied to this body in the last step (zero without a break limit).
    glm::vec3 CurrentForce() const;
    glm::vec3 CurrentTorque() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Internal: the world builds and configures the constraint.
    /// Frame axes (x = Axis(), y = secondary) in this object's local space.
    virtual glm::vec3 SecondaryAxis() const { return glm::vec3(0, 1, 0); }
    /// Sets limits, springs and motors on the built constraint (a btGeneric6DofSpring2Constraint).
    virtual void Configure(btTypedConstraint& constraint) const = 0;
    internal::JointState& State() const { return *state_; }
    void MarkBroken(float force);
    void SetConnectedAnchorFromBuild(glm::vec3 local) { connectedAnchor_ = local; }

  protected:
    /// Limits or drives changed: reapplied before the next step without rebuilding.
    void SettingsChanged();
    /// Frames changed: the constraint is rebuilt before the next step.
    void FramesChanged();

  private:
    std::unique_ptr<internal::JointState> state_;
    Ref<RigidBody> connectedBody_;
    bool connected_ = true;
    glm::vec3 anchor_{0};
    glm::vec3 connectedAnchor_{0};
    bool autoConfigureConnectedAnchor_ = true;
    glm::vec3 axis_{1, 0, 0};
    bool enableCollision_ = false;
    bool enableProjection_ = false;
    float projectionDistance_ = 0.1f;
    float breakForce_ = kInfinity;
    float breakTorque_ = kInfinity;
    bool broken_ = false;
};

}  // namespace engine
