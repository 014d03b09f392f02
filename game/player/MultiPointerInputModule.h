#pragma once
// MultiPointerInputModule: the event system's input module for this game. Every touch (all fingers)
// becomes a pointer; with no touch the mouse is pointer 0. Events are ignored while a desktop window
// has no focus. No navigation events are produced.

#include <glm/glm.hpp>

#include "engine/ui/InputModule.h"

namespace game {

class MultiPointerInputModule : public engine::Typed<MultiPointerInputModule, engine::BaseInputModule> {
  public:
    glm::vec2 mousePosition{0}, lastMousePosition{0};
    /// The event data last pressed or released (null until the first press).
    engine::PointerEventData* InputPointerEvent() const;
    /// The object under the left button at the last mouse pass.
    engine::SceneObject* FocusedObject() const { return focused_.Get(); }

    bool IsModuleSupported() const override;
    bool ShouldActivateModule() const override;
    void ActivateModule() override;
    void DeactivateModule() override;
    void UpdateModule() override;
    void Process() override;

  protected:
    /// True when at least one touch was present.
    bool ProcessTouches();
    void ProcessMouse(int id);
    /// Linux, macOS and Windows drop events while the window is in the background.
    static bool IsDesktop() { return true; }
    bool Listening() const;

  private:
    void ProcessButton(engine::ButtonState& button, bool withMoveAndRelease);
    void Remember(engine::PointerEventData& data);

    engine::Ref<engine::SceneObject> focused_;
    int inputPointerId_ = 0;
    bool hasInputPointer_ = false;
};

}  // namespace game
