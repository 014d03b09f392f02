#pragma once
// HitReaction: a short blast on a spawned reaction object. For 0.1 s its trigger pushes every body
// inside away from its centre and kills the living enemies it touches; it removes itself after 5 s.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class CameraImpulseSource;
class Collider;
}  // namespace engine

namespace game {

class HitReaction : public engine::Typed<HitReaction, engine::Component> {
  public:
    /// Impulse (N·s) given each physics step to every body inside the trigger, away from the centre.
    float force = 10;
    /// The blast trigger; switched off when the blast ends.
    engine::Ref<engine::Collider> collider;
    /// True: the blast lasts 0.1 s; false: one physics step.
    bool isDelayExplosion = true;
    /// Shakes the camera when the blast ends (optional).
    engine::Ref<engine::CameraImpulseSource> impulse;

    void Start() override;
    void OnTriggerStay(engine::Collider& other) override;

  private:
    engine::Routine CoBlast();
    engine::Routine CoDestroyAfter(float seconds);
    engine::Routine CoKillLater(engine::Ref<engine::Component> enemy);
};

/// PinkHitReaction: after `duration` s of real time the pink particle grows upright and the pink zone
/// appears.
class PinkHitReaction : public engine::Typed<PinkHitReaction, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> pinkParticle;
    engine::Ref<engine::SceneObject> pinkZone;
    /// Real seconds before the particle and the zone show.
    float duration = 0.2f;

    void Start() override;

  private:
    engine::Routine CoShow();
};

}  // namespace game
