/*
 * Filters the trigger entries of a collision relay by layer and raises its own event for those
 * that pass. Awake initialises the relay, then subscribes and keeps the returned id, which
 * OnDestroy needs to unsubscribe.
 */
#include "game/enemies/HandEventHandlersBroadcast.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "game/enemies/CollisionEventHandlersBroadcast.h"

namespace game {

void HandEventHandlersBroadcast::Awake() {
    if (!_collisionEventHandlersBroadcast) return;
    _collisionEventHandlersBroadcast->Initialize();
    // The handler holds a Ref and tests it on each call instead of relying on a raw this pointer.
    engine::Ref<HandEventHandlersBroadcast> self = this;
    subscription_ = _collisionEventHandlersBroadcast->OnTriggerEnterHandler.Add(
        [self](engine::Collider& other, engine::Collider* own) {
            static const int player = engine::LayerMask::NameToLayer("Player");
            if (self && other.Object().Layer() == player) self->OnTriggerEnterHandler.Invoke(other, own);
        });
}

void HandEventHandlersBroadcast::OnDestroy() {
    if (_collisionEventHandlersBroadcast && subscription_)
        _collisionEventHandlersBroadcast->OnTriggerEnterHandler.Remove(subscription_);
    // Zero means no subscription, which is what the test above relies on.
    subscription_ = 0;
}

}  // namespace game
