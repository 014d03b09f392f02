#pragma once
// Pointer event data, raycast results, the handler interfaces and the dispatch helpers.
// A handler is a component implementing one of the I...Handler interfaces; events go to the
// enabled handlers on the target object, and "up the hierarchy" means the first object from the
// target upwards that has such a handler.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

class BaseRaycaster;

/// One hit of a UI (or custom) raycast. Valid for the frame it was made in.
struct RaycastResult {
    SceneObject* gameObject = nullptr;
    BaseRaycaster* module = nullptr;
    float distance = 0;
    float index = 0;
    int depth = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    glm::vec3 worldPosition{0};
    glm::vec3 worldNormal{0};
    glm::vec2 screenPosition{0};
    int displayIndex = 0;

    bool IsValid() const { return gameObject != nullptr; }
};

enum class PointerButton { Left, Right, Middle };

struct PointerEventData {
    int pointerId = 0;
    PointerButton button = PointerButton::Left;
    /// Pixels, origin at the bottom-left.
    glm::vec2 position{0};
    glm::vec2 delta{0};
    glm::vec2 pressPosition{0};
    glm::vec2 scrollDelta{0};
    /// Unscaled seconds of the last click, and the clicks counted within 0.3 s of each other.
    double clickTime = -1000;
    int clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    bool used = false;

    Ref<SceneObject> pointerEnter;
    Ref<SceneObject> pointerPress;  // the object that took the down (or its click handler)
    Ref<SceneObject> lastPress;
    Ref<SceneObject> rawPointerPress;  // the object under the pointer at the down
    Ref<SceneObject> pointerDrag;
    Ref<SceneObject> pointerClick;
    std::vector<Ref<SceneObject>> hovered;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool IsPointerMoving() const { return delta.x * delta.x + delta.y * delta.y > 0; }
    void Use() { used = true; }
};

// Handler interfaces.
struct IEventSystemHandler {
    virtual ~IEventSystemHandler() = default;
};
struct IPointerEnterHandler : virtual IEventSystemHandler {
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler : virtual IEventSystemHandler {
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler : virtual IEventSystemHandler {
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler : virtual IEventSystemHandler {
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler : virtual IEventSystemHandler {
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IPointerMoveHandler : virtual IEventSystemHandler {
    virtual void OnPointerMove(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler : virtual IEventSystemHandler {
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler : virtual IEventSystemHandler {
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler : virtual IEventSystemHandler {
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler : virtual IEventSystemHandler {
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IDropHandler : virtual IEventSystemHandler {
    virtual void OnDrop(PointerEventData& e) = 0;
};
struct IScrollHandler : virtual IEventSystemHandler {
    virtual void OnScroll(PointerEventData& e) = 0;
};
struct IUpdateSelectedHandler : virtual IEventSystemHandler {
    virtual void OnUpdateSelected(PointerEventData& e) = 0;
};
struct ISelectHandler : virtual IEventSystemHandler {
    virtual void OnSelect(PointerEventData& e) = 0;
};
struct IDeselectHandler : virtual IEventSystemHandler {
    virtual void OnDeselect(PointerEventData& e) = 0;
};

namespace ExecuteEvents {

/// Enabled components of `target` implementing H.
template <class H>
std::vector<H*> Handlers(SceneObject* target) {
    std::vector<H*> out;
    if (!target || target->IsDestroying()) return out;
    for (auto& c : target->Components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && c->IsActiveAndEnabled()) out.push_back(h);
    return out;
}

template <class H>
bool CanHandle(SceneObject* target) {
    return !Handlers<H>(target).empty();
}

/// Calls `fn` on every handler of H on `target`; true when there was one.
template <class H>
bool Execute(SceneObject* target, PointerEventData& data, void (H::*fn)(PointerEventData&)) {
    // Collected first: a handler may add or remove components.
    std::vector<Ref<Component>> handlers;
    for (H* h : Handlers<H>(target)) handlers.push_back(Ref<Component>(dynamic_cast<Component*>(h)));
    for (auto& r : handlers)
        if (Component* c = r.Get(); c && c->IsActiveAndEnabled()) (dynamic_cast<H*>(c)->*fn)(data);
    return !handlers.empty();
}

/// The first object from `root` upwards with a handler of H, or null.
template <class H>
SceneObject* GetEventHandler(SceneObject* root) {
    for (SceneObject* o = root; o; o = o->ParentObject())
        if (CanHandle<H>(o)) return o;
    return nullptr;
}

/// Sends to the first handler up the hierarchy; returns the object that handled it, or null.
template <class H>
SceneObject* ExecuteHierarchy(SceneObject* root, PointerEventData& data, void (H::*fn)(PointerEventData&)) {
    SceneObject* target = GetEventHandler<H>(root);
    if (target) Execute<H>(target, data, fn);
    return target;
}

}  // namespace ExecuteEvents
}  // namespace engine
