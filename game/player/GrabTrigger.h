#pragma once
// GrabTrigger: template-bound actions run when the hand grabs this object or anything below it.

#include "engine/assets/FieldTypes.h"
#include "engine/core/Component.h"

namespace game {

class GrabTrigger : public engine::Typed<GrabTrigger, engine::Component> {
  public:
    engine::EventList onGrab;
    void OnGrab() { onGrab.Invoke(); }
};

}  // namespace game
