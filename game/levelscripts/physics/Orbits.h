#pragma once
// Objects placed and turned round a centre: RotateAroundTarget, CarouselMovement, SpiralPlacement.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

namespace game {

/// Orbits `target` at `offset`, turning the offset by `speed` degrees per second about world up each
/// physics step, until Stop(). An unset (zero) offset starts `radius` behind the target.
class RotateAroundTarget : public engine::Typed<RotateAroundTarget, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> target;
    float radius = 5;
    float speed = 10;
    glm::vec3 offset{0};
    void Stop() { stopped_ = true; }
    bool Stopped() const { return stopped_; }
    void Start() override;
    void FixedUpdate() override;

  private:
    bool stopped_ = false;
};

/// Spreads `objects` evenly on a circle of `radius` round `centerPoint` (the first at `angleOffset`
/// degrees), then turns them about it at `speed` degrees per second. Each keeps its own height.
class CarouselMovement : public engine::Typed<CarouselMovement, engine::Component> {
  public:
    std::vector<engine::Ref<engine::SceneObject>> objects;
    engine::Ref<engine::SceneObject> centerPoint;
    float radius = 5;
    float speed = 1;
    float angleOffset = 0;
    /// Where object `i` of `count` stands `turnedDegrees` after the start (y is left to the caller).
    static glm::vec3 Place(glm::vec3 centre, int i, int count, float radius, float angleOffsetDegrees,
                           float turnedDegrees);
    void Start() override;
    void Update() override;

  private:
    void Arrange();
    float turned_ = 0;
};

/// Places `targetObjects` on a spiral round itself at creation and every frame: object i sits
/// i × `angleOffset` degrees round, `spiralRadius` × (1 + i × `xFactor`) out along x and
/// `spiralRadius` × (1 + i × `yFactor`) along z, at height `heightOffset` + i × `heightFactor`.
class SpiralPlacement : public engine::Typed<SpiralPlacement, engine::Component> {
  public:
    std::vector<engine::Ref<engine::SceneObject>> targetObjects;
    float spiralRadius = 1;
    float angleOffset = 10;
    float xFactor = 0.1f;
    float yFactor = 0.1f;
    float heightFactor = 0;
    float heightOffset = 0;
    /// Object i's place relative to the spiral's centre.
    glm::vec3 Offset(int i) const;
    void Awake() override;
    void Update() override;

  private:
    void Place();
};

}  // namespace game
