#pragma once
// Pendulum: a chain of sections swung by the game's own double-precision simulation rather than by
// physics joints, so long chains stay stable and repeatable. The scene objects only show the chain.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Renderer;
class SceneObject;
}  // namespace engine

namespace game {

/// One point of the chain.
struct NodeDouble {
    glm::dvec3 position{0};
    glm::dvec3 previous{0};
    glm::dvec3 velocity{0};
    /// 0 for the fixed anchor.
    double inverseMass = 0;
};

/// A chain of points: the first is the anchor, every other has mass `kMass`; neighbours are held at
/// `sectionLength` by position constraints weighted by inverse mass.
class NPendulumSimulatorDouble {
  public:
    static constexpr double kMass = 0.1;

    /// `sections` sections from `anchor`, section k pointing along `direction` turned by
    /// k × `angleStepDegrees` about z.
    void Init(glm::dvec3 anchor, int sections, double sectionLength, glm::dvec3 direction,
              double angleStepDegrees);
    /// One sub-step: gravity, then the constraints in chain order, then velocities from the motion.
    void Step(double dt);

    /// The start direction a pendulum's `_startIndex` picks: alternating sides, each pair flatter.
    static glm::dvec3 StartDirection(int startIndex);

    std::vector<NodeDouble> nodes;
    double sectionLength = 1;
    glm::dvec3 gravity{0, -9.81, 0};
};

class Pendulum : public engine::Typed<Pendulum, engine::Component> {
  public:
    static constexpr int kSubSteps = 500;

    /// Placed on the chain's points after the anchor, in order; their count is the section count.
    std::vector<engine::Ref<engine::SceneObject>> hinges;
    /// Stretched between neighbouring points (joint i from point i to point i + 1).
    std::vector<engine::Ref<engine::SceneObject>> joints;
    float sectionLength = 1;
    int _startIndex = 0;
    float _startAngleOffset = 0;
    glm::vec4 color{1, 1, 1, 1};
    /// Drawn in a copy of their shared material tinted by `color`.
    std::vector<engine::Ref<engine::Renderer>> renderers;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    const NPendulumSimulatorDouble& Simulator() const { return simulator_; }

  private:
    void Place();
    NPendulumSimulatorDouble simulator_;
    bool started_ = false;
};

}  // namespace game
