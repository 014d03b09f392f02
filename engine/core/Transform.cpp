/*
 * Keeps each node's placement relative to its parent and derives the world placement on demand.
 * World setters convert into the parent's space and end in the local setters, which take a new
 * stamp and mark the subtree dirty. The matrix is rebuilt at the next read, while world rotation
 * and scale are gathered by walking up the parents. SetParent ties this to the hierarchy: it moves
 * the node, restores its placement if asked, then lets activation and components react.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
// One counter for all transforms, so the later of two writes has the larger stamp wherever it
// happened.
uint64_t globalStamp = 0;

}  // namespace

bool Transform::RefuseNonFinite(const char* what) {
    // Once per transform: a value computed from a degenerate placement (a parent scaled to 0) comes back
    // every frame, and a line per frame would bury every other message.
    if (!nonFiniteReported_)
        Log::Error(std::string("Transform.") + what + ": refused a NaN or infinite value on '" +
                   Object().Path() + "' (further refusals on it are not logged)");
    nonFiniteReported_ = true;
    // The constant result lets a setter log and leave within one condition.
    return true;
}

glm::quat EulerToQuat(glm::vec3 d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first, which gives the order Z, X, Y.
    return qy * qx * qz;
}

glm::vec3 QuatToEuler(glm::quat q) {
    // Inverse of Y * X * Z.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m = Ry * Rx * Rz; element m[2][1] (col 2,row 1) = -sin(x)
    float sx = -m[2][1];
    // Rounding can push the value slightly past 1, where asin returns NaN.
    sx = std::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    // Beyond about 89.2 degrees of X, the Y and Z turns share nearly the same axis and cannot be
    // told apart. The other branch puts the whole turn into Y and sets Z to 0.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    glm::vec3 e = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        if (e[i] < 0) e[i] += 360.f;
        // A tiny negative angle such as -1e-6 becomes exactly 360 when 360 is added in float; this
        // turns it into 0.
        if (e[i] >= 360.f) e[i] -= 360.f;
    }
    return e;
}

// Every write takes a new global stamp, so handing it down the subtree here keeps each stamp the
// largest of its own and its ancestors' without walking up when it is read.
void Transform::MarkDirty() {
    worldDirty_ = true;
    hasChanged = true;
    for (auto& child : owner_.children_) {
        // The walk does not stop at a child that is already dirty, because its subtree still needs
        // the newer stamp.
        child->transform_.stamp_ = stamp_;
        child->transform_.MarkDirty();
    }
}

void Transform::InheritStamp() {
    if (owner_.parent_) stamp_ = std::max(stamp_, owner_.parent_->transform_.stamp_);
}

void Transform::SetLocalPosition(glm::vec3 p) {
    if (!IsFinite(p) && RefuseNonFinite("SetLocalPosition")) return;
    localPosition_ = p;
    // The stamp must be taken before MarkDirty, which copies it to the children.
    stamp_ = ++globalStamp;
    MarkDirty();
}
void Transform::SetLocalRotation(glm::quat q) {
    if (!IsFinite(q) && RefuseNonFinite("SetLocalRotation")) return;
    localRotation_ = glm::normalize(q);
    stamp_ = ++globalStamp;
    MarkDirty();
}
void Transform::SetLocalScale(glm::vec3 s) {
    if (!IsFinite(s) && RefuseNonFinite("SetLocalScale")) return;
    localScale_ = s;
    stamp_ = ++globalStamp;
    MarkDirty();
}
void Transform::SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(EulerToQuat(degrees)); }
void Transform::SetLocalPositionAndRotation(glm::vec3 p, glm::quat q) {
    // Both values are checked before either is stored, so a refused call changes nothing.
    if (!IsFinite(p) && RefuseNonFinite("SetLocalPositionAndRotation")) return;
    if (!IsFinite(q) && RefuseNonFinite("SetLocalPositionAndRotation")) return;
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
    stamp_ = ++globalStamp;
    MarkDirty();
}
glm::vec3 Transform::LocalEulerAngles() const { return QuatToEuler(localRotation_); }

const glm::mat4& Transform::LocalToWorldMatrix() const {
    if (worldDirty_) {
        // translate * rotate * scale, written out: the same values without two full matrix products.
        glm::mat3 r = glm::mat3_cast(localRotation_);
        glm::mat4 local(glm::vec4(r[0] * localScale_.x, 0), glm::vec4(r[1] * localScale_.y, 0),
                        glm::vec4(r[2] * localScale_.z, 0), glm::vec4(localPosition_, 1));
        // A dirty parent is rebuilt first, and a clean one returns its cache and ends the
        // recursion. This const read writes the caches up the chain, so it is not a pure read for
        // other threads.
        world_ = owner_.parent_ ? owner_.parent_->transform_.LocalToWorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorldMatrix()[3]); }

glm::quat Transform::Rotation() const {
    glm::quat q = localRotation_;
    // Each parent multiplies from the left, up to the root. Using the quaternions keeps scale in
    // the matrices from distorting the result.
    for (SceneObject* p = owner_.parent_; p; p = p->parent_) q = p->transform_.localRotation_ * q;
    return q;
}

glm::vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }

glm::vec3 Transform::LossyScale() const {
    glm::vec3 s = localScale_;
    // Multiplies axis by axis and ignores rotation: under a parent scaled (2, 1, 1), a child
    // turned 90 degrees about Z still reports x = 2, although the stretch lies along its Y.
    for (SceneObject* p = owner_.parent_; p; p = p->parent_) s *= p->transform_.localScale_;
    return s;
}

void Transform::SetPosition(glm::vec3 p) {
    if (!IsFinite(p) && RefuseNonFinite("SetPosition")) return;
    // A finite point can turn non-finite here when the parent's matrix has no inverse;
    // SetLocalPosition checks the converted value again.
    if (owner_.parent_)
        SetLocalPosition(owner_.parent_->transform_.InverseTransformPoint(p));
    else
        SetLocalPosition(p);
}

void Transform::SetRotation(glm::quat q) {
    if (!IsFinite(q) && RefuseNonFinite("SetRotation")) return;
    // World is parent * local, so local is inverse(parent) * world.
    if (owner_.parent_)
        SetLocalRotation(glm::inverse(owner_.parent_->transform_.Rotation()) * q);
    else
        SetLocalRotation(q);
}

void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(EulerToQuat(degrees)); }

// Each half is checked and stamped on its own, so a refused rotation still leaves the new position
// in place.
void Transform::SetPositionAndRotation(glm::vec3 p, glm::quat q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::SetForward(glm::vec3 forward) {
    // So short a vector gives no reliable direction, and the rotation stays as it was.
    if (glm::length(forward) < 1e-6f) return;
    LookAt(Position() + forward);
}

glm::vec3 Transform::TransformPoint(glm::vec3 p) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1));
}
glm::vec3 Transform::InverseTransformPoint(glm::vec3 p) const {
    return glm::vec3(glm::inverse(LocalToWorldMatrix()) * glm::vec4(p, 1));
}
glm::vec3 Transform::TransformVector(glm::vec3 v) const {
    // A w of 0 drops the translation. With position (5, 0, 0), scale 2 and no rotation, (1, 0, 0)
    // gives (2, 0, 0) here but (7, 0, 0) from TransformPoint.
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(v, 0));
}
glm::vec3 Transform::InverseTransformVector(glm::vec3 v) const {
    return glm::vec3(glm::inverse(LocalToWorldMatrix()) * glm::vec4(v, 0));
}

void Transform::Translate(glm::vec3 delta, bool worldSpace) {
    // A local delta is rotated but not scaled: at scale 2, a delta of length 1 still moves one
    // world unit.
    SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(glm::vec3 eulerDegrees, bool worldSpace) {
    glm::quat r = EulerToQuat(eulerDegrees);
    // Multiplying on the left turns about the world axes, on the right about the object's own
    // axes.
    if (worldSpace)
        SetRotation(r * Rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
    glm::vec3 dir = target - Position();
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, worldUp));
}

Transform* Transform::Parent() const { return owner_.parent_ ? &owner_.parent_->transform_ : nullptr; }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    SceneObject* newParent = parent ? &parent->owner_ : nullptr;
    if (newParent == owner_.parent_) return;
    // Starts at the new parent itself, so making an object its own parent is refused too. A cycle
    // would make every walk up the parents endless.
    for (SceneObject* p = newParent; p; p = p->parent_) {
        if (p == &owner_) {
            Log::Error("Transform.SetParent: '" + owner_.Path() +
                       "' cannot become a child of its own descendant");
            return;
        }
    }
    // World values must be read before the move, while they still come from the old parent.
    glm::vec3 worldPos = Position();
    glm::quat worldRot = Rotation();
    glm::vec3 worldScale = LossyScale();
    bool wasActive = owner_.ActiveInHierarchy();
    owner_.scene_.Reparent(&owner_, newParent);
    if (worldPositionStays) {
        SetWorldMatrixFromTRS(worldPos, worldRot);
        glm::vec3 parentScale = newParent ? newParent->transform_.LossyScale() : glm::vec3(1);
        // World scale 3 under a parent scale of 2 gives a local 1.5. On an axis where the parent
        // is nearly 0, the world scale is kept instead of dividing.
        for (int i = 0; i < 3; ++i)
            localScale_[i] =
                std::abs(parentScale[i]) > 1e-6f ? worldScale[i] / parentScale[i] : worldScale[i];
    }
    // Needed even when the local values are kept, since the new parent changes the world
    // placement.
    stamp_ = ++globalStamp;
    MarkDirty();
    // Runs after the placement is final, so activation callbacks see the object where it will
    // stay.
    owner_.PropagateActivation(wasActive);
    for (auto& c : owner_.components_) c->OnParentChanged();
}

// Writes the fields directly, without a stamp or a dirty mark; the caller must do both afterwards.
void Transform::SetWorldMatrixFromTRS(glm::vec3 p, glm::quat q) {
    if (owner_.parent_) {
        const Transform& pt = owner_.parent_->transform_;
        localPosition_ = pt.InverseTransformPoint(p);
        localRotation_ = glm::normalize(glm::inverse(pt.Rotation()) * q);
    } else {
        localPosition_ = p;
        localRotation_ = q;
    }
}

int Transform::ChildCount() const { return static_cast<int>(owner_.children_.size()); }

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return &owner_.children_[index]->transform_;
}

int Transform::SiblingIndex() const {
    // An object without a parent has its siblings in the scene's root list.
    const auto& siblings = owner_.parent_ ? owner_.parent_->children_ : owner_.scene_.Roots();
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == &owner_) return static_cast<int>(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) { owner_.scene_.MoveSibling(&owner_, index); }
// A huge index stands for the end, so the sibling count is not needed here.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Takes one name per round and enters the first match in sibling order, without backtracking: if
// two children are named "a" and only the second holds "b", "a/b" gives null. An empty path
// returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty names are skipped, so "/a//b" finds the same object as "a/b".
        if (name.empty()) continue;
        const Transform* next = nullptr;
        for (auto& child : at->owner_.children_) {
            if (child->Name() == name && !child->IsDestroying()) {
                next = &child->transform_;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

Transform* Transform::Root() const {
    SceneObject* o = &owner_;
    while (o->parent_) o = o->parent_;
    return &o->transform_;
}

// The walk starts at the object itself, so a transform counts as its own child.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const SceneObject* o = &owner_; o; o = o->parent_)
        if (&o->transform_ == &ancestor) return true;
    return false;
}

}  // namespace engine
