#pragma once
// FullScreenInputHandler: an event-system raycaster that turns the whole screen into one hit target
// and remembers which pointers were raycast in the current frame.

#include <glm/glm.hpp>
#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Raycaster.h"

namespace game {

class FullScreenInputHandler : public engine::Typed<FullScreenInputHandler, engine::BaseRaycaster> {
  public:
    struct Pointer {
        int Id = 0;
        glm::vec2 ScreenPosition{0};
        int64_t FrameCount = 0;
        glm::vec2 NormalizedScreenPosition() const { return NormalizePointer(ScreenPosition); }
    };

    /// Camera whose position and forward place the synthetic hit; also the raycaster's event camera.
    engine::Ref<engine::Camera> attachedCamera;
    /// Receives every pointer event this raycaster produces.
    engine::Ref<engine::SceneObject> receiver;
    /// Distance of the synthetic hit in front of the camera, world units.
    float distanceFromCamera = 10;

    /// Pixels divided by the shorter screen side (origin bottom-left).
    static glm::vec2 NormalizePointer(glm::vec2 pixels);

    /// Appends one hit for the event's position when it lies on the screen and tracks the pointer.
    void Raycast(const engine::PointerEventData& data, std::vector<engine::RaycastResult>& results) override;
    engine::Camera* EventCamera() const override { return attachedCamera.Get(); }
    /// Forgets pointers not raycast in the current frame.
    void ManualLateUpdate();
    /// Null when the pointer is not tracked. Valid until the next Raycast or ManualLateUpdate.
    const Pointer* GetPointer(int id) const;
    const std::map<int, Pointer>& GetPointers() const { return pointers_; }

    glm::vec2 ScreenPosition() const { return screenPosition_; }
    glm::vec2 NormalizedScreenPosition() const { return NormalizePointer(screenPosition_); }

  private:
    glm::vec2 screenPosition_{0};
    std::map<int, Pointer> pointers_;
};

}  // namespace game
