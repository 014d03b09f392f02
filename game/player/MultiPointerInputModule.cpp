/*
 * Feeds touches and mouse buttons to the event system as pointers, built on the press, move, drag
 * and release steps of BaseInputModule. UpdateModule keeps the mouse positions current, and
 * Process then handles the touches first and falls back on the mouse only when there were none.
 * Both paths record the id of the last pressed or released pointer, which UpdateModule needs to
 * end an open drag once the window loses focus.
 */
#include "game/player/MultiPointerInputModule.h"

#include <cmath>
#include <limits>

#include "engine/core/TypeInfo.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"

namespace game {

namespace {
// Tests for zero. The relative term can never exceed the value itself, so the tiny absolute term
// (about 9.4e-38) decides: a scroll of (0, 0.1) gives a squared length of 0.01 and counts as
// movement.
bool Approximately(float value) {
    return std::abs(value) < std::max(1e-6f * std::abs(value), 8 * std::numeric_limits<float>::min());
}
}  // namespace

// IsDesktop() is constantly true here, so focus alone decides.
bool MultiPointerInputModule::Listening() const { return engine::Input::HasFocus() || !IsDesktop(); }

// Looks the data up by id on each call instead of keeping a pointer, so a touch whose data has
// been removed gives null and not a dangling pointer.
engine::PointerEventData* MultiPointerInputModule::InputPointerEvent() const {
    if (!hasInputPointer_) return nullptr;
    auto it = pointerData_.find(inputPointerId_);
    return it == pointerData_.end() ? nullptr : it->second.get();
}

void MultiPointerInputModule::Remember(engine::PointerEventData& data) {
    inputPointerId_ = data.pointerId;
    hasInputPointer_ = true;
}

bool MultiPointerInputModule::IsModuleSupported() const {
    return engine::Input::MousePresent() || engine::Input::TouchSupported();
}

bool MultiPointerInputModule::ShouldActivateModule() const {
    if (!BaseInputModule::ShouldActivateModule()) return false;
    // Measured against the position stored by the last activation or focused update; any movement
    // at all is enough to activate.
    glm::vec2 moved = glm::vec2(engine::Input::MousePosition()) - mousePosition;
    return glm::dot(moved, moved) > 0 || engine::Input::TouchCount() > 0 ||
           engine::Input::GetMouseButtonDown(0);
}

void MultiPointerInputModule::ActivateModule() {
    if (!Listening()) return;
    BaseInputModule::ActivateModule();
    // Both positions start equal, so movement from before the activation does not show up as a
    // difference between them.
    mousePosition = lastMousePosition = glm::vec2(engine::Input::MousePosition());
    if (engine::EventSystem* es = GetEventSystem()) {
        engine::SceneObject* select = es->CurrentSelectedGameObject();
        // An existing selection is kept; the event system's first choice is used only when nothing
        // is selected.
        if (!select) select = es->firstSelectedGameObject.Get();
        es->SetSelectedGameObject(select);
    }
}

void MultiPointerInputModule::DeactivateModule() {
    BaseInputModule::DeactivateModule();
    ClearSelection();
}

void MultiPointerInputModule::UpdateModule() {
    if (Listening()) {
        // The old position must be saved before the new one overwrites it, or the two would always
        // be equal.
        lastMousePosition = mousePosition;
        mousePosition = glm::vec2(engine::Input::MousePosition());
        return;
    }
    // Without focus a drag in progress ends where the pointer is; the press is then forgotten.
    if (engine::PointerEventData* last = InputPointerEvent(); last && last->pointerDrag && last->dragging)
        ProcessRelease(*last, false);
    // Cleared on each update without focus, so the release above runs at most once per loss of
    // focus: a new press is remembered only while listening.
    hasInputPointer_ = false;
}

void MultiPointerInputModule::Process() {
    if (!Listening()) return;
    if (engine::EventSystem* es = GetEventSystem(); es && es->CurrentSelectedGameObject()) {
        engine::PointerEventData data;
        engine::ExecuteEvents::Execute<engine::IUpdateSelectedHandler>(
            es->CurrentSelectedGameObject(), data, &engine::IUpdateSelectedHandler::OnUpdateSelected);
    }
    if (!ProcessTouches() && engine::Input::MousePresent()) ProcessMouse(kMouseLeftId);
}

bool MultiPointerInputModule::ProcessTouches() {
    int count = engine::Input::TouchCount();
    for (int i = 0; i < count; ++i) {
        const engine::Touch& touch = engine::Input::GetTouch(i);
        // Indirect touches send no events, yet they still count in the return value, so their
        // presence keeps the mouse pass from running.
        if (touch.type == engine::TouchType::Indirect) continue;
        bool pressed = false, released = false;
        engine::PointerEventData* data = GetTouchPointerEventData(touch, pressed, released);
        if (!data) continue;
        if (pressed) {
            ProcessPress(*data, true);
            Remember(*data);
        }
        if (released) {
            ProcessRelease(*data, true);
            // Remember reads the data, so it has to come before RemovePointerData gives that data
            // up.
            Remember(*data);
            RemovePointerData(touch.fingerId);
        } else {
            // A touch that began this frame also gets its move and drag here, unless it ended in
            // the same frame.
            ProcessMove(*data);
            ProcessDrag(*data);
        }
    }
    return count > 0;
}

void MultiPointerInputModule::ProcessButton(engine::ButtonState& button, bool withMoveAndRelease) {
    if (!button.data) return;
    // Press is handled before release, so a click that starts and ends within one frame still
    // arrives in order.
    if (button.PressedThisFrame()) {
        ProcessPress(*button.data, false);
        Remember(*button.data);
    }
    if (button.ReleasedThisFrame()) {
        ProcessRelease(*button.data, false);
        Remember(*button.data);
    }
    if (withMoveAndRelease) ProcessMove(*button.data);
    ProcessDrag(*button.data);
}

void MultiPointerInputModule::ProcessMouse(int id) {
    engine::MouseState mouse = GetMousePointerEventData(id);
    if (!mouse.left.data) return;
    // Stored before the buttons are processed, so a handler that asks for FocusedObject() gets the
    // object of this pass.
    focused_ = mouse.left.data->pointerCurrentRaycast.gameObject;
    ProcessButton(mouse.left, true);
    ProcessButton(mouse.right, false);
    ProcessButton(mouse.middle, false);
    glm::vec2 scroll = mouse.left.data->scrollDelta;
    if (!Approximately(glm::dot(scroll, scroll))) {
        engine::SceneObject* handler = engine::ExecuteEvents::GetEventHandler<engine::IScrollHandler>(
            mouse.left.data->pointerCurrentRaycast.gameObject);
        engine::ExecuteEvents::ExecuteHierarchy<engine::IScrollHandler>(handler, *mouse.left.data,
                                                                        &engine::IScrollHandler::OnScroll);
    }
}

}  // namespace game
