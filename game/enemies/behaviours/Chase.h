#pragma once
// Chase: an enemy that slides away from the point under the finger while the finger is held on any
// living enemy, switching to its run clip, and back to its idle clip when the finger leaves them.

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
struct AnimationClip;
class Animator;
class AnimatorOverrideController;
class Camera;
class RigidBody;
}  // namespace engine

namespace game {

class InputManager;

class Chase : public engine::Typed<Chase, engine::Component> {
  public:
    /// The pointer state; the scene's InputManager when unset.
    engine::Ref<InputManager> input;
    engine::Ref<engine::Animator> animator;
    std::string idleAnimationName = "Idle";
    std::string chaseAnimationName = "Run";
    /// How fast it slides: metres per second per metre between it and the aim point.
    float speed = 1;

    /// Chasing (the aim is on an enemy) since the last switch. Run time.
    bool isChase = false;
    /// Markers of the last aim point and of this component's position (plain objects, no collider).
    engine::Ref<engine::SceneObject> sphere1, sphere2;
    /// The last loaded clip.
    std::shared_ptr<const engine::AnimationClip> animationClip;

    /// The point under the finger when it lies on a living enemy's part, else the zero vector.
    static glm::vec3 AimPoint(const engine::Camera& camera, glm::vec3 screenPoint);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Routine CoSwitchClip(std::string name);

    std::shared_ptr<engine::AnimatorOverrideController> overrideController_;
    engine::Ref<engine::Camera> mainCamera_;
    engine::Ref<engine::RigidBody> rb_;
};

}  // namespace game
