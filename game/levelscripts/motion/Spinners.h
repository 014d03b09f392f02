#pragma once
// Carousel, Circle and Loop: objects that keep turning or coming round again.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RigidBody;
class SceneObject;
}  // namespace engine

namespace game {

class Enemy;

/// Turns `carousel` by -`speed` degrees about its y axis every frame.
class Carousel : public engine::Typed<Carousel, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> carousel;
    float speed = 1;

    void Update() override;
};

/// Places enemies on a ring around a bomb at start and sets the bomb spinning.
class Circle : public engine::Typed<Circle, engine::Component> {
  public:
    engine::Ref<engine::RigidBody> bomb;
    std::vector<engine::Ref<engine::RigidBody>> enemies;
    int enemyNum = 10;
    float radius = 10;
    /// Degrees added to every angle on the ring.
    float angleOffset = 0;
    /// Added to the bomb's z for every enemy.
    float offset = 0;

    void Start() override;
    /// Where enemy `i` of `count` goes, in the bomb's x-y plane.
    static glm::vec3 RingPosition(glm::vec3 centre, int i, int count, float radius, float angleOffsetDegrees,
                                  float zOffset);
};

/// Once its height drops below `under`, puts the object back at height `over`.
class Loop : public engine::Typed<Loop, engine::Component> {
  public:
    float under = -10;
    float over = 10;

    void Update() override;
};

}  // namespace game
