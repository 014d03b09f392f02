#pragma once
// Button: a clickable element. Raises onClick on a left click while interactable, and tints its
// target graphic for the normal, highlighted, pressed and disabled states.

#include <functional>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/EventData.h"

namespace engine {

class Graphic;

enum class ButtonTransition { None, ColorTint };

class Button : public engine::Typed<Button, Component>,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
  public:
    bool interactable = true;
    ButtonTransition transition = ButtonTransition::ColorTint;
    /// The graphic to tint; the Graphic on this object when unset.
    Ref<Graphic> targetGraphic;
    glm::vec4 normalColor{1, 1, 1, 1};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    /// Raised on every click (templates bind calls to it too).
    Event<> onClick;

    /// Called on a click of any button, before its own onClick; the game hangs its click sound here.
    static std::function<void()>& OnAnyClick();

    bool IsPressed() const { return pressed_; }
    bool IsHighlighted() const { return hovered_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    void ApplyTint();
    bool pressed_ = false, hovered_ = false;
};

}  // namespace engine
