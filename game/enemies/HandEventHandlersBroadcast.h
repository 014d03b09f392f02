#pragma once
// HandEventHandlersBroadcast: passes on the trigger entries of the hand (objects on the layer named
// "Player") that a collision relay reports, so level scripts can react to the hand entering a volume.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
}

namespace game {

class CollisionEventHandlersBroadcast;

class HandEventHandlersBroadcast : public engine::Typed<HandEventHandlersBroadcast, engine::Component> {
  public:
    engine::Ref<CollisionEventHandlersBroadcast> _collisionEventHandlersBroadcast;
    /// Raised with (other collider, the relay's own collider) when the hand enters the trigger.
    engine::Event<engine::Collider&, engine::Collider*> OnTriggerEnterHandler;

    void Awake() override;
    void OnDestroy() override;

  private:
    int subscription_ = 0;
};

}  // namespace game
