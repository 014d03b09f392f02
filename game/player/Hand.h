#pragma once
// Hand: the player's weapon, one template per skin under "Hands/".
//
// Minimal for now: it records what its rig hands it at Init; aiming, punching, grabbing and throwing
// come with the gameplay work.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class Level;

class Hand : public engine::Component {
  public:
    const engine::TypeInfo* Type() const override;

    /// Called by Player::SetHand right after instantiation.
    void Init(Level& level, engine::Transform& playerTrans, float throwForce);
    void ManualFixedUpdate() {}

    Level* GetLevel() const { return level_.Get(); }
    float ThrowForce() const { return throwForce_; }

  private:
    engine::Ref<Level> level_;
    engine::Ref<engine::SceneObject> playerTrans_;
    float throwForce_ = 0;
};

}  // namespace game
