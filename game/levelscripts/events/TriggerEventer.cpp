#include "game/levelscripts/events/TriggerEventer.h"

#include "engine/core/TypeInfo.h"

namespace game {

const engine::TypeInfo* TriggerEventer::Type() const { return engine::TypeOf<TriggerEventer>(); }
const engine::TypeInfo* EnemyTrigger::Type() const { return engine::TypeOf<EnemyTrigger>(); }
const engine::TypeInfo* AnimtionEvent::Type() const { return engine::TypeOf<AnimtionEvent>(); }
const engine::TypeInfo* Squish::Type() const { return engine::TypeOf<Squish>(); }

void TriggerEventer::OnTriggerEnter(engine::Collider& other) { onTriggerEnter.Invoke(&other); }
void TriggerEventer::OnTriggerExit(engine::Collider& other) { onTriggerExit.Invoke(&other); }
void EnemyTrigger::OnTriggerEnter(engine::Collider& other) { onTriggerEnter.Invoke(&other); }

void RegisterTriggerEventerTypes() {
    using engine::TypeBuilder;
    TypeBuilder<TriggerEventer>("TriggerEventer")
        .Field("onTriggerEnter", &TriggerEventer::onTriggerEnter)
        .Field("onTriggerExit", &TriggerEventer::onTriggerExit);
    TypeBuilder<EnemyTrigger>("EnemyTrigger").Field("onTriggerEnter", &EnemyTrigger::onTriggerEnter);
    TypeBuilder<AnimtionEvent>("AnimtionEvent")
        .Field("_onAnimtionEvent", &AnimtionEvent::_onAnimtionEvent)
        .Method("OnAnimtionEvent", &AnimtionEvent::OnAnimtionEvent);
    TypeBuilder<Squish>("Squish")
        .ActsOnlyWhenCalled()
        .Field("onSquish", &Squish::onSquish)
        .Method("Play", &Squish::Play);
}

}  // namespace game
