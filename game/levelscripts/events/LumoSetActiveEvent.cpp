/*
 * Switches on the object in `target` when its one bound method is called; without a target the
 * call does nothing, and nothing here switches it off again.
 */
#include "game/levelscripts/events/LumoSetActiveEvent.h"

#include "engine/assets/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace game {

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
