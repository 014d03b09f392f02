/*
 * Drives other scene objects through references set on the components. The head copy looks up its
 * bone once at start and rewrites its pose late in the frame; the pulley and the ring walk advance
 * in physics steps. The ring walk derives the position from a wrapped clock rather than from the
 * last position, so its path cannot drift.
 */
#include "game/levelscripts/motion/Rigs.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/anim/Animator.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/enemies/Enemy.h"

namespace game {

void HeadFollower::Start() {
    engine::Transform* head = animator ? animator->GetBoneTransform(engine::HumanBodyBones::Head) : nullptr;
    if (!head) {
        engine::Log::Error("HeadFollower on " + Object().Name() + ": the animator has no head bone");
        return;
    }
    head_ = &head->Object();
}

void HeadFollower::LateUpdate() {
    // head_ stays null when Start found no head bone, so the failure is logged once and the
    // follower then does nothing.
    if (!head_ || !target) return;
    const engine::Transform& t = target->GetTransform();
    head_->GetTransform().SetPositionAndRotation(t.Position(), t.Rotation());
}

void PulleyController::FixedUpdate() {
    if (anchor) anchor->GetTransform().Rotate({0, 0, deltaRotationSpeed});
}

void PulleyController::OnGimmick() {
    if (load) {
        // A kinematic body ignores gravity, so that state is cleared too; the wake-up makes a
        // resting body start to fall.
        load->SetKinematic(false);
        load->SetUseGravity(true);
        load->WakeUp();
    }
    if (substituteCollider) substituteCollider->SetEnabled(true);
}

void qe_1::Start() {
    clock_ = std::fmod(timeOffset, kLapSeconds);
    // fmod keeps the sign of its first argument: an offset of -1 gives -1, which becomes 5 here.
    if (clock_ < 0) clock_ += kLapSeconds;
    for (auto& a : colliders1)
        for (auto& b : colliders2)
            if (a && b) engine::Physics::IgnoreCollision(a.Get(), b.Get());
}

void qe_1::FixedUpdate() {
    // The clock runs on without a living enemy, and wrapping it keeps the float small and precise.
    clock_ = std::fmod(clock_ + engine::Time::DeltaTime(), kLapSeconds);
    if (!enemy || enemy->killed) return;
    float angle = clock_ / kLapSeconds * glm::two_pi<float>();  // 60 degrees a second
    engine::Transform& t = enemy->GetTransform();
    glm::vec3 p(kRadius * std::cos(angle), t.Position().y, kRadius * std::sin(angle));
    t.SetPosition(p);
    // This is the tangent of the circle: at clock 1.5 the angle is 90 degrees, the enemy is at x
    // 0, z 2 and faces -x.
    t.SetForward({-std::sin(angle), 0, std::cos(angle)});
}

void RegisterRigsTypes() {
    using engine::TypeBuilder;
    TypeBuilder<HeadFollower>("HeadFollower")
        .Field("animator", &HeadFollower::animator)
        .Field("target", &HeadFollower::target);
    TypeBuilder<PulleyController>("PulleyController")
        .Field("anchor", &PulleyController::anchor)
        .Field("deltaRotationSpeed", &PulleyController::deltaRotationSpeed)
        .Field("load", &PulleyController::load)
        .Field("substituteCollider", &PulleyController::substituteCollider)
        .Method("OnGimmick", &PulleyController::OnGimmick);
    TypeBuilder<qe_1>("qe_1")
        .Field("enemy", &qe_1::enemy)
        .Field("timeOffset", &qe_1::timeOffset)
        .Field("colliders1", &qe_1::colliders1)
        .Field("colliders2", &qe_1::colliders2);
}

}  // namespace game
