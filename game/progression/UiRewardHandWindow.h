#pragma once
// UiRewardHandWindow: the reward-hand offer shown over the showcase level.
//
// Minimal for now: CoOpen() closes at once, leaving the hand neither unlocked nor skipped; the offer
// panel and its buttons come with the hand screens work.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class Level;

class UiRewardHandWindow : public engine::Component {
  public:
    const engine::TypeInfo* Type() const override;

    /// Runs the offer and finishes when the window has closed.
    engine::Routine CoOpen(Level& level);
    /// Clears the pending offer and destroys the window.
    void Close();
};

}  // namespace game
