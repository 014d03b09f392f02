/*
 * Drives a second hand from the player's own pointer input. Start creates the hand and fills
 * hand_; if that fails, the ref stays empty and the per-frame methods do nothing. Update turns the
 * pointer into a world point by moving target, then hands that point on, so target keeps the last
 * aim between frames. LateUpdate then pins the idle hand to this object.
 */
#include "game/levelscripts/props/Mirror.h"

#include "engine/assets/Reflection.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Ray.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/core/LevelServices.h"
#include "game/player/Hand.h"
#include "game/player/InputManager.h"
#include "game/player/Player.h"

namespace game {

void Mirror::Start() {
    LevelServices* level = FindLevelServices(*this);
    if (!level) return;
    engine::SceneObject* instance = engine::Templates::Instantiate("Hands/" + handName, &GetTransform());
    Hand* hand = instance ? instance->GetComponent<Hand>() : nullptr;
    if (!hand) {
        engine::Log::Error("Mirror: 'Hands/" + handName + "' gives no hand; the mirror stays empty");
        // An instance without a Hand component would otherwise stay behind as a useless child of
        // the mirror.
        if (instance) GetScene().Destroy(instance);
        return;
    }
    hand->Init(*level, GetTransform(), throwForce);
    hand_ = engine::Ref<Hand>(hand);
}

void Mirror::Update() {
    Hand* hand = hand_.Get();
    LevelServices* level = FindLevelServices(*this);
    InputManager* input = level ? level->Input() : nullptr;
    engine::Camera* camera = engine::Camera::Main();
    if (!hand || !input || !camera || !target) return;
    if (input->justPointerDown) hand->JustPointerDown();
    // A tap may start and end within one frame, so justPointerDown alone also aims; otherwise the
    // release below would punch at the previous target.
    if (input->pointerDown || input->justPointerDown) {
        engine::Ray ray = camera->ScreenPointToRay(input->pointerDownPos);
        engine::RaycastHit hit;
        if (engine::Physics::SphereCast(ray.origin, kCastRadius, ray.direction, hit,
                                        engine::Physics::kInfinity, Player::AimMask(),
                                        engine::QueryTriggerInteraction::Ignore)) {
            engine::Collider* c = hit.collider.Get();
            // After a miss or a hit on the ignored layer, target is not moved and the hand goes on
            // aiming at the last point.
            if (!c || c->Object().Layer() != kIgnoredLayer) {
                target->GetTransform().SetPosition(hit.point);
                target->GetTransform().LookAt(camera->GetTransform().Position());
            }
        }
        hand->PointerDown(target->GetTransform().Position());
    }
    if (input->justPointerUp) hand->JustPointerUp(target->GetTransform().Position());
}

void Mirror::LateUpdate() {
    Hand* hand = hand_.Get();
    // Pinning the hand during a punch would overwrite the punch's own movement.
    if (hand && !hand->Punching()) hand->GetTransform().SetPosition(GetTransform().Position());
}

void RegisterMirrorTypes() {
    engine::TypeBuilder<Mirror>("Mirror")
        .Field("handName", &Mirror::handName)
        .Field("target", &Mirror::target)
        .Field("throwForce", &Mirror::throwForce);
}

}  // namespace game
