#pragma once
// UiRewardHandWindow: the reward-hand offer shown over the showcase level.
//
// Minimal for now: CoOpen() closes at once, leaving the hand neither unlocked nor skipped; the offer
// panel and its buttons come with the hand screens work.

#include "game/flow/Screens.h"

namespace game {

class UiRewardHandWindow : public RewardOfferScreen {
  public:
    const engine::TypeInfo* Type() const override;

    /// Runs the offer and finishes when the window has closed.
    engine::Routine CoOpen(Level& level) override;
    /// Clears the pending offer and destroys the window.
    void Close();
};

}  // namespace game
