#pragma once
// CollisionEventHandlersBroadcast: lets code elsewhere hear the contacts and trigger overlaps of the
// collider on this object. Each event passes the report and this relay's own collider.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace game {

class CollisionEventHandlersBroadcast
    : public engine::Typed<CollisionEventHandlersBroadcast, engine::Component> {
  public:
    /// The collider reported as the receiver; found on this object when not set.
    engine::Ref<engine::Collider> _collider;

    engine::Event<const engine::Collision&, engine::Collider*> OnCollisionEnterHandler;
    /// Never raised: no subscriber relies on persisting contacts.
    engine::Event<const engine::Collision&, engine::Collider*> OnCollisionStayHandler;
    engine::Event<const engine::Collision&, engine::Collider*> OnCollisionExitHandler;
    engine::Event<engine::Collider&, engine::Collider*> OnTriggerEnterHandler;
    engine::Event<engine::Collider&, engine::Collider*> OnTriggerStayHandler;
    engine::Event<engine::Collider&, engine::Collider*> OnTriggerExitHandler;

    /// Finds the collider when unset; safe to call early and more than once.
    void Initialize();
    engine::Collider* TargetCollider() const { return _collider.Get(); }

    void Awake() override { Initialize(); }
    void OnCollisionEnter(const engine::Collision& c) override;
    void OnCollisionExit(const engine::Collision& c) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
