#pragma once
// Mirror: a second hand that answers the same finger. While the finger is down a thin sphere cast from
// the camera through it places `target` on what it hits (facing the camera; hits on layer 8 are
// ignored) and the mirror's own hand aims there; it punches on release as the player's hand does and
// waits at this object's position between punches.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class Hand;

class Mirror : public engine::Typed<Mirror, engine::Component> {
  public:
    static constexpr float kCastRadius = 0.1f;
    static constexpr int kIgnoredLayer = 8;
    /// The hand template under "Hands/".
    std::string handName = "HandPunch";
    engine::Ref<engine::SceneObject> target;
    float throwForce = 150;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    Hand* MirrorHand() const { return hand_.Get(); }

  private:
    engine::Ref<Hand> hand_;
};

}  // namespace game
