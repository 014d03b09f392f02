#pragma once
// Objects that keep to another: cameras that follow or watch a target, heads that look at a point, a
// body that stays on its seat.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RigidBody;
class SceneObject;
}  // namespace engine

namespace game {

/// Keeps the offset from `target` it had at start, after each frame's updates.
class CameraFollow : public engine::Typed<CameraFollow, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> target;
    void Start() override;
    void LateUpdate() override;

  private:
    glm::vec3 offset_{0};
};

/// Turns to look at `target` every frame.
class CameraLookAt : public engine::Typed<CameraLookAt, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> target;
    void Update() override;
};

/// Turns `head` to look at `point` every frame.
class xo_62_lookat : public engine::Typed<xo_62_lookat, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> head;
    engine::Ref<engine::SceneObject> point;
    void Update() override;
};

/// Each frame pins its body to `seat`'s position + `offset`, turned as the seat times `angleOffset`.
class Sit : public engine::Typed<Sit, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> seat;
    engine::Ref<engine::RigidBody> body;
    glm::vec3 offset{0};
    glm::quat angleOffset{1, 0, 0, 0};
    void Update() override;
};

}  // namespace game
