#pragma once
// Explosion: a short-lived blast volume. For 0.1 s (or one physics step) it pushes every body inside
// straight away from its centre and sets off the explosives it reaches; living enemies whose body
// enters it die (the enemy checks for this component). The object destroys itself 5 s after it starts.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/Contacts.h"

namespace engine {
class Collider;
class CameraImpulseSource;
}  // namespace engine

namespace game {

class Explosion : public engine::Typed<Explosion, engine::Component>, public IExplosion {
  public:
    /// Impulse given each physics step to each body inside, N·s; also the push of enemies it kills.
    float force = 50;
    float ExplosionForce() const override { return force; }
    /// The blast trigger volume, switched off when the blast ends.
    engine::Ref<engine::Collider> collider;
    /// Camera impulse source of the template; the blast itself shakes the camera through the driver.
    engine::Ref<engine::CameraImpulseSource> impulseSource;
    /// true: the volume acts for 0.1 s; false: for one physics step.
    bool isDelayExplosion = true;

    /// Seconds from start to self-destruction.
    static constexpr float kLifetime = 5.0f;
    /// Seconds the volume acts with isDelayExplosion.
    static constexpr float kDelay = 0.1f;

    /// The impulse for a body at `bodyPosition`: unit direction away from `blastPosition` × force
    /// (zero when the two points coincide).
    static glm::vec3 PushImpulse(glm::vec3 blastPosition, glm::vec3 bodyPosition, float force);

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

  private:
    engine::Routine CoBlast();
    engine::Routine CoLifetime();
    void Affect(engine::Collider& other);
    bool acting_ = true;
};

}  // namespace game
