#pragma once
// Player: the rig every level template carries. It owns the hand, the aim marker (crosshair), the main
// camera and the follow camera that frames the hand. Each frame it turns the pointer state into a
// world aim point with a thin sphere cast from the camera through the finger, moves the marker there
// and drives the hand; it also shakes the camera on request. The level steps it; it has no per-frame
// calls of its own.

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
class Camera;
}

namespace game {

class Hand;
class LevelServices;

class Player : public engine::Typed<Player, engine::Component> {
  public:
    /// Where the aim marker waits while hidden.
    static constexpr glm::vec3 kHiddenPlace{0, 0, -100};
    /// Radius of the aim cast, world units.
    static constexpr float kAimRadius = 0.1f;

    engine::Ref<Hand> hand;
    /// The aim marker; its position is the aim point passed to the hand.
    engine::Ref<engine::SceneObject> target;
    /// The follow-camera component that moves the main camera; the hand root is placed at its position.
    engine::Ref<engine::Component> virtualCamera;
    engine::Ref<engine::Camera> mainCamera;
    float throwForce = 150;
    /// Whether the aim marker may be shown (level scripts switch it).
    bool TargetEnabled = true;
    /// Screen position used by TestRayCast, pixels.
    glm::vec3 testPointer{0};

    /// Stores the level and takes the scene's main camera. Called by the level before SetHand.
    void Init(LevelServices& level);
    /// Replaces the hand with the template "Hands/" + handName. A missing template leaves no hand.
    void SetHand(const std::string& handName, LevelServices& level);

    void ManualUpdate();
    void ManualFixedUpdate();
    void ManualLateUpdate();

    /// The standard shake (A/B duration and power along the camera's view, and a sideways part).
    void ShakeCamera();
    /// A shake sized to a hit: `weight` 1 is the standard shake; duration and strength grow with it
    /// (clamped to 0.2..2). The sideways part is what the eye reads: a push along the view barely moves
    /// the picture.
    void ShakeCamera(float weight);
    /// A real-time position shake of the main camera; the follow camera pauses until it completes.
    void ShakeCamera(float duration, glm::vec3 strength, int vibrato);

    engine::SceneObject* Target() const { return target.Get(); }
    /// Logs what the aim cast and a plain ray hit through `testPointer` (diagnostic).
    void TestRayCast();
    /// World position of the follow camera (the rig itself when none is set).
    glm::vec3 CameraPosition() const;
    /// The layers the aim cast sees: all but the living enemies' capsules (10) and held objects (12).
    static uint32_t AimMask();

    void Awake() override;

  private:
    engine::Routine CoHideTarget();
    void HideTarget();

    engine::Ref<LevelServices> level_;
    engine::Tween _shakeCameraTweener;
    engine::RoutineId hideTargetCo_ = 0;
};

}  // namespace game
