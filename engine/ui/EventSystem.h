#pragma once
// EventSystem: one per scene. Each frame (before the physics steps) it lets the active input
// module turn Input into pointer events, and it owns the selection. Raycasts go through every
// enabled raycaster of the scene and are ordered topmost first.

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Registered.h"
#include "engine/ui/EventData.h"

namespace engine {

class BaseInputModule;

class EventSystem : public engine::Typed<EventSystem, Component>, public Registered<EventSystem> {
  public:
    /// Pixels a pointer must move from its press before a drag begins.
    int pixelDragThreshold = 10;
    Ref<SceneObject> firstSelectedGameObject;

    /// The enabled event system of the current scene (the last one created wins), or null.
    static EventSystem* Current();

    SceneObject* CurrentSelectedGameObject() const { return selected_.Get(); }
    /// Changes the selection, sending deselect to the old and select to the new object.
    void SetSelectedGameObject(SceneObject* object, PointerEventData* data = nullptr);
    /// Every raycaster's hits for the pointer, topmost first.
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;
    /// True when the pointer is over an object that some raycaster hit.
    bool IsPointerOverGameObject(int pointerId = 0) const;
    BaseInputModule* CurrentInputModule() const { return current_.Get(); }

    /// Runs one frame of input: update modules, pick the active one, let it process.
    void Tick();
    void Awake() override;

  private:
    Ref<SceneObject> selected_;
    Ref<BaseInputModule> current_;
    bool selecting_ = false;
    std::vector<BaseInputModule*> modules_;  // scratch of Tick
};

}  // namespace engine
