#pragma once
// FollowCamera: a camera rig that places the main camera after each frame's updates: it follows a
// target at an offset (with optional damping), looks at another, and gives the camera its field of
// view. Disabled, it leaves the camera as it is.

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {

class FollowCamera : public engine::Typed<FollowCamera, Component> {
  public:
    // Template fields.
    Ref<SceneObject> follow;  // null: the rig stays where it is placed
    Ref<SceneObject> lookAt;  // null: keeps its rotation
    Ref<SceneObject> camera;  // the camera object it moves; null: only the rig moves
    glm::vec3 followOffset{0, 0, 0};
    float damping = 0;       // seconds to close most of the gap; 0 = rigid
    float fieldOfView = 60;  // degrees, vertical

    /// Changes the field of view at once, or over `seconds` (a real-time tween).
    void Zoom(float degrees, float seconds = 0);

    void LateUpdate() override;
    void OnDestroy() override;

  private:
    Tween zoom_;
};

}  // namespace engine
