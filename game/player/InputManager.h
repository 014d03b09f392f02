#pragma once
// InputManager: the per-frame pointer state the player rig reads. It is an invisible full-screen UI
// element; the pointer event system calls its handlers before the frame's updates, and the just-
// flags are cleared after the frame's updates so they live for exactly one frame.

#include <functional>
#include <glm/glm.hpp>

#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"

namespace game {

class InputManager : public engine::Typed<InputManager, engine::Graphic>,
                     public engine::IPointerDownHandler,
                     public engine::IPointerMoveHandler,
                     public engine::IPointerUpHandler {
  public:
    /// True from a pointer-down until the next pointer-up (of any finger).
    bool pointerDown = false;
    /// True during the frame in which a pointer-down arrived.
    bool justPointerDown = false;
    /// True during the frame in which a pointer-up arrived.
    bool justPointerUp = false;
    /// True during the frame in which the finger lifted off the screen (outside the window): the press
    /// ends without a pointer-up, so nothing is punched at a point the player no longer sees.
    bool justPointerCancel = false;
    /// Latest primary pointer position, screen pixels from the bottom-left (z = 0).
    glm::vec3 pointerDownPos{0};
    /// When false, down, move and up events change nothing.
    bool inputEnabled = true;

    /// Where the primary pointer is now (pixels); the platform's mouse position when unset.
    std::function<glm::vec2()> primaryPointerPosition;

    void OnPointerDown();
    void OnPointerMove();
    void OnPointerUp();
    void LateUpdate() override;

    // Event system handlers: the event's own position is not used, the primary pointer's is.
    void OnPointerDown(engine::PointerEventData&) override { OnPointerDown(); }
    void OnPointerMove(engine::PointerEventData&) override { OnPointerMove(); }
    void OnPointerUp(engine::PointerEventData&) override { OnPointerUp(); }
    /// Draws nothing, but still catches pointers over its whole rect.
    void OnPopulateMesh(engine::VertexHelper& vh) override { vh.Clear(); }

  private:
    glm::vec3 PrimaryPosition() const;
    static bool OnScreen(glm::vec3 pixels);
};

}  // namespace game
