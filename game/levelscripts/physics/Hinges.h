#pragma once
// NinjaTatami, a panel that keeps flipping on its hinge spring, and Hen, a walker that circles until
// the hand takes it.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class HingeJoint;
}

namespace game {

/// A hinged panel: CloseTatami() drives the hinge spring to `closeAngle` and calls OpenTatami()
/// `close_t_time` seconds later; OpenTatami() drives it to `openAngle` and calls CloseTatami()
/// `open_t_time` seconds later. Either call restarts the cycle, so one panel never runs two.
/// With `playOnStart` it starts closed by itself.
class NinjaTatami : public engine::Typed<NinjaTatami, engine::Component> {
  public:
    engine::Ref<engine::HingeJoint> hinge;
    float spring = 40;
    float openAngle = 90;
    float closeAngle = 0;
    float open_t_time = 1;
    float close_t_time = 2;
    bool playOnStart = true;

    void OpenTatami();
    void CloseTatami();
    bool IsOpen() const { return open_; }

    void Start() override;
    void Update() override;

  private:
    void Drive(float angle);
    bool open_ = false;
    bool running_ = false;
    float timer_ = 0;  // seconds until the next call
};

/// Walks a circle of `radius` round where it started at `speed` radians per second, facing along its
/// path while its x stays above −5.5, until the hand takes it; then its animation stops.
class Hen : public engine::Typed<Hen, engine::Component> {
  public:
    static constexpr float kFaceAlongPathAboveX = -5.5f;
    float speed = 1;
    float radius = 2;
    bool Walking() const { return walking_; }
    void Start() override;
    void FixedUpdate() override;

  private:
    glm::vec3 centre_{0};
    float angle_ = 0;
    bool walking_ = true;
};

}  // namespace game
