#pragma once
// Transform: placement of a scene object in its parent's space, and the hierarchy.
// Axes: +X right, +Y up, +Z forward (left-handed, as level data is authored). Euler angles are degrees,
// applied Z, then X, then Y.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

namespace engine {

class SceneObject;

class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return owner_; }

    // Local placement.
    glm::vec3 LocalPosition() const { return localPosition_; }
    glm::quat LocalRotation() const { return localRotation_; }
    glm::vec3 LocalScale() const { return localScale_; }
    glm::vec3 LocalEulerAngles() const;
    void SetLocalPosition(glm::vec3 p);
    void SetLocalRotation(glm::quat q);
    void SetLocalScale(glm::vec3 s);
    void SetLocalEulerAngles(glm::vec3 degrees);
    /// Both at once: one change mark for the subtree instead of two.
    void SetLocalPositionAndRotation(glm::vec3 p, glm::quat q);

    // World placement.
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 EulerAngles() const;
    /// Approximate world scale (exact without skew).
    glm::vec3 LossyScale() const;
    void SetPosition(glm::vec3 p);
    void SetRotation(glm::quat q);
    void SetEulerAngles(glm::vec3 degrees);
    void SetPositionAndRotation(glm::vec3 p, glm::quat q);

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    void SetForward(glm::vec3 forward);

    const glm::mat4& LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
    glm::vec3 TransformPoint(glm::vec3 p) const;
    glm::vec3 InverseTransformPoint(glm::vec3 p) const;
    /// Rotation only.
    glm::vec3 TransformDirection(glm::vec3 d) const { return Rotation() * d; }
    glm::vec3 InverseTransformDirection(glm::vec3 d) const { return glm::inverse(Rotation()) * d; }
    /// Rotation and scale.
    glm::vec3 TransformVector(glm::vec3 v) const;
    glm::vec3 InverseTransformVector(glm::vec3 v) const;

    void Translate(glm::vec3 delta, bool worldSpace = false);
    void Rotate(glm::vec3 eulerDegrees, bool worldSpace = false);
    /// Turns so Forward() points at `target`; `worldUp` picks the roll.
    void LookAt(glm::vec3 target, glm::vec3 worldUp = glm::vec3(0, 1, 0));

    // Hierarchy.
    Transform* Parent() const;
    /// Moves under `parent` (null: scene root). Keeps the world placement when `worldPositionStays`.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform* GetChild(int index) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    /// Finds a descendant by "a/b/c" path of names relative to this transform; null when missing.
    Transform* Find(std::string_view path) const;
    Transform* Root() const;
    bool IsChildOf(const Transform& ancestor) const;

    /// Bumped whenever this transform's world placement may have changed (own or an ancestor's write).
    /// Systems compare it with the stamp they last synced.
    uint64_t ChangeStamp() const { return stamp_; }
    /// Set by writes, cleared by whoever consumes it (e.g. physics sync).
    bool hasChanged = false;

  private:
    friend class SceneObject;
    friend class Scene;
    void MarkDirty();
    /// A transform created under a parent starts at the parent's stamp.
    void InheritStamp();
    void SetWorldMatrixFromTRS(glm::vec3 p, glm::quat q);
    /// Logs the refusal of a NaN or infinite value (the first one only) and returns true.
    bool RefuseNonFinite(const char* what);

    // The stamp and flags sit beside the local placement: a physics step reads the stamp of every
    // body's transform and writes the placement of every moving one.
    SceneObject& owner_;
    uint64_t stamp_ = 0;  // the latest of its own and its ancestors' writes
    mutable bool worldDirty_ = true;
    bool nonFiniteReported_ = false;
    glm::vec3 localPosition_{0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1};
    mutable glm::mat4 world_{1};
};

/// Euler degrees (Z, then X, then Y) to a quaternion, and back.
glm::quat EulerToQuat(glm::vec3 degrees);
glm::vec3 QuatToEuler(glm::quat q);

}  // namespace engine
