#pragma once
// UiButton: reports pointer events as per-frame flags that updates and routines poll. The "just"
// flags are true only during the frame in which the event arrived.

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventData.h"

namespace game {

class UiButton : public engine::Typed<UiButton, engine::Component>,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler {
  public:
    bool justClicked = false;
    bool justPointerDown = false;
    bool justPointerUp = false;
    bool pointerDown = false;

    /// Enables or disables this component (not its object).
    void SetActive(bool active) { SetEnabled(active); }

    // Pointer events, from the UI event system.
    void OnPointerClick(engine::PointerEventData&) override {
        justClicked = true;
        if (auto& any = engine::Button::OnAnyClick()) any();
    }
    void OnPointerDown(engine::PointerEventData&) override {
        justPointerDown = true;
        pointerDown = true;
    }
    void OnPointerUp(engine::PointerEventData&) override {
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
