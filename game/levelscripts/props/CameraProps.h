#pragma once
// Props that move the view or follow the pointer: a one-off position shake, a walking camera bump,
// a falling cage, a sniper zoom and a dummy marker at the aim point.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {
class Camera;
class CameraImpulseSource;
class FollowCamera;
}  // namespace engine

namespace game {

/// Shakes `target` (this object when unset) once at start and puts it back where it was.
class ShakePosition : public engine::Typed<ShakePosition, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> target;
    float duration = 0.1f;
    float strength = 1;
    int vibrato = 10;
    float randomness = 90;
    bool fadeOut = true;
    void Start() override;
};

/// Fires its camera impulse source every `_duration` seconds (footsteps of a walking camera).
class WalkWithImpluse : public engine::Typed<WalkWithImpluse, engine::Component> {
  public:
    float _duration = 0.1f;
    engine::Ref<engine::CameraImpulseSource> impulse;
    void Update() override;
    int Fired() const { return fired_; }

  private:
    float timer_ = 0;
    int fired_ = 0;
};

/// Fall() drops `main` onto `target` (InCirc over `duration`) and fires the camera impulse on landing.
class Cage : public engine::Typed<Cage, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> main;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<engine::CameraImpulseSource> impulse;
    float duration = 0.5f;
    void Fall();

  private:
    bool fallen_ = false;
};

/// While the pointer is down the view zooms to `zoomScale` degrees and `dummy` sits at `target` (the
/// aim marker); on release the zoom goes back to `defaultScale`.
class Sniper : public engine::Typed<Sniper, engine::Component> {
  public:
    float zoomScale = 10;
    float defaultScale = 60;
    float zoomTime = 0.15f;
    engine::Ref<engine::FollowCamera> followCamera;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<engine::SceneObject> dummy;
    void Update() override;
    bool Zoomed() const { return zoomed_; }

  private:
    void ZoomTo(float degrees);
    bool zoomed_ = false;
};

/// On press puts `dummy` at `target` (the aim marker) and keeps it there while held; on release it
/// returns to where it started.
class DummyImage : public engine::Typed<DummyImage, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> dummy;
    engine::Ref<engine::SceneObject> target;
    void Start() override;
    void LateUpdate() override;

  private:
    glm::vec3 home_{0};
    bool held_ = false;
};

}  // namespace game
