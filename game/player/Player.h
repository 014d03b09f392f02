#pragma once
// Player: the player rig every level template carries. It owns the hand it instantiated.
//
// Minimal for now: it loads and initialises its hand template and steps nothing else (aiming, the
// crosshair and the camera shake come with the gameplay work).

#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class Hand;
class Level;
class Main;

class Player : public engine::Component {
  public:
    const engine::TypeInfo* Type() const override;

    engine::Ref<Hand> hand;
    /// The rig's camera object; celebrations are placed relative to it.
    engine::Ref<engine::SceneObject> virtualCamera;
    float throwForce = 150;
    bool TargetEnabled = true;

    void Init(Main& main, Level& level);
    /// Replaces the hand with the template "Hands/" + handName. A missing template leaves no hand.
    void SetHand(const std::string& handName, Level& level);

    void ManualUpdate() {}
    void ManualFixedUpdate();
    void ManualLateUpdate() {}
    void ShakeCamera() {}

    /// World position of the rig's camera object (the rig itself when none is set).
    glm::vec3 CameraPosition() const;

  private:
    engine::Ref<Main> main_;
};

void RegisterPlayerTypes();

}  // namespace game
