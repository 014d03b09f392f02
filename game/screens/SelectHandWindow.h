#pragma once
// SelectHandWindow: the hand selection overlay opened from the in-level button. While it is open the
// game is paused (time scale 0); it lists every hand of the hand table as a SelectHandItem and closes
// on its close button or once a hand has been equipped.

#include <memory>

#include "engine/core/Ref.h"
#include "game/flow/Screens.h"

namespace engine {
struct Template;
}

namespace game {

class UiButton;

class SelectHandWindow : public engine::Typed<SelectHandWindow, HandSelectScreen> {
  public:
    /// Template of one list item (a SelectHandItem on its root).
    std::shared_ptr<const engine::Template> selectHandItemTemplate;
    /// The items are created under this object, one per hand, and destroyed on closing.
    engine::Ref<engine::SceneObject> contentRoot;
    engine::Ref<UiButton> closeButton;
    /// A hand was equipped while the overlay was open.
    bool selected = false;

    /// Shows the overlay and finishes when it has closed. Waits frames, not game time, so it runs while
    /// the game is paused.
    engine::Routine Open() override;
    void OnHandSelected() { selected = true; }
};

}  // namespace game
