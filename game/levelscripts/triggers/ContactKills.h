#pragma once
// Scripts that kill the living enemies that touch them: always (qe_11, qe_7_hand) or once armed
// (LumoKillGimmick); and CannonHuman, which fires its enemy out of a cannon when the hand reaches in.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class Enemy;

/// The living, initialised enemy on `object` or one of its parents, or null.
Enemy* LivingEnemyInParents(engine::SceneObject* object);

/// Kills (Power, the contact point, zero, 10) every living enemy whose body touches it.
class qe_11 : public engine::Typed<qe_11, engine::Component> {
  public:
    static constexpr float kForce = 10;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

/// A trigger that kills (Punch, the entering collider's point nearest to it, zero, 10) every living
/// enemy entering it.
class qe_7_hand : public engine::Typed<qe_7_hand, engine::Component> {
  public:
    static constexpr float kForce = 10;
    void OnTriggerEnter(engine::Collider& other) override;
};

/// Harmless until SetActiveCheckFlag(); from then on kills like qe_11.
class LumoKillGimmick : public engine::Typed<LumoKillGimmick, engine::Component> {
  public:
    static constexpr float kForce = 10;
    /// Arms it (bindable); stays armed.
    void SetActiveCheckFlag() { checkFlag_ = true; }
    bool Armed() const { return checkFlag_; }
    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    bool checkFlag_ = false;
};

/// A person in a cannon: when a hand collider enters its trigger the enemy is killed, the explosion
/// object switches on and, for the next five physics steps, every ragdoll body of the enemy gains
/// `forward` × `force` as a velocity change. A cannon fires once.
class CannonHuman : public engine::Typed<CannonHuman, engine::Component> {
  public:
    engine::Ref<Enemy> enemy;
    engine::Ref<engine::SceneObject> explosion;
    /// World direction of the shot (used as given, not normalised).
    glm::vec3 forward{0, 0, 1};
    /// Velocity change per step, m/s per unit of `forward`.
    float force = 10;

    static constexpr int kPushSteps = 5;
    static constexpr float kKillForce = 10;

    bool Fired() const { return fired_; }
    /// Physics steps of push still to come.
    int StepsLeft() const { return stepsLeft_; }
    void OnTriggerEnter(engine::Collider& other) override;
    void FixedUpdate() override;

  private:
    bool fired_ = false;
    int stepsLeft_ = 0;
};

}  // namespace game
