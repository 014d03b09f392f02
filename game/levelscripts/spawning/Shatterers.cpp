/*
 * Breaks, explodes or splashes things when something touches them. Single meshes go through
 * MeshShatter, while the window wall swaps its intact objects for ready-made pieces that Awake()
 * has collected and hidden. The ice and the wall hear of hits through events of other objects,
 * which they join in Awake() and leave in OnDestroy(); their broken_ flag makes the break happen
 * once however many events come in. The wall's pieces get their push from a later FixedUpdate(),
 * not in the break itself.
 */
#include "game/levelscripts/spawning/Shatterers.h"

#include "engine/assets/Reflection.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "engine/services/MeshShatter.h"
#include "game/enemies/CollisionEventHandlersBroadcast.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/HandEventHandlersBroadcast.h"
#include "game/enemies/visuals/EyeMaterialReplacer.h"
#include "game/gimmicks/explosions/Explosive.h"
#include "game/player/Hand.h"

namespace game {

void Break::OnCollisionEnter(const engine::Collision& collision) {
    engine::SceneObject* other = collision.gameObject;
    // The active test ignores contacts that are reported after this object has been switched off.
    if (!other || !Object().ActiveInHierarchy()) return;
    // The hand template carries the "Player" layer rather than the tag; either marks the hand.
    if (!other->CompareTag("Player") && !other->GetComponentInParent<Hand>()) return;
    engine::MeshShatter::Shatter(Object());
}

void FireTrigger1::OnTriggerStay(engine::Collider& other) {
    // Looks on the touched collider's object first and then on the object of its body, since a
    // compound body can carry its colliders on children.
    Explosive* explosive = other.Object().GetComponent<Explosive>();
    if (!explosive)
        if (engine::RigidBody* body = other.AttachedRigidbody())
            explosive = body->Object().GetComponent<Explosive>();
    // This being the stay callback, the call is made for as long as the overlap lasts and not just
    // at entry.
    if (explosive) explosive->Explosion();
}

void Fountain::OnTriggerEnter(engine::Collider& other) {
    if (!particle) return;
    // Parented to whatever came in, so the splash moves along with it.
    engine::SceneObject* splash = engine::Templates::Instantiate(*particle, &other.GetTransform());
    if (!splash) {
        engine::Log::Error("FountainSplash on '" + Object().Path() + "': the particle template failed (" +
                           engine::Templates::LastError() + ")");
        particle = nullptr;  // it would fail the same way for every later entry
        return;
    }
    splash->GetTransform().SetPosition(other.GetTransform().Position());
}

// Joins both events because the hand can arrive as a trigger or as a solid contact, and keeps two
// ids because each belongs to its own event. Without a broadcaster the ice can still break through
// Update() or a direct call to BreakIce().
void IceController::Awake() {
    if (!collisionEventHandlersBroadcast) return;
    engine::Ref<IceController> self(this);
    triggerSubscription_ = collisionEventHandlersBroadcast->OnTriggerEnterHandler.Add(
        [self](engine::Collider& other, engine::Collider*) {
            if (self && other.Object().Layer() == HAND_LAYER_ID) self->BreakIce();
        });
    collisionSubscription_ = collisionEventHandlersBroadcast->OnCollisionEnterHandler.Add(
        [self](const engine::Collision& c, engine::Collider*) {
            // A collision's gameObject can be null, so it is tested before its layer is read.
            if (self && c.gameObject && c.gameObject->Layer() == HAND_LAYER_ID) self->BreakIce();
        });
}

void IceController::OnDestroy() {
    // The broadcaster may have been destroyed before this object, and then there is nothing to
    // leave.
    if (!collisionEventHandlersBroadcast) return;
    collisionEventHandlersBroadcast->OnTriggerEnterHandler.Remove(triggerSubscription_);
    collisionEventHandlersBroadcast->OnCollisionEnterHandler.Remove(collisionSubscription_);
}

void IceController::Update() {
    if (broken_) return;
    // Polled each frame, so a kill by any means breaks the ice too; the first killed enemy is
    // enough.
    for (auto& enemy : enemies)
        if (enemy && enemy->killed) {
            BreakIce();
            return;
        }
}

void IceController::BreakIce() {
    if (broken_) return;
    // Set before the effects, so that an event they raise cannot start a second break.
    broken_ = true;
    // Ice that is already inactive is not shattered, but the particles are still hidden and the
    // sound still plays.
    if (ice && ice->ActiveInHierarchy()) engine::MeshShatter::Shatter(*ice);
    if (particleController) particleController->Hide();
    if (breakAudioSource) {
        breakAudioSource->pitch = engine::Random::Range(0.9f, 1.1f);
        breakAudioSource->Play();
    }
}

void WindowWallController::Awake() {
    for (auto& root : _fractureRoots) {
        if (!root) continue;
        for (auto* body : root->GetComponentsInChildren<engine::RigidBody>(true)) {
            // Kinematic and without gravity, the pieces hold their places until BreakWall() undoes
            // both.
            body->SetKinematic(true);
            body->SetUseGravity(false);
            bodies_.emplace_back(body);
        }
        for (auto* collider : root->GetComponentsInChildren<engine::Collider>(true)) {
            collider->SetEnabled(false);
            colliders_.emplace_back(collider);
        }
        for (auto* renderer : root->GetComponentsInChildren<engine::Renderer>(true)) {
            renderer->SetEnabled(false);
            renderers_.emplace_back(renderer);
        }
        // Switched off once the lists are filled; BreakWall() works from those lists and does not
        // search the roots again.
        root->SetActive(false);
    }
    if (_handEventHandlersBroadcast) {
        engine::Ref<WindowWallController> self(this);
        // No layer test here, unlike the ice: each trigger entry that this broadcaster reports
        // leads to BreakWall().
        subscription_ = _handEventHandlersBroadcast->OnTriggerEnterHandler.Add(
            [self](engine::Collider&, engine::Collider*) {
                if (self) self->BreakWall();
            });
    }
}

void WindowWallController::OnDestroy() {
    if (_handEventHandlersBroadcast) _handEventHandlersBroadcast->OnTriggerEnterHandler.Remove(subscription_);
}

void WindowWallController::BreakWall() {
    if (broken_) return;
    broken_ = true;
    // The intact objects go before the pieces appear, so the two are not active in the same place
    // together.
    for (auto& intact : _intactObjects)
        if (intact) intact->SetActive(false);
    for (auto& root : _fractureRoots)
        if (root) root->SetActive(true);
    for (auto& renderer : renderers_)
        if (renderer) renderer->SetEnabled(true);
    for (auto& collider : colliders_) {
        if (!collider) continue;
        // Made a trigger before it is enabled, so the pieces are at no moment solid and fly
        // through each other and the room.
        collider->SetTrigger(true);
        collider->SetEnabled(true);
    }
    for (auto& body : bodies_) {
        if (!body) continue;
        // A kinematic body does not respond to forces, so this has to be undone before
        // PushPieces() runs.
        body->SetKinematic(false);
        body->SetUseGravity(true);
    }
    // The next FixedUpdate() lowers this to 1 and the one after reaches 0 and pushes, which leaves
    // a step for the pieces just switched on.
    pushIn_ = 2;
    if (_handEventHandlersBroadcast) _handEventHandlersBroadcast->Object().SetActive(false);
}

void WindowWallController::FixedUpdate() {
    if (pushIn_ == 0 || --pushIn_ > 0) return;
    PushPieces();
}

void WindowWallController::PushPieces() {
    // The first root is the centre for the pieces of every root. If the list is empty or its first
    // entry is unset, the wall's own position serves.
    glm::vec3 centre = !_fractureRoots.empty() && _fractureRoots[0]
                           ? _fractureRoots[0]->GetTransform().Position()
                           : GetTransform().Position();
    for (auto& body : bodies_) {
        if (!body) continue;
        body->AddExplosionForce(_fakeImpulsePower, centre, _fakeImpulseRadius, _fakeImpulseUpwardsModifier);
        glm::vec3 out = body->GetTransform().Position() - centre;
        // A piece right at the centre has no direction, and normalizing a zero vector would give
        // NaN.
        out = glm::length(out) > 1e-5f ? glm::normalize(out) : glm::vec3(0);
        // Half outward direction, half random Z: an out of (1, 0, 0) and a draw of 0.6 give (0.5,
        // 0, 0.3), which is then scaled by the power. This impulse comes on top of the explosion
        // force above.
        glm::vec3 push = glm::mix(out, glm::vec3(0, 0, engine::Random::Range(-1.0f, 1.0f)), 0.5f);
        body->AddForce(push * _fakeManuallyImpulsePower, engine::ForceMode::Impulse);
    }
}

void RegisterShatterersTypes() {
    using engine::TypeBuilder;
    // This type and the next register no fields, as they take what they need from the contact
    // itself.
    TypeBuilder<Break>("Break");
    TypeBuilder<FireTrigger1>("FireTrigger1");
    // "Fountain" also names a lift in another level family; this one splashes.
    TypeBuilder<Fountain>("FountainSplash").Field("particle", &Fountain::particle);
    // BreakIce can also be called by name, and broken_ covers that path as well.
    TypeBuilder<IceController>("IceController")
        .Field("ice", &IceController::ice)
        .Field("particleController", &IceController::particleController)
        .Field("breakAudioSource", &IceController::breakAudioSource)
        .Field("collisionEventHandlersBroadcast", &IceController::collisionEventHandlersBroadcast)
        .Field("enemies", &IceController::enemies)
        .Method("BreakIce", &IceController::BreakIce);
    TypeBuilder<WindowWallController>("WindowWallController")
        .Field("_intactObjects", &WindowWallController::_intactObjects)
        .Field("_fractureRoots", &WindowWallController::_fractureRoots)
        .Field("_handEventHandlersBroadcast", &WindowWallController::_handEventHandlersBroadcast)
        .Field("_fakeImpulsePower", &WindowWallController::_fakeImpulsePower)
        .Field("_fakeImpulseRadius", &WindowWallController::_fakeImpulseRadius)
        .Field("_fakeImpulseUpwardsModifier", &WindowWallController::_fakeImpulseUpwardsModifier)
        .Field("_fakeManuallyImpulsePower", &WindowWallController::_fakeManuallyImpulsePower);
}

}  // namespace game
