/*
 * Answers the event system with a made-up hit in front of the camera instead of testing any
 * geometry, so a receiver gets pointer events from the whole screen. An accepted raycast also
 * stamps its pointer with the frame number. ManualLateUpdate drops pointers with an older stamp,
 * so it has to run after the frame's raycasts.
 */
#include "game/player/FullScreenInputHandler.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

namespace game {

glm::vec2 FullScreenInputHandler::NormalizePointer(glm::vec2 pixels) {
    // One divisor for both axes keeps the proportions: on a 1080 x 1920 screen the pixel (540,
    // 960) becomes (0.5, 0.889).
    float side = static_cast<float>(std::min(engine::App::ScreenWidth(), engine::App::ScreenHeight()));
    if (side <= 0) return glm::vec2(0);
    return pixels / side;
}

void FullScreenInputHandler::Raycast(const engine::PointerEventData& data,
                                     std::vector<engine::RaycastResult>& results) {
    glm::vec2 screenPosition = data.position;
    float w = static_cast<float>(engine::App::ScreenWidth());
    float h = static_cast<float>(engine::App::ScreenHeight());
    // The upper edges are exclusive: x equal to the width is already outside. A NaN position is
    // turned away as well.
    if (!(screenPosition.x >= 0 && screenPosition.x < w && screenPosition.y >= 0 && screenPosition.y < h))
        return;

    engine::RaycastResult hit;
    hit.gameObject = receiver.Get();
    hit.module = this;
    hit.distance = distanceFromCamera;
    hit.index = static_cast<float>(results.size());
    // Without a camera the hit lies on the world z axis, at distanceFromCamera from the origin.
    glm::vec3 camPos(0), camForward(0, 0, 1);
    if (engine::Camera* cam = attachedCamera.Get()) {
        camPos = cam->GetTransform().Position();
        camForward = cam->GetTransform().Forward();
    }
    hit.worldPosition = camPos + camForward * distanceFromCamera;
    hit.worldNormal = -camForward;
    hit.screenPosition = screenPosition;
    results.push_back(hit);

    screenPosition_ = screenPosition;
    Pointer& p = pointers_[data.pointerId];
    p.Id = data.pointerId;
    p.ScreenPosition = screenPosition;
    p.FrameCount = engine::Time::FrameCount();
}

void FullScreenInputHandler::ManualLateUpdate() {
    std::vector<int> stale;
    for (auto& [id, p] : pointers_)
        if (p.FrameCount < engine::Time::FrameCount()) stale.push_back(id);
    // Erased in a second pass, because erasing inside the loop over the map would invalidate its
    // iterator.
    for (int id : stale) pointers_.erase(id);
}

const FullScreenInputHandler::Pointer* FullScreenInputHandler::GetPointer(int id) const {
    auto it = pointers_.find(id);
    return it == pointers_.end() ? nullptr : &it->second;
}

}  // namespace game
