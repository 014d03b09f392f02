#pragma once
// Buttons and levers that move a part by a tween and then raise their template event: a button that
// sinks to a goal once and opens a pair of trap pins, a lever, and a button top that dips and comes back.

#include <glm/glm.hpp>
#include <memory>

#include "engine/assets/FieldTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Material;
class SceneObject;
}  // namespace engine

namespace game {

/// PushButton() (once): `button` moves to `goal` in 0.2 s, then shows `pushedMat` and raises `ue`.
/// OpenPin() turns the two trap pins open in 0.5 s.
class ButtonGimmick : public engine::Typed<ButtonGimmick, engine::Component> {
  public:
    static constexpr float kPushSeconds = 0.2f;
    static constexpr float kPinSeconds = 0.5f;
    static constexpr glm::vec3 kLeftPinOpen{0, 0, -90};
    static constexpr glm::vec3 kRightPinOpen{0, 180, -90};

    engine::Ref<engine::SceneObject> button;
    engine::Ref<engine::SceneObject> goal;
    std::shared_ptr<const engine::Material> pushedMat;
    engine::Ref<engine::SceneObject> leftPin;
    engine::Ref<engine::SceneObject> rightPin;
    engine::EventList ue;

    void PushButton();
    void OpenPin();
    bool Pushed() const { return pushed_; }

  private:
    void Pressed();
    bool pushed_ = false;
};

/// PushLever(): `lever` moves to `goal` over `speed` seconds, then `leverEvent` is raised.
class SwitchGimmick : public engine::Typed<SwitchGimmick, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> lever;
    engine::Ref<engine::SceneObject> goal;
    float speed = 0.2f;
    engine::EventList leverEvent;

    void PushLever();
};

/// OnPushed() (once): `buttonTop` dips `ratio` of the way to this object in `pushDuration`, `onPushed`
/// is raised, and the top comes back to where it started in the same time. Templates know it as
/// "GimiicButtonRatio".
class GimiicButtonRatio : public engine::Typed<GimiicButtonRatio, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> buttonTop;
    float ratio = 0.9f;
    float pushDuration = 0.1f;
    engine::EventList onPushed;

    void OnPushed();
    bool Pushed() const { return pushed_; }

  private:
    bool pushed_ = false;
};

}  // namespace game
