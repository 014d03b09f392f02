#pragma once
// Bodies that jump: on contact (Jump, JumpChick) or on a clock (DogezaFrog, HoleGroundJumpingEnemy).
// Each uses the body on its own object.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class RigidBody;
}

namespace game {

/// On any contact its body's velocity becomes straight up at `jumpForce`.
class Jump : public engine::Typed<Jump, engine::Component> {
  public:
    float jumpForce = 10;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

/// Like Jump, but says so in the log and leaves after a random moment of up to a second.
class JumpChick : public engine::Typed<JumpChick, engine::Component> {
  public:
    float jumpForce = 10;
    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    engine::Routine CoJump(float delay);
};

/// Every `jumpInterval` seconds: the impulse `jumpPower` and the torque impulse `rotatePower`.
class DogezaFrog : public engine::Typed<DogezaFrog, engine::Component> {
  public:
    float jumpInterval = 2;
    glm::vec3 jumpPower{0, 5, 0};
    glm::vec3 rotatePower{0};
    void FixedUpdate() override;

  private:
    float timer_ = 0;
};

/// Every `jumpInterval` seconds, unless already in the air, jumps at world up × `jumpPower`; landing on
/// an object named "Ground" ends the jump.
class HoleGroundJumpingEnemy : public engine::Typed<HoleGroundJumpingEnemy, engine::Component> {
  public:
    float jumpPower = 10;
    float jumpInterval = 3;
    bool IsJumping() const { return jumping_; }
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    float timer_ = 0;
    bool jumping_ = false;
};

}  // namespace game
