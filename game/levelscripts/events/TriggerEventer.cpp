/*
 * Forwards engine callbacks and direct calls to event lists that a level can fill. The trigger
 * handlers pass on a pointer to the other collider and do no filtering, so a listener must sort
 * out which objects matter to it.
 */
#include "game/levelscripts/events/TriggerEventer.h"

#include "engine/assets/Reflection.h"
#include "engine/core/TypeInfo.h"

namespace game {

void TriggerEventer::OnTriggerEnter(engine::Collider& other) { onTriggerEnter.Invoke(&other); }
void TriggerEventer::OnTriggerExit(engine::Collider& other) { onTriggerExit.Invoke(&other); }
// Despite the class name, whatever collider enters is reported, not just an enemy's.
void EnemyTrigger::OnTriggerEnter(engine::Collider& other) { onTriggerEnter.Invoke(&other); }

void RegisterTriggerEventerTypes() {
    using engine::TypeBuilder;
    TypeBuilder<TriggerEventer>("TriggerEventer")
        .Field("onTriggerEnter", &TriggerEventer::onTriggerEnter)
        .Field("onTriggerExit", &TriggerEventer::onTriggerExit);
    TypeBuilder<EnemyTrigger>("EnemyTrigger").Field("onTriggerEnter", &EnemyTrigger::onTriggerEnter);
    // The registered names keep the spelling of the members, and a binding by name has to match
    // it.
    TypeBuilder<AnimtionEvent>("AnimtionEvent")
        .Field("_onAnimtionEvent", &AnimtionEvent::_onAnimtionEvent)
        .Method("OnAnimtionEvent", &AnimtionEvent::OnAnimtionEvent);
    TypeBuilder<Squish>("Squish")
        .ActsOnlyWhenCalled()
        .Field("onSquish", &Squish::onSquish)
        .Method("Play", &Squish::Play);
}

}  // namespace game
