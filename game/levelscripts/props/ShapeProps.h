#pragma once
// Props that animate their own look: a sliding dish, a breathing scale, train doors, a dragon's and a
// fat body's blend shapes, rainbow colours, and a prop that turns to face something.

#include <glm/glm.hpp>

#include "engine/assets/FieldTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Collider;
class Renderer;
}  // namespace engine

namespace game {

/// Blend shape access for either renderer kind (plain or skinned); null-safe.
int BlendShapeCountOf(engine::Renderer* renderer);
float BlendShapeWeightOf(engine::Renderer* renderer, int index);
void SetBlendShapeWeightOf(engine::Renderer* renderer, int index, float weight);

/// A dish moved by `distance` (local, relative) over `duration` (Linear); `loop`: back and forth forever.
class Dish : public engine::Typed<Dish, engine::Component> {
  public:
    glm::vec3 distance{0, 0, 1};
    float duration = 1;
    bool loop = true;
    void Start() override;
};

/// Breathes (InOutSine yoyo, `breathCount` breaths to `breathScale` × its scale and back), then grows
/// to `endScale` × its scale (OutQuint).
class Scale : public engine::Typed<Scale, engine::Component> {
  public:
    float breathScale = 1.1f;
    float breathDuration = 0.5f;
    int breathCount = 2;
    float endScale = 1.3f;
    float endDuration = 0.5f;
    void Start() override;
};

/// Train doors: Open() slides `leftDoor` by −0.8 and `rightDoor` by +0.8 along their local x (InOutCirc).
class Train : public engine::Typed<Train, engine::Component> {
  public:
    static constexpr float kDoorSlide = 0.8f;
    engine::Ref<engine::SceneObject> leftDoor;
    engine::Ref<engine::SceneObject> rightDoor;
    float duration = 0.6f;
    bool openOnStart = false;
    void Start() override;
    void Open();

  private:
    bool opened_ = false;
};

/// Every blend shape of `renderer` (its own when unset) sweeps 0 → 100 → 0 forever, each at a random
/// sweep time of 0.1–0.5 s.
class Dragon : public engine::Typed<Dragon, engine::Component> {
  public:
    static constexpr float kMinSweep = 0.1f, kMaxSweep = 0.5f;
    engine::Ref<engine::Renderer> renderer;
    void Start() override;
};

/// AddBlend() grows the first blend shape by `blendSpeed`; on reaching 100 it invokes `onCompleteFat`
/// once.
class Fat : public engine::Typed<Fat, engine::Component> {
  public:
    engine::Ref<engine::Renderer> renderer;
    float blendSpeed = 0.1f;
    engine::EventList onCompleteFat;
    void AddBlend();
    bool Completed() const { return completed_; }

  private:
    bool completed_ = false;
};

/// Cycles every material of its renderers through the hues, `_speed` cycles per second (full
/// saturation and brightness).
class Rainbow : public engine::Typed<Rainbow, engine::Component> {
  public:
    float _speed = 0.1f;
    void Update() override;
    /// The colour at `hue` turns (0..1 wraps), saturation and value 1.
    static glm::vec4 HueColor(float hue);

  private:
    float hue_ = 0;
};

/// A fishing line: after each frame's updates its line renderer runs from `rodTip` to `hook` (a sag
/// of `slack` units at the middle).
class Fishing : public engine::Typed<Fishing, engine::Component> {
  public:
    static constexpr int kSegments = 8;
    engine::Ref<engine::SceneObject> rodTip;
    engine::Ref<engine::SceneObject> hook;
    float slack = 0.3f;
    void LateUpdate() override;
    /// Point `i` of `count` + 1 along a line from `a` to `b` sagging by `slack` at the middle.
    static glm::vec3 LinePoint(glm::vec3 a, glm::vec3 b, float slack, int i, int count);
};

/// Turn(collider) turns the object to face the collider's object (`target` when called without one),
/// about the vertical axis only.
class Turner : public engine::Typed<Turner, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> target;
    void Turn(engine::Collider* other);
    void TurnTo(const engine::SceneObject& other);
};

}  // namespace game
