/*
 * Links the pointer state, the aim marker and the hand. Init has to run before ManualUpdate can do
 * anything, because the input is reached through the stored level, and SetHand supplies the hand
 * that the step methods drive. The marker's position carries the aim: the pointer branch of
 * ManualUpdate writes it, and the release branch reads it back for the hand. The camera shake
 * works apart from this and shares only the camera references.
 */
#include "game/player/Player.h"

#include <algorithm>

#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/core/AbTests.h"
#include "game/core/IThrowableObject.h"
#include "game/core/LevelServices.h"
#include "game/player/Hand.h"
#include "game/player/InputManager.h"

namespace game {

namespace {
constexpr int kLayerStopsAim = 8;
// Sideways strength of the standard shake, metres: about 12 px at the enemies' distance.
constexpr float kSidewaysShake = 0.12f;
}  // namespace

uint32_t Player::AimMask() { return ~(engine::LayerMask::Of(10) | engine::LayerMask::Of(12)); }

void Player::Awake() {
    // A fallback from the rig's own children; Init replaces it when the scene has a main camera.
    if (!mainCamera) mainCamera = GetComponentInChildren<engine::Camera>();
}

void Player::Init(LevelServices& level) {
    level_ = &level;
    if (engine::Camera* cam = engine::Camera::Main()) mainCamera = cam;
}

void Player::SetHand(const std::string& handName, LevelServices& level) {
    if (hand) GetScene().Destroy(&hand->Object());
    // Cleared before the template is loaded, so a missing template leaves null, which the step
    // methods test for, and not the destroyed hand.
    hand = nullptr;
    engine::SceneObject* instance = engine::Templates::Instantiate("Hands/" + handName, &GetTransform());
    if (!instance) return;
    hand = instance->GetComponent<Hand>();
    if (!hand) {
        engine::Log::Error("Player.SetHand: template 'Hands/" + handName +
                           "' has no Hand component on its root");
        return;
    }
    hand->Init(level, GetTransform(), throwForce);
}

glm::vec3 Player::CameraPosition() const {
    return virtualCamera ? virtualCamera->GetTransform().Position() : GetTransform().Position();
}

void Player::ManualUpdate() {
    InputManager* input = level_ ? level_->Input() : nullptr;
    if (!input || !hand) return;
    engine::SceneObject* marker = target.Get();

    if (input->justPointerDown) {
        level_->HideFingerHint();
        hand->JustPointerDown();
        bool show = TargetEnabled && AbTests::CrosshairEnabled;
        if (marker) marker->SetActive(show);
        // A hide still waiting from the previous release would move the marker away in the middle
        // of this new aim.
        if (show && hideTargetCo_) {
            StopCoroutine(hideTargetCo_);
            hideTargetCo_ = 0;
        }
    }

    // justPointerDown is tested as well for quick taps: when down and up both arrive before this
    // step, pointerDown is already false, but the tap must still set the aim that the release
    // branch below reads.
    if ((input->pointerDown || input->justPointerDown) && mainCamera && marker) {
        engine::Ray ray = mainCamera->ScreenPointToRay(input->pointerDownPos);
        engine::RaycastHit hit;
        // Trigger volumes (force-field zones, black-hole reach, trap sensors) are invisible: aim through
        // them.
        if (engine::Physics::SphereCast(ray.origin, kAimRadius, ray.direction, hit,
                                        engine::Physics::kInfinity, AimMask(),
                                        engine::QueryTriggerInteraction::Ignore)) {
            engine::Collider* c = hit.collider.Get();
            // Leaves the whole step, so the marker stays where it was and the hand gets no new
            // aim.
            if (c && c->Object().Layer() == kLayerStopsAim) return;
            marker->GetTransform().SetPosition(hit.point);
            marker->GetTransform().LookAt(mainCamera->GetTransform().Position());
            if (c)
                for (IThrowableObject* aimed : c->Object().GetComponents<IThrowableObject>())
                    aimed->OnAimedAt();
        }
        // When the cast hit nothing, the marker has not moved, and its last position is passed on
        // as the aim.
        glm::vec3 aim = marker->GetTransform().Position();
        hand->PointerDown(aim);
        glm::vec3 handPos = hand->Rigidbody() ? hand->Rigidbody()->GetTransform().Position()
                                              : hand->GetTransform().Position();
        // Half the distance from hand to aim, within limits: 2 units give scale 1, 0.6 units are
        // raised to 0.5 and 5 units are cut to 1.5.
        float s = std::clamp(0.5f * glm::distance(handPos, aim), 0.5f, 1.5f);
        marker->GetTransform().SetLocalScale(glm::vec3(s));
    }

    if (input->justPointerCancel) {
        hand->CancelAim();
        HideTarget();
    }

    // The hand must get the position before HideTarget runs, since hiding overwrites it with
    // kHiddenPlace.
    if (input->justPointerUp && marker) {
        hand->JustPointerUp(marker->GetTransform().Position());
        // With this option on, the marker stays at the last aim point after the release.
        if (AbTests::CrosshairView) return;
        if (AbTests::CrosshairShowTime > 0)
            hideTargetCo_ = StartCoroutine(CoHideTarget());
        else
            HideTarget();
    }
}

void Player::HideTarget() {
    // Hides by moving the marker, not by deactivating it, so showing it again takes a new position
    // and no change of its active state if that is already on.
    if (target) target->GetTransform().SetPosition(kHiddenPlace);
}

engine::Routine Player::CoHideTarget() {
    co_yield engine::WaitForSeconds{AbTests::CrosshairShowTime};
    HideTarget();
    // Zero means no hide is pending; without this reset the next press would try to stop a routine
    // that has already ended.
    hideTargetCo_ = 0;
}

void Player::ManualFixedUpdate() {
    if (hand) hand->ManualFixedUpdate();
}

void Player::ManualLateUpdate() {
    if (level_ && level_->Showcase()) return;
    // The hand's root follows the camera position only between punches; moving it during one would
    // drag the punching hand along.
    if (hand && !hand->Punching()) hand->GetTransform().SetPosition(CameraPosition());
}

void Player::ShakeCamera() { ShakeCamera(1.0f); }

void Player::ShakeCamera(float weight) {
    float w = std::clamp(weight, 0.2f, 2.0f);
    // Duration grows more slowly than strength. Weight 1 gives a factor of 0.45 + 0.55 = 1, weight
    // 0.2 gives 0.56 and weight 2 gives 1.3, while strength scales directly with the clamped
    // weight.
    float duration =
        AbTests::ShakeDuration * (0.45f + 0.55f * std::min(w, 1.0f)) * (w > 1 ? 1 + 0.3f * (w - 1) : 1);
    glm::vec3 strength(kSidewaysShake * w, 0.75f * kSidewaysShake * w, AbTests::ShakePower * w);
    ShakeCamera(duration, strength, 30);
}

void Player::ShakeCamera(float duration, glm::vec3 strength, int vibrato) {
    // Must come before the start position is read below. Killing a running shake fires its OnKill,
    // which puts the camera back, so the new shake starts from the rest position and repeated hits
    // do not make the camera drift.
    if (_shakeCameraTweener.IsActive()) _shakeCameraTweener.Kill(false);
    if (!mainCamera) return;
    if (virtualCamera) virtualCamera->SetEnabled(false);
    engine::Transform& cam = mainCamera->GetTransform();
    glm::vec3 start = cam.LocalPosition();
    // The callbacks run later, when the camera or follow component may be gone, so they hold Refs
    // and test them before use.
    engine::Ref<engine::Camera> camRef = mainCamera;
    engine::Ref<engine::Component> follow = virtualCamera;
    _shakeCameraTweener =
        engine::Tweens::ShakePosition(cam, duration, cam.Rotation() * strength, vibrato, 90, false, true)
            .SetUpdate(engine::UpdateType::Realtime)
            .OnKill([camRef, start] {
                if (camRef) camRef->GetTransform().SetLocalPosition(start);
            })
            .OnComplete([follow] {
                if (follow) follow->SetEnabled(true);
            });
}

void Player::TestRayCast() {
    if (!mainCamera) return;
    engine::Ray ray = mainCamera->ScreenPointToRay(testPointer);
    engine::RaycastHit hit;
    engine::Log::Info("xx - SphereCast");
    if (engine::Physics::SphereCast(ray.origin, kAimRadius, ray.direction, hit, engine::Physics::kInfinity,
                                    AimMask()) &&
        hit.collider) {
        // A sphere hit on this layer ends the test here, so the plain ray is neither cast nor
        // logged.
        if (hit.collider->Object().Layer() == kLayerStopsAim) return;
        engine::Log::Info("xx - " + hit.collider->Object().Name());
    }
    engine::Log::Info("xx - RayCast");
    if (engine::Physics::Raycast(ray.origin, ray.direction, hit, engine::Physics::kInfinity, AimMask()) &&
        hit.collider && hit.collider->Object().Layer() != kLayerStopsAim)
        engine::Log::Info("xx - " + hit.collider->Object().Name());
}

}  // namespace game
