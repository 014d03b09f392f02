/*
 * Each component here copies or derives one transform from another every frame, without smoothing,
 * and does nothing while a reference it needs is unset.
 */
#include "game/levelscripts/motion/Followers.h"

#include "engine/assets/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/RigidBody.h"

namespace game {

void CameraFollow::Start() {
    // The offset is in world axes, so a turning target does not swing this object around it. It
    // stays zero if target is unset at this point.
    if (target) offset_ = GetTransform().Position() - target->GetTransform().Position();
}

void CameraFollow::LateUpdate() {
    if (target) GetTransform().SetPosition(target->GetTransform().Position() + offset_);
}

void CameraLookAt::Update() {
    if (target) GetTransform().LookAt(target->GetTransform().Position());
}

void xo_62_lookat::Update() {
    if (head && point) head->GetTransform().LookAt(point->GetTransform().Position());
}

void Sit::Update() {
    if (!seat) return;
    const engine::Transform& s = seat->GetTransform();
    engine::Transform& t = body ? body->GetTransform() : GetTransform();
    // The offset is added in world axes and does not turn with the seat, whereas angleOffset,
    // multiplied on the right, applies in the seat's own frame.
    t.SetPositionAndRotation(s.Position() + offset, s.Rotation() * angleOffset);
}

void RegisterFollowersTypes() {
    using engine::TypeBuilder;
    TypeBuilder<CameraFollow>("CameraFollow").Field("target", &CameraFollow::target);
    TypeBuilder<CameraLookAt>("CameraLookAt").Field("target", &CameraLookAt::target);
    TypeBuilder<xo_62_lookat>("xo_62_lookat")
        .Field("head", &xo_62_lookat::head)
        .Field("point", &xo_62_lookat::point);
    TypeBuilder<Sit>("Sit")
        .Field("seat", &Sit::seat)
        .Field("body", &Sit::body)
        .Field("offset", &Sit::offset)
        .Field("angleOffset", &Sit::angleOffset);
}

}  // namespace game
