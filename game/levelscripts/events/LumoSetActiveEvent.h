#pragma once
// LumoSetActiveEvent: ActiveEvent(), bound to a template event, switches its target on.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class LumoSetActiveEvent : public engine::Component {
  public:
    const engine::TypeInfo* Type() const override;
    engine::Ref<engine::SceneObject> target;
    void ActiveEvent();
};

}  // namespace game
