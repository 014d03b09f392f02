#pragma once
// RigidbodySettings: special solver settings and a centre-of-mass offset for the body on this object.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

class RigidbodySettings : public engine::Typed<RigidbodySettings, engine::Component> {
  public:
    int solverIterations = 6;
    int solverVelocityIterations = 1;
    /// Added to the body's current centre of mass, local metres.
    glm::vec3 com{0};

    void Start() override;
};

}  // namespace game
