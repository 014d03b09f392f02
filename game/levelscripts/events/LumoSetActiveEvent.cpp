/*
 * Gives a template event something to call that shows an object: registering ActiveEvent() by name
 * makes it bindable, and an unset target makes the call do nothing.
 */
#include "game/levelscripts/events/LumoSetActiveEvent.h"

#include "engine/assets/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace game {

const engine::TypeInfo* LumoSetActiveEvent::Type() const { return engine::TypeOf<LumoSetActiveEvent>(); }

void LumoSetActiveEvent::ActiveEvent() {
    if (target) target->SetActive(true);
}

void RegisterLumoSetActiveEventTypes() {
    using engine::TypeBuilder;
    TypeBuilder<LumoSetActiveEvent>("LumoSetActiveEvent")
        .Field("target", &LumoSetActiveEvent::target)
        .Method("ActiveEvent", &LumoSetActiveEvent::ActiveEvent);
}

}  // namespace game
