#pragma once
// MandaraMover: a ring of bodies that fans out from a centre, spins about it (world z) and every
// moveCenterInterval seconds collapses into it and springs out again.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RigidBody;
}

namespace game {

class MandaraMover : public engine::Typed<MandaraMover, engine::Component> {
  public:
    std::vector<engine::Ref<engine::RigidBody>> _targetRigidbodies;
    engine::Ref<engine::SceneObject> centerTransform;
    /// Degrees per second, counter-clockwise seen from +z.
    float rotationSpeed = 45;
    float radius = 2;
    float moveCenterInterval = 4;
    /// Degrees between neighbouring spokes.
    float addAngleAmount = 45;
    float moveToCenterDuration = 0.5f;
    float delayDuration = 0.5f;
    bool isFirstMoving = true;
    bool isMoving = false;
    float judgeMoveCounter = 0;
    float angleZ = 0;
    std::vector<bool> isMoveToCenterFinishedbools;
    glm::vec3 defaultCenterPosition{0};

    /// `p` turned by `degrees` about the line through `centre` parallel to world z.
    static glm::vec3 Spin(glm::vec3 p, glm::vec3 centre, float degrees);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

  private:
    engine::Routine CoCollapse(size_t i);
};

}  // namespace game
