#pragma once
// CommonGimmick: the base of template-configured gimmicks. This part handles the hand's touch:
// when `HandContact` is set it raises onHandContact and plays the optional hit effect.

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/Contacts.h"

namespace game {

class ObjectHitEffect;

class CommonGimmick : public engine::Component, public IHandContact {
  public:
    const engine::TypeInfo* Type() const override;

    bool HandContact = false;
    engine::EventList onHandContact;
    engine::Ref<ObjectHitEffect> hitEffect;

    /// Called by the hand when its body touches this object.
    void OnHandContact(const engine::Collision& collision) override;
};

}  // namespace game
