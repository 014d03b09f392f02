#pragma once
// SelectHandWindow: the hand selection overlay opened from the in-level button.
//
// Minimal for now: Open() closes at once without a change of hand; the list of hands, equipping and
// unlocking come with the hand screens work.

#include "engine/core/Ref.h"
#include "game/flow/Screens.h"

namespace game {

class UiButton;

class SelectHandWindow : public HandSelectScreen {
  public:
    const engine::TypeInfo* Type() const override;

    engine::Ref<UiButton> closeButton;
    bool selected = false;

    /// Shows the overlay and finishes when it has closed.
    engine::Routine Open() override;
    void OnHandSelected() { selected = true; }
};

}  // namespace game
