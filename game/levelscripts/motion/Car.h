#pragma once
// Car: drives straight ahead each physics step carrying an enemy, comes round again once it has
// passed the camera, and sets its bomb off when knocked down from its road.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RigidBody;
}

namespace game {

class Gimic;

class Car : public engine::Typed<Car, engine::Component> {
  public:
    float speed = 10;
    /// The rider, kept at the car's position + `offset`.
    engine::Ref<engine::RigidBody> enemy;
    glm::vec3 offset{0};
    engine::Ref<Gimic> bomb;

    /// Past this world z the car starts again from where it began.
    static constexpr float kWrapZ = -26;
    /// Below this height the car has left its road: the bomb goes off.
    static constexpr float kCrashHeight = 0.6f;

    void Start() override;
    void FixedUpdate() override;

  private:
    glm::vec3 startPosition_{0};
    bool crashed_ = false;
};

}  // namespace game
