#pragma once
// Input modules turn Input into pointer events. BaseInputModule holds the per-pointer event data
// and the standard steps (move with enter/exit, drag with threshold, press/release with click
// counting) so a game's own module can be written from them; DefaultInputModule is the stock
// module: every touch, else the mouse as pointer 0 (right -1, middle -2).

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Input.h"

namespace engine {

class EventSystem;

/// State of one mouse button this frame.
enum class FramePressState { Pressed, Released, PressedAndReleased, NotChanged };

struct ButtonState {
    PointerButton button = PointerButton::Left;
    FramePressState state = FramePressState::NotChanged;
    PointerEventData* data = nullptr;
    bool PressedThisFrame() const {
        return state == FramePressState::Pressed || state == FramePressState::PressedAndReleased;
    }
    bool ReleasedThisFrame() const {
        return state == FramePressState::Released || state == FramePressState::PressedAndReleased;
    }
};

struct MouseState {
    ButtonState left, right, middle;
    bool AnyPressesThisFrame() const {
        return left.PressedThisFrame() || right.PressedThisFrame() || middle.PressedThisFrame();
    }
};

class BaseInputModule : public Component {
  public:
    /// Seconds within which presses on the same object count up the click count.
    static constexpr double kClickInterval = 0.3;
    static constexpr int kMouseLeftId = 0, kMouseRightId = -1, kMouseMiddleId = -2;

    virtual bool IsModuleSupported() const { return true; }
    virtual bool ShouldActivateModule() const { return IsActiveAndEnabled(); }
    virtual void ActivateModule() {}
    virtual void DeactivateModule() {}
    /// Every frame for every module, before the active one processes.
    virtual void UpdateModule() {}
    /// The active module's work for the frame.
    virtual void Process() = 0;

    EventSystem* GetEventSystem() const;
    /// Pointer data by id (null when absent and `create` is false).
    PointerEventData* GetPointerData(int id, bool create);
    /// Drops a pointer's data (a lifted finger); its last press and click time are kept for counting.
    void RemovePointerData(int id);
    const std::map<int, std::unique_ptr<PointerEventData>>& AllPointerData() const { return pointerData_; }

  protected:
    /// The first hit with an object, or an empty result.
    static RaycastResult FindFirstRaycast(const std::vector<RaycastResult>& results);
    /// Updates the touch's event data (position, delta, raycast) and tells whether it went down or up.
    PointerEventData* GetTouchPointerEventData(const Touch& touch, bool& pressed, bool& released);
    /// Mouse event data for the three buttons, raycast once.
    MouseState GetMousePointerEventData(int id = kMouseLeftId);
    /// Enter/exit for the object under the pointer, then move events to the hovered objects.
    void ProcessMove(PointerEventData& data);
    /// Begin-drag once past the threshold, then drag (a drag cancels the pending press).
    void ProcessDrag(PointerEventData& data);
    /// Exit/enter from the entered object to `newEnter` (null: leave everything).
    void HandlePointerExitAndEnter(PointerEventData& data, SceneObject* newEnter);
    /// The press step: down up the hierarchy, click counting, potential drag.
    void ProcessPress(PointerEventData& data, bool sendEnter);
    /// The release step: up, click or drop, end-drag. `touch` sends exit at the end (mouse re-enters).
    void ProcessRelease(PointerEventData& data, bool touch);
    void DeselectIfSelectionChanged(SceneObject* current, PointerEventData& data);
    void ClearSelection();
    static bool ShouldStartDrag(glm::vec2 pressPos, glm::vec2 currentPos, float threshold, bool useThreshold);
    /// Sets the pressed object, remembering the previous one as lastPress.
    static void SetPointerPress(PointerEventData& data, SceneObject* object);

    std::map<int, std::unique_ptr<PointerEventData>> pointerData_;
    // A finger's data is dropped when it lifts; its last press survives so quick taps count up.
    struct ClickHistory {
        Ref<SceneObject> lastPress;
        double clickTime;
        int clickCount;
    };
    std::map<int, ClickHistory> clickHistory_;
    std::vector<RaycastResult> raycastCache_;
    glm::vec2 lastMousePosition_{0};
    bool hasLastMouse_ = false;
};

class DefaultInputModule : public engine::Typed<DefaultInputModule, BaseInputModule> {
  public:
    bool ShouldActivateModule() const override;
    void ActivateModule() override;
    void DeactivateModule() override;
    void UpdateModule() override;
    void Process() override;

  protected:
    bool ProcessTouches();
    void ProcessMouse(int id);
    /// Pointer id of the event data last pressed or released; none when `hasInputPointer_` is false.
    int inputPointerId_ = 0;
    bool hasInputPointer_ = false;
    glm::vec2 mousePosition_{0}, lastMousePositionModule_{0};
};

}  // namespace engine
