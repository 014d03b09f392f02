#pragma once
// GrabTrigger: template-bound actions run when the hand grabs this object or anything below it.

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"

namespace game {

class GrabTrigger : public engine::Component {
  public:
    const engine::TypeInfo* Type() const override;
    engine::EventList onGrab;
    void OnGrab() { onGrab.Invoke(); }
};

}  // namespace game
