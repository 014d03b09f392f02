#pragma once
// Pushes given in the physics step: Launcher, FountainLift (a fountain that lifts bodies), Trampoline
// and Pipe.

#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Collider;
class RigidBody;
}  // namespace engine

namespace game {

/// Pushes its body forward or up. Calls made from events, frames or at creation are applied at the
/// next physics step in the order made, so a push given before the body is in the world still lands.
class Launcher : public engine::Typed<Launcher, engine::Component> {
  public:
    static constexpr float kMinSpeed = 0.00001f;

    bool startLaunch = false;
    float initialLaunchPower = 10;

    /// An impulse of `power` along the object's forward.
    void Launch(float power);
    /// An impulse of `power` straight up.
    void LaunchUp(float power);
    /// One step of acceleration `a` (m/s²) along the forward.
    void LaunchWithAcceleration(float a);
    /// Keeps the direction of motion and sets the speed to `s`; a body at rest stays at rest.
    void SetSpeed(float s);
    size_t PendingCount() const { return pending_.size(); }

    void Awake() override;
    void FixedUpdate() override;

  private:
    std::vector<std::function<void(engine::RigidBody&)>> pending_;
};

/// Accelerates every body inside its trigger volume upwards by `power` m/s² each physics step.
class FountainLift : public engine::Typed<FountainLift, engine::Component> {
  public:
    float power = 1000;
    size_t BodyCount() const { return bodies_.size(); }
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

  private:
    // A body with several colliders inside counts once per collider and leaves with the last.
    std::vector<engine::Ref<engine::RigidBody>> bodies_;
};

/// Gives a body that touches it an impulse of `power` along its own up (a tilted pad throws back).
class Trampoline : public engine::Typed<Trampoline, engine::Component> {
  public:
    float power = 100;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

/// `duration` seconds after creation, once: an impulse of `power` straight up on `targetRigidbody` and
/// its sound.
class Pipe : public engine::Typed<Pipe, engine::Component> {
  public:
    engine::Ref<engine::RigidBody> targetRigidbody;
    engine::Ref<engine::AudioSource> sound;
    float duration = 3;
    float power = 10;
    bool Fired() const { return fired_; }
    void FixedUpdate() override;

  private:
    float time_ = 0;
    bool fired_ = false;
};

}  // namespace game
