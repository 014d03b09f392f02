#pragma once
// HomingCamera: a slow-motion replay camera for some levels. After each release it slows time and
// follows the hand for `homingRialTime` real seconds, then puts everything back.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace game {

class LevelServices;

class HomingCamera : public engine::Typed<HomingCamera, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> camera;
    glm::vec3 offset{0};
    /// Found at run time: the visual of the punch hand.
    engine::Ref<engine::SceneObject> hand;
    float timeScale = 0.3f;
    /// Real seconds the replay lasts.
    float homingRialTime = 2;
    glm::vec3 initPos{0};

    void Start() override;
    void Update() override;

  private:
    engine::Ref<LevelServices> level_;
    engine::Routine CoHoming();
    void Restore();
    float timer_ = 0;
};

/// CameraShaker: a position and rotation shake of `cam` that level scripts call.
class CameraShaker : public engine::Typed<CameraShaker, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> cam;
    glm::vec3 positionStrength{0};
    glm::vec3 rotationStrength{0};
    float shakeDuration = 0.3f;

    void CameraShake();
};

}  // namespace game
