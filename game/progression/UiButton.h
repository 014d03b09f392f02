#pragma once
// UiButton: reports pointer events as per-frame flags that updates and routines poll. The "just"
// flags are true only during the frame in which the event arrived.

#include "engine/core/Component.h"

namespace game {

class UiButton : public engine::Component {
  public:
    const engine::TypeInfo* Type() const override;

    bool justClicked = false;
    bool justPointerDown = false;
    bool justPointerUp = false;
    bool pointerDown = false;

    /// Enables or disables this component (not its object).
    void SetActive(bool active) { SetEnabled(active); }

    // Pointer events, from the UI event system.
    void OnPointerClick() { justClicked = true; }
    void OnPointerDown() {
        justPointerDown = true;
        pointerDown = true;
    }
    void OnPointerUp() {
        justPointerUp = true;
        pointerDown = false;
    }

    void LateUpdate() override { justClicked = justPointerDown = justPointerUp = false; }
    void OnEnable() override { Clear(); }
    void OnDisable() override { Clear(); }

  private:
    void Clear() { justClicked = justPointerDown = justPointerUp = pointerDown = false; }
};

}  // namespace game
