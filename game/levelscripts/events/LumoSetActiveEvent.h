#pragma once
// LumoSetActiveEvent: ActiveEvent(), bound to a template event, switches its target on.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class LumoSetActiveEvent : public engine::Typed<LumoSetActiveEvent, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> target;
    void ActiveEvent();
};

}  // namespace game
