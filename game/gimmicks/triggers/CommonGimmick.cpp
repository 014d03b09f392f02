/*
 * Turns touches, trigger entries, collisions and state changes of a watched object into template
 * events. Each callback first checks whether its source is switched on in triggerPoint. Trigger
 * entries and exits share a count per object so that a body with several colliders raises one
 * event, while grabs and throws are polled in Update and compared with the last state seen.
 */
#include "game/gimmicks/triggers/CommonGimmick.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/enemies/Enemy.h"
#include "game/player/ObjectDefinition.h"
#include "game/player/ObjectHitEffect.h"
#include "game/player/ThrowableObject.h"

namespace game {

void CommonGimmick::OnHandContact(const engine::Collision& collision) {
    if (!Has(HandContact)) return;
    onHandContact.Invoke(&collision);
    // A touch without contact points still raises the event but has no place to show the effect.
    if (hitEffect && collision.contactCount() > 0)
        hitEffect->Play(collision.GetContact(0).point, collision.GetContact(0).normal);
}

bool CommonGimmick::Register(const void* key) {
    auto [it, inserted] = triggerObjectDictionary.try_emplace(key, 0);
    // The old count decides, then goes up. For an object with two colliders the entries see 0 and
    // 1, so only the first returns true; two exits bring the count back to 0 and the next entry is
    // a first one again.
    return it->second++ == 0;
}

void CommonGimmick::OnTriggerEnter(engine::Collider& other) {
    if (!Has(TriggerEnter)) return;
    auto* definition = other.Object().GetComponentInParent<ObjectDefinition>();
    if (!definition) {
        if (!Register(&other.Object())) return;
        if (!engine::LayerMask(static_cast<uint32_t>(onTriggerLayerMask)).Contains(other.Object().Layer()))
            return;
    } else {
        // Counted before the type filter, so rejected objects are counted too and their exits
        // balance. The key is the object that holds the definition, which colliders on its
        // different children share.
        if (!Register(&definition->Object())) return;
        if ((definition->TypeFlags() & onTriggerTypeMask) == 0) return;
    }
    onTriggerEnter.Invoke(&other);
}

void CommonGimmick::OnTriggerExit(engine::Collider& other) {
    auto* definition = other.Object().GetComponentInParent<ObjectDefinition>();
    // The key must be chosen as in OnTriggerEnter, or the count would never fall and later entries
    // would stay silent.
    const void* key = definition ? static_cast<const void*>(&definition->Object()) : &other.Object();
    auto it = triggerObjectDictionary.find(key);
    // An exit with no counted entry, such as one made while the source was off, is ignored, so the
    // count never goes below zero.
    if (it != triggerObjectDictionary.end() && it->second > 0) --it->second;
}

bool CommonGimmick::Accepts(const engine::SceneObject& object, int layerMask, int typeMask, bool logLayer) {
    // With a definition the type alone decides and the layer is not consulted. One shared bit is
    // enough: flags 2 pass mask 6, flags 1 do not.
    if (auto* definition = object.GetComponentInParent<ObjectDefinition>())
        return (definition->TypeFlags() & typeMask) != 0;
    if (logLayer && engine::App::IsDevelopment())
        engine::Log::Info("TriggerGimmick - " + engine::LayerMask::LayerToName(object.Layer()));
    return engine::LayerMask(static_cast<uint32_t>(layerMask)).Contains(object.Layer());
}

void CommonGimmick::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject) return;
    if (Has(CollisionEnter) &&
        Accepts(*collision.gameObject, onCollisionLayerMask, onCollisionTypeMask, true))
        onCollisionEnter.Invoke(&collision);
    // Independent of the test above, so one fast contact can raise both events. The limit itself
    // does not count: at the default of 20, a speed of exactly 20 is refused.
    if (Has(CollisionEnterOverSpeed) &&
        Accepts(*collision.gameObject, onCollisionOverSpeedLayerMask, onCollisionOverSpeedTypeMask, false) &&
        glm::length(collision.relativeVelocity) > collisionEnterMinimumSpeed)
        onCollisionEnterOverSpeed.Invoke(&collision);
}

void CommonGimmick::Watch(IThrowableObject* watched, IThrowableObject::ThrowableState& last,
                          IThrowableObject::ThrowableState wanted, const engine::EventList& event) {
    if (!watched) return;
    IThrowableObject::ThrowableState now = watched->throwableState();
    if (now == last) return;
    // Stored even when the new state is not the wanted one, so that leaving and re-entering it
    // fires again: Idle, Grabbed, Grabbed, Thrown, Grabbed raises onGrab twice.
    last = now;
    if (now == wanted) event.Invoke();
}

void CommonGimmick::Update() {
    using Type = IThrowableObject::ThrowableType;
    using State = IThrowableObject::ThrowableState;
    auto pick = [](Type type, ThrowableObject* prop, Enemy* enemy) -> IThrowableObject* {
        if (type == Type::Object) return prop;
        return enemy;
    };
    if (Has(OnGrab))
        Watch(pick(onGrabThrowType, onGrabThrowable.Get(), onGrabEnemy.Get()), onGrabThrowableState,
              State::Grabbed, onGrab);
    // Keeps its own last state. If both watches shared one, the first would consume a change
    // before the second saw it.
    if (Has(OnThrow))
        Watch(pick(onThrowThrowType, onThrowThrowable.Get(), onThrowEnemy.Get()), onThrowThrowableState,
              State::Thrown, onThrow);
}

}  // namespace game
