#pragma once
// Plain event sources for templates: trigger volumes, animation events and a named play call.

#include "engine/assets/FieldTypes.h"
#include "engine/core/Component.h"

namespace game {

/// Raises `onTriggerEnter` / `onTriggerExit` with the collider that enters or leaves its trigger.
class TriggerEventer : public engine::Typed<TriggerEventer, engine::Component> {
  public:
    engine::EventList onTriggerEnter;
    engine::EventList onTriggerExit;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

/// Raises `onTriggerEnter` with the collider that enters its trigger.
class EnemyTrigger : public engine::Typed<EnemyTrigger, engine::Component> {
  public:
    engine::EventList onTriggerEnter;
    void OnTriggerEnter(engine::Collider& other) override;
};

/// OnAnimtionEvent(), called by an animation clip's event, raises `_onAnimtionEvent`.
class AnimtionEvent : public engine::Typed<AnimtionEvent, engine::Component> {
  public:
    engine::EventList _onAnimtionEvent;
    void OnAnimtionEvent() { _onAnimtionEvent.Invoke(); }
};

/// Play() raises `onSquish`.
class Squish : public engine::Typed<Squish, engine::Component> {
  public:
    engine::EventList onSquish;
    void Play() { onSquish.Invoke(); }
};

}  // namespace game
