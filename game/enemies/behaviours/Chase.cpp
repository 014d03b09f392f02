/*
 * Moves an enemy away from the spot the pointer aims at and swaps its animation to match. Each
 * frame Update casts from the camera through the pointer, and the resulting aim point decides both
 * the slide and whether a clip switch is due. The zero vector stands for no target throughout.
 * Clips are switched by replacing "Default" in an override controller that Start builds, so Start
 * has to run before a switch can show.
 */
#include "game/enemies/behaviours/Chase.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/enemies/Enemy.h"
#include "game/player/InputManager.h"

namespace game {

namespace {
constexpr int kLayerBody = 10;
}

glm::vec3 Chase::AimPoint(const engine::Camera& camera, glm::vec3 screenPoint) {
    engine::Ray ray = camera.ScreenPointToRay(screenPoint);
    engine::RaycastHit hit;
    // All bits are set except the one for kLayerBody, so the cast passes through objects on that
    // layer.
    uint32_t mask = ~(1u << kLayerBody);
    if (!engine::Physics::SphereCast(ray.origin, 0.1f, ray.direction, hit, engine::Physics::kInfinity, mask))
        return glm::vec3(0);
    engine::Collider* c = hit.collider.Get();
    static const int parts = engine::LayerMask::NameToLayer("EnemyBeforePunch");
    // Whatever the cast reports decides the result: an object on another layer yields zero, even
    // with an enemy behind it.
    return c && c->Object().Layer() == parts ? hit.point : glm::vec3(0);
}

void Chase::Start() {
    rb_ = GetComponent<engine::RigidBody>();
    if (!animator) animator = GetComponent<engine::Animator>();
    mainCamera_ = engine::Camera::Main();
    if (!input) input = GetScene().FindObjectOfType<InputManager>();
    if (animator && animator->Controller()) {
        std::shared_ptr<const engine::RuntimeAnimatorController> base = animator->Controller();
        // An override controller already in place is unwrapped first, so that overrides do not
        // stack on one another.
        if (auto* previous = dynamic_cast<const engine::AnimatorOverrideController*>(base.get()))
            base = previous->Wrapped();
        overrideController_ = std::make_shared<engine::AnimatorOverrideController>(base);
        // The animator still has its old controller here, so the clip it was using for "Default"
        // carries over into the new one.
        overrideController_->Set("Default", animator->Controller()->Clip("Default"));
        animator->SetController(overrideController_);
    }
    // Markers only: no collider, so the aim cast never finds them.
    sphere1 = GetScene().CreateObject(Object().Name() + " ChaseAim");
    sphere2 = GetScene().CreateObject(Object().Name() + " ChaseSelf");
}

void Chase::OnDestroy() {
    // The markers are objects of their own in the scene, so they have to be destroyed explicitly.
    if (sphere1) GetScene().Destroy(sphere1.Get());
    if (sphere2) GetScene().Destroy(sphere2.Get());
}

void Chase::Update() {
    if (!input || !(input->pointerDown || input->justPointerDown) || !mainCamera_) return;
    // A held or dead enemy is the hand's or a ragdoll's to move, not ours.
    if (auto* enemy = GetComponent<Enemy>(); enemy && (enemy->killed || enemy->isGrabbed())) return;
    glm::vec3 aim = AimPoint(*mainCamera_, input->pointerDownPos);
    glm::vec3 position = GetTransform().Position();
    if (sphere1) sphere1->GetTransform().SetPosition(aim);
    if (sphere2) sphere2->GetTransform().SetPosition(position);
    if (aim != glm::vec3(0)) {
        // The clip is switched only when the state changes; doing it each frame would keep
        // restarting the animation.
        if (!isChase) {
            isChase = true;
            StartCoroutine(CoSwitchClip(chaseAnimationName));
        }
        if (rb_) {
            engine::Transform& t = rb_->GetTransform();
            // The step grows with the distance: at speed 1, two metres from the aim point and with
            // a 0.02 s frame it is 0.04 m. The y part is dropped below, so the slide never changes
            // the height.
            glm::vec3 step = speed * (position - aim) * engine::Time::DeltaTime();
            t.SetPosition(t.Position() + glm::vec3(step.x, 0, step.z));
        }
    } else if (isChase) {
        isChase = false;
        StartCoroutine(CoSwitchClip(idleAnimationName));
    }
}

// The name is taken by value so that the coroutine has its own copy.
engine::Routine Chase::CoSwitchClip(std::string name) {
    animationClip = engine::Resources::TryLoad<engine::AnimationClip>("Animations/" + name);
    if (animator && overrideController_) {
        overrideController_->Set("Default", animationClip);
        // Re-install so the animator picks up the new clip.
        animator->SetController(overrideController_);
        animator->speed = 1;
        animator->Update(0);
        animator->Play("Default", 0, 0);
    }
    // The switch is complete by now; the co_yield is what makes this function a coroutine.
    co_yield nullptr;
}

}  // namespace game
