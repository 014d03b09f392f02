/*
 * Turns pointer events into a pressed and a hovered flag, which ApplyTint maps to a colour on the
 * target graphic. Clicks skip the flags and go to the shared hook, then to the button's own event.
 */
#include "engine/ui/Button.h"

#include "engine/core/TypeInfo.h"
#include "engine/ui/Graphic.h"

namespace engine {

std::function<void()>& Button::OnAnyClick() {
    static std::function<void()> hook;
    return hook;
}

void Button::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerButton::Left || !interactable) return;
    pressed_ = true;
    ApplyTint();
}

void Button::OnPointerUp(PointerEventData& e) {
    // Ignores interactable, so a button disabled while held down still drops its pressed state.
    if (e.button != PointerButton::Left) return;
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left || !interactable || !IsActiveAndEnabled()) return;
    if (auto& any = OnAnyClick()) any();
    onClick.Invoke();
}

void Button::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    ApplyTint();
}

void Button::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    ApplyTint();
}

// Repeated each frame so that changes to interactable or the colours show without a pointer event.
void Button::LateUpdate() { ApplyTint(); }

void Button::OnDisable() {
    pressed_ = hovered_ = false;
    ApplyTint();
}

void Button::ApplyTint() {
    Graphic* g = targetGraphic ? targetGraphic.Get() : GetComponent<Graphic>();
    if (!g) return;
    if (transition == ButtonTransition::None) {
        g->tintColor = glm::vec4(1);
        return;
    }
    // First match wins: a button both pressed and hovered gets pressedColor.
    g->tintColor = !interactable ? disabledColor
                   : pressed_    ? pressedColor
                   : hovered_    ? highlightedColor
                                 : normalColor;
}

}  // namespace engine
