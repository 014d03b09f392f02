#pragma once
// The overlays the driver opens, as the driver sees them; the screens themselves live above it.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class Level;

/// The hand selection overlay opened from the in-level button.
class HandSelectScreen : public engine::Component {
  public:
    /// Shows the overlay and finishes when it has closed.
    virtual engine::Routine Open() = 0;
};

/// The reward-hand offer shown over the showcase level.
class RewardOfferScreen : public engine::Component {
  public:
    /// Runs the offer and finishes when the window has closed.
    virtual engine::Routine CoOpen(Level& level) = 0;
};

}  // namespace game
