#pragma once
// HandAnimationEvents: receives the hand clips' events on the animated body and passes them to the Hand
// on the rig above it (clip events reach only components on the animator's own object).

#include "engine/core/Component.h"

namespace game {

class HandAnimationEvents : public engine::Typed<HandAnimationEvents, engine::Component> {
  public:
    /// A clip's "Impulse" event: the hand's camera shake. Nothing without a Hand above.
    void Impulse();
};

}  // namespace game
