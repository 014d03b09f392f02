#pragma once
// Camera impulses: a source sends a short shake into the scene; listeners (on cameras) add the sum of
// the shakes that reach them to their local position, after each frame's updates. Impulses run on
// real time, so hit stops and pauses do not freeze them.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace engine {

struct CameraImpulseEvent {
    glm::vec3 position{0};
    glm::vec3 velocity{0};  // direction and size of the shake (units)
    double start = 0;       // real seconds
    float duration = 0.2f;
    float frequency = 12;             // oscillations per second
    float impactRadius = 100;         // full strength within this distance
    float dissipationDistance = 100;  // fades to nothing over this distance beyond the radius
};

/// The scene's running impulses.
class CameraImpulseSystem : public SceneSystem {
  public:
    using SceneSystem::SceneSystem;
    void Add(const CameraImpulseEvent& impulse);
    /// Summed displacement at `position` now.
    glm::vec3 SignalAt(glm::vec3 position) const;
    size_t ActiveCount() const { return impulses_.size(); }
    void FrameEnd() override;

  private:
    std::vector<CameraImpulseEvent> impulses_;
};

class CameraImpulseSource : public engine::Typed<CameraImpulseSource, Component> {
  public:
    // Template fields.
    glm::vec3 defaultVelocity{0, -1, 0};
    float amplitudeGain = 0.1f;  // multiplies the velocity
    float frequencyGain = 1;     // multiplies 12 oscillations per second
    float duration = 0.2f;
    float impactRadius = 100, dissipationDistance = 100;

    /// Sends the default impulse from this object's position.
    void GenerateImpulse();
    /// The default impulse scaled by `force`.
    void GenerateImpulseWithForce(float force);
    void GenerateImpulseWithVelocity(glm::vec3 velocity);
};

class CameraImpulseListener : public engine::Typed<CameraImpulseListener, Component> {
  public:
    float gain = 1;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    glm::vec3 applied_{0};
    glm::vec3 written_{0};
    bool hasWritten_ = false;
};

}  // namespace engine
