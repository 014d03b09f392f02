/*
 * Turns touches or the mouse into handler calls on scene objects. Process refreshes a
 * PointerEventData for each pointer with position, delta and raycast hit, then runs the press,
 * release, move and drag steps on it. The steps communicate through that data: a press records the
 * pressed, clicked and draggable objects, and the drag and release steps read and clear them.
 * Entries live in pointerData_ by pointer id. A lifted finger's entry is erased, while
 * clickHistory_ carries its click counting on to the next touch with the same id.
 */
#include "engine/ui/InputModule.h"

#include <cfloat>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {
// Scans b's whole parent chain for each ancestor of a, starting with a itself, so the first match
// is the deepest shared object. If b sits below a, the result is a. A null argument or separate
// trees give null.
SceneObject* FindCommonRoot(SceneObject* a, SceneObject* b) {
    for (SceneObject* x = a; x; x = x->ParentObject())
        for (SceneObject* y = b; y; y = y->ParentObject())
            if (x == y) return x;
    return nullptr;
}

// Also sweeps out entries whose reference no longer yields an object, so the hovered list does not
// collect dead ones.
void RemoveHovered(PointerEventData& d, SceneObject* o) {
    std::erase_if(d.hovered, [&](const Ref<SceneObject>& r) { return r.Get() == o || !r; });
}

bool ApproximatelyZero(float v) { return std::abs(v) < std::max(1e-6f * std::abs(v), FLT_MIN * 8); }
}  // namespace

EventSystem* BaseInputModule::GetEventSystem() const { return GetComponent<EventSystem>(); }

// The map owns the data through unique_ptr, so a returned pointer stays valid while other ids are
// added and ends when RemovePointerData erases its id.
PointerEventData* BaseInputModule::GetPointerData(int id, bool create) {
    auto it = pointerData_.find(id);
    if (it != pointerData_.end()) return it->second.get();
    if (!create) return nullptr;
    auto d = std::make_unique<PointerEventData>();
    d->pointerId = id;
    // Seeds the new entry with the last press made under this id; without it, ProcessPress would
    // count the second tap of a double tap as a first one.
    if (auto h = clickHistory_.find(id); h != clickHistory_.end()) {
        d->lastPress = h->second.lastPress;
        d->clickTime = h->second.clickTime;
        d->clickCount = h->second.clickCount;
    }
    PointerEventData* raw = d.get();
    pointerData_.emplace(id, std::move(d));
    return raw;
}

void BaseInputModule::RemovePointerData(int id) {
    auto it = pointerData_.find(id);
    if (it == pointerData_.end()) return;
    const PointerEventData& d = *it->second;
    // After a normal release pointerPress is already null and lastPress holds the object; a
    // pointer removed while still pressed saves the pressed object instead. This must run before
    // the erase, since d refers into the erased entry.
    clickHistory_[id] = {d.pointerPress ? d.pointerPress : d.lastPress, d.clickTime, d.clickCount};
    pointerData_.erase(it);
}

RaycastResult BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& results) {
    for (auto& r : results)
        if (r.gameObject) return r;
    return {};
}

void BaseInputModule::SetPointerPress(PointerEventData& d, SceneObject* object) {
    // Returning early keeps lastPress intact. Releasing A moves A into lastPress, and a second
    // call with null must not replace it with null.
    if (d.pointerPress.Get() == object) return;
    d.lastPress = d.pointerPress;
    d.pointerPress = object;
}

bool BaseInputModule::ShouldStartDrag(glm::vec2 press, glm::vec2 current, float threshold,
                                      bool useThreshold) {
    if (!useThreshold) return true;
    glm::vec2 d = press - current;
    // Compares squares, which avoids a square root. With a threshold of 10, a move of (6, 8) gives
    // 36 + 64 = 100 and just starts the drag.
    return glm::dot(d, d) >= threshold * threshold;
}

PointerEventData* BaseInputModule::GetTouchPointerEventData(const Touch& touch, bool& pressed,
                                                            bool& released) {
    // Has to be read before GetPointerData, which creates the missing entry.
    bool created = !pointerData_.count(touch.fingerId);
    PointerEventData* d = GetPointerData(touch.fingerId, true);
    d->button = PointerButton::Left;
    pressed = touch.pressedThisFrame || touch.phase == TouchPhase::Began;
    released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    // A new entry first takes the touch position, so its first delta is zero instead of a jump
    // from the default position.
    if (created) d->position = touch.position;
    d->delta = pressed ? glm::vec2(0) : touch.position - d->position;
    d->position = touch.position;
    d->scrollDelta = glm::vec2(0);
    // With no event system the cache stays empty, and the pointer gets an empty raycast result
    // rather than last frame's hit.
    if (EventSystem* es = GetEventSystem()) es->RaycastAll(*d, raycastCache_);
    d->pointerCurrentRaycast = FindFirstRaycast(raycastCache_);
    raycastCache_.clear();
    return d;
}

MouseState BaseInputModule::GetMousePointerEventData(int id) {
    bool created = !pointerData_.count(id);
    PointerEventData* left = GetPointerData(id, true);
    glm::vec2 pos(Input::MousePosition());
    if (created) left->position = pos;
    // The delta needs the previous position, so it is taken before the position is overwritten.
    left->delta = pos - left->position;
    left->position = pos;
    left->scrollDelta = Input::MouseScrollDelta();
    left->button = PointerButton::Left;
    if (EventSystem* es = GetEventSystem()) es->RaycastAll(*left, raycastCache_);
    left->pointerCurrentRaycast = FindFirstRaycast(raycastCache_);
    raycastCache_.clear();

    // The three buttons share one cursor, so they share its position, hit and entered object.
    // Press and drag fields are not copied, which lets each button keep its own press, click count
    // and drag.
    auto copy = [&](int otherId, PointerButton b) {
        PointerEventData* o = GetPointerData(otherId, true);
        o->position = left->position;
        o->delta = left->delta;
        o->scrollDelta = left->scrollDelta;
        o->pointerCurrentRaycast = left->pointerCurrentRaycast;
        o->pointerEnter = left->pointerEnter;
        o->button = b;
        return o;
    };
    // Id 0 gives -1 for right and -2 for middle; another id such as -10 gives -11 and -12.
    PointerEventData* right = copy(id == kMouseLeftId ? kMouseRightId : id - 1, PointerButton::Right);
    PointerEventData* middle = copy(id == kMouseLeftId ? kMouseMiddleId : id - 2, PointerButton::Middle);
    auto state = [](int b) {
        bool down = Input::GetMouseButtonDown(b), up = Input::GetMouseButtonUp(b);
        // Down and up within one frame are reported together, so both the press and the release
        // step run and a quick click is not lost.
        if (down && up) return FramePressState::PressedAndReleased;
        if (down) return FramePressState::Pressed;
        if (up) return FramePressState::Released;
        return FramePressState::NotChanged;
    };
    MouseState ms;
    ms.left = {PointerButton::Left, state(0), left};
    ms.right = {PointerButton::Right, state(1), right};
    ms.middle = {PointerButton::Middle, state(2), middle};
    return ms;
}

// Moves the hover state from the entered object to newEnter. Only objects outside the shared part
// of the two parent chains hear events: going from button A to button B in one panel exits A and
// enters B, and the panel hears nothing.
void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& d, SceneObject* newEnter) {
    if (!newEnter || !d.pointerEnter) {
        // Loops over a copy because handlers receive d and could change its hovered list during
        // the loop.
        auto hovered = d.hovered;
        for (auto& h : hovered)
            ExecuteEvents::Execute<IPointerExitHandler>(h.Get(), d, &IPointerExitHandler::OnPointerExit);
        d.hovered.clear();
        if (!newEnter) {
            d.pointerEnter = nullptr;
            return;
        }
    }
    // Also ends the call when the pointer stays on the same object, so enter is not repeated every
    // frame.
    if (d.pointerEnter.Get() == newEnter) return;
    SceneObject* common = FindCommonRoot(d.pointerEnter.Get(), newEnter);
    for (SceneObject* t = d.pointerEnter.Get(); t && t != common; t = t->ParentObject()) {
        ExecuteEvents::Execute<IPointerExitHandler>(t, d, &IPointerExitHandler::OnPointerExit);
        RemoveHovered(d, t);
    }
    // Set between the two loops: exit handlers still see the old object in pointerEnter, enter
    // handlers already see the new one.
    d.pointerEnter = newEnter;
    for (SceneObject* t = newEnter; t && t != common; t = t->ParentObject()) {
        ExecuteEvents::Execute<IPointerEnterHandler>(t, d, &IPointerEnterHandler::OnPointerEnter);
        d.hovered.push_back(Ref<SceneObject>(t));
    }
}

void BaseInputModule::ProcessMove(PointerEventData& d) {
    // Runs even when the pointer rests, so an object that moves under it or away from it still
    // gets its enter or exit.
    HandlePointerExitAndEnter(d, d.pointerCurrentRaycast.gameObject);
    if (!d.IsPointerMoving()) return;
    auto hovered = d.hovered;
    for (auto& h : hovered)
        ExecuteEvents::Execute<IPointerMoveHandler>(h.Get(), d, &IPointerMoveHandler::OnPointerMove);
}

void BaseInputModule::ProcessDrag(PointerEventData& d) {
    if (!d.IsPointerMoving() || !d.pointerDrag) return;
    EventSystem* es = GetEventSystem();
    float threshold = es ? float(es->pixelDragThreshold) : 10.0f;
    // The dragging flag limits begin-drag to once per gesture. The frame that begins the drag goes
    // on to send the first drag event as well.
    if (!d.dragging && ShouldStartDrag(d.pressPosition, d.position, threshold, d.useDragThreshold)) {
        ExecuteEvents::Execute<IBeginDragHandler>(d.pointerDrag.Get(), d, &IBeginDragHandler::OnBeginDrag);
        d.dragging = true;
    }
    if (!d.dragging) return;
    // A drag takes over the press: the pressed object hears its up now and gets no click.
    if (d.pointerPress.Get() != d.pointerDrag.Get()) {
        // Skipped when one object takes both the press and the drag; it keeps its press and can
        // still be clicked on release.
        ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.Get(), d, &IPointerUpHandler::OnPointerUp);
        d.eligibleForClick = false;
        SetPointerPress(d, nullptr);
        d.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(d.pointerDrag.Get(), d, &IDragHandler::OnDrag);
}

// Only clears the selection and never selects the pressed object; that is left to whoever handles
// the press.
void BaseInputModule::DeselectIfSelectionChanged(SceneObject* current, PointerEventData& d) {
    EventSystem* es = GetEventSystem();
    if (!es) return;
    // Pressing anything that cannot be selected clears the selection.
    SceneObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(current);
    if (selectable != es->CurrentSelectedGameObject()) es->SetSelectedGameObject(nullptr, &d);
}

void BaseInputModule::ClearSelection() {
    if (EventSystem* es = GetEventSystem(); es && es->CurrentSelectedGameObject())
        es->SetSelectedGameObject(nullptr);
}

// Starts a new gesture. The reset fields come first because the handlers called below receive d,
// and ProcessDrag later measures the threshold from pressPosition.
void BaseInputModule::ProcessPress(PointerEventData& d, bool sendEnter) {
    SceneObject* current = d.pointerCurrentRaycast.gameObject;
    d.eligibleForClick = true;
    d.delta = glm::vec2(0);
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    DeselectIfSelectionChanged(current, d);
    // A finger has no hover before it lands, so the touch path asks for enter events ahead of the
    // down event. The mouse path passes false and leaves them to ProcessMove.
    if (sendEnter && d.pointerEnter.Get() != current) {
        HandlePointerExitAndEnter(d, current);
        d.pointerEnter = current;
    }
    SceneObject* pressed =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(current, d, &IPointerDownHandler::OnPointerDown);
    SceneObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    // An object that handles clicks but not down events still counts as pressed; otherwise
    // ProcessRelease would find no pointerPress to click.
    if (!pressed) pressed = clickHandler;
    double now = Time::UnscaledSeconds();
    if (pressed && pressed == d.lastPress.Get()) {
        // Times run from press to press. Presses on one object at 10.0, 10.2 and 10.6 seconds
        // count 1, 2 and then 1 again, since the last gap of 0.4 exceeds 0.3.
        d.clickCount = now - d.clickTime < kClickInterval ? d.clickCount + 1 : 1;
    } else {
        d.clickCount = 1;
    }
    d.clickTime = now;
    // Must follow the lastPress comparison above, because this call overwrites lastPress.
    SetPointerPress(d, pressed);
    d.rawPointerPress = current;
    d.pointerClick = clickHandler;
    // Looked up separately from the pressed object, so the two can differ; ProcessDrag then ends
    // the press once the drag begins.
    d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(current);
    if (d.pointerDrag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            d.pointerDrag.Get(), d, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

// Sends up, then click or drop, then end-drag. Drop handlers therefore run while pointerDrag and
// dragging are still set, and end-drag handlers see the press already cleared.
void BaseInputModule::ProcessRelease(PointerEventData& d, bool touch) {
    ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.Get(), d, &IPointerUpHandler::OnPointerUp);
    SceneObject* current = d.pointerCurrentRaycast.gameObject;
    SceneObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    // A click needs the object that took the press to be the click handler under the pointer now,
    // so sliding off before release cancels it.
    if (d.pointerPress && d.pointerPress.Get() == clickHandler && d.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(d.pointerPress.Get(), d,
                                                     &IPointerClickHandler::OnPointerClick);
    else if (d.pointerDrag && d.dragging)
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(current, d, &IDropHandler::OnDrop);
    d.eligibleForClick = false;
    SetPointerPress(d, nullptr);
    d.rawPointerPress = nullptr;
    d.pointerClick = nullptr;
    // Sent only if the drag passed its threshold; a press that never became a drag gets no
    // end-drag.
    if (d.pointerDrag && d.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag.Get(), d, &IEndDragHandler::OnEndDrag);
    d.dragging = false;
    d.pointerDrag = nullptr;
    if (touch) {
        ExecuteEvents::ExecuteHierarchy<IPointerExitHandler>(d.pointerEnter.Get(), d,
                                                             &IPointerExitHandler::OnPointerExit);
        d.pointerEnter = nullptr;
    } else if (current != d.pointerEnter.Get()) {
        // The mouse stays on screen: re-enter whatever is under it now.
        HandlePointerExitAndEnter(d, nullptr);
        // Having left everything first, the whole parent chain is entered again, including
        // ancestors that a direct move would have spared.
        HandlePointerExitAndEnter(d, current);
    }
}

// --- DefaultInputModule ----------------------------------------------------------------------------

bool DefaultInputModule::ShouldActivateModule() const {
    if (!BaseInputModule::ShouldActivateModule()) return false;
    glm::vec2 d = glm::vec2(Input::MousePosition()) - mousePosition_;
    // Movement is measured from the position last stored by ActivateModule or UpdateModule. Of the
    // mouse buttons, only the left one activates the module.
    return glm::dot(d, d) > 0 || Input::TouchCount() > 0 || Input::GetMouseButtonDown(0);
}

void DefaultInputModule::ActivateModule() {
    if (!Input::HasFocus()) return;
    // Both positions start equal, so cursor travel from before the activation does not count as
    // movement.
    mousePosition_ = lastMousePositionModule_ = glm::vec2(Input::MousePosition());
    EventSystem* es = GetEventSystem();
    if (!es) return;
    SceneObject* select = es->CurrentSelectedGameObject();
    // A selection that already exists wins over the configured first object.
    if (!select) select = es->firstSelectedGameObject.Get();
    PointerEventData d;
    es->SetSelectedGameObject(select, &d);
}

void DefaultInputModule::DeactivateModule() { ClearSelection(); }

void DefaultInputModule::UpdateModule() {
    if (Input::HasFocus()) {
        lastMousePositionModule_ = mousePosition_;
        mousePosition_ = glm::vec2(Input::MousePosition());
        return;
    }
    // In the background: release a pressed or dragging pointer (without a click) so nothing stays
    // stuck to a pointer whose release the window will never hear.
    if (hasInputPointer_)
        if (PointerEventData* d = GetPointerData(inputPointerId_, false);
            d && (d->pointerPress || (d->pointerDrag && d->dragging))) {
            // Must be cleared before ProcessRelease, which reads it to choose a click. A running
            // drag still gets its drop and end-drag.
            d->eligibleForClick = false;
            ProcessRelease(*d, false);
        }
    // Forgetting the pointer makes this release happen once per loss of focus.
    hasInputPointer_ = false;
}

void DefaultInputModule::Process() {
    if (!Input::HasFocus()) return;
    EventSystem* es = GetEventSystem();
    if (es && es->CurrentSelectedGameObject()) {
        PointerEventData d;
        ExecuteEvents::Execute<IUpdateSelectedHandler>(es->CurrentSelectedGameObject(), d,
                                                       &IUpdateSelectedHandler::OnUpdateSelected);
    }
    // The mouse is processed only in frames without touches.
    if (!ProcessTouches() && Input::MousePresent()) ProcessMouse(kMouseLeftId);
}

bool DefaultInputModule::ProcessTouches() {
    for (int i = 0; i < Input::TouchCount(); ++i) {
        Touch touch = Input::GetTouch(i);
        if (touch.type == TouchType::Indirect) continue;
        bool pressed = false, released = false;
        PointerEventData* d = GetTouchPointerEventData(touch, pressed, released);
        // Press comes before release, so a tap that begins and ends in one frame gets both. Move
        // and drag are skipped on release because the data is about to be erased.
        if (pressed) ProcessPress(*d, true);
        if (released) ProcessRelease(*d, true);
        if (pressed || released) {
            inputPointerId_ = touch.fingerId;
            hasInputPointer_ = true;
        }
        if (!released) {
            ProcessMove(*d);
            ProcessDrag(*d);
        } else {
            RemovePointerData(touch.fingerId);
        }
    }
    // Counts indirect touches too, so they keep the mouse from being processed although the loop
    // skips them.
    return Input::TouchCount() > 0;
}

void DefaultInputModule::ProcessMouse(int id) {
    MouseState ms = GetMousePointerEventData(id);
    PointerEventData& left = *ms.left.data;
    auto pressStep = [&](ButtonState& b) {
        if (b.PressedThisFrame()) ProcessPress(*b.data, false);
        if (b.ReleasedThisFrame()) ProcessRelease(*b.data, false);
        if (b.PressedThisFrame() || b.ReleasedThisFrame()) {
            inputPointerId_ = b.data->pointerId;
            hasInputPointer_ = true;
        }
    };
    // The left press is handled before the move, so down handlers run before this frame's enter
    // and exit events. Only the left pointer gets ProcessMove, which gives the cursor one set of
    // hover events rather than three.
    pressStep(ms.left);
    ProcessMove(left);
    ProcessDrag(left);
    pressStep(ms.right);
    ProcessDrag(*ms.right.data);
    pressStep(ms.middle);
    ProcessDrag(*ms.middle.data);
    glm::vec2 s = left.scrollDelta;
    if (!ApproximatelyZero(glm::dot(s, s))) {
        SceneObject* handler =
            ExecuteEvents::GetEventHandler<IScrollHandler>(left.pointerCurrentRaycast.gameObject);
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(handler, left, &IScrollHandler::OnScroll);
    }
}

}  // namespace engine
