#pragma once
// Machines on a clock of tweens: a factory press that stamps and sends its work down the line
// (Factory) and a mole that keeps popping out of random holes (mogura).

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class AudioSource;
class RigidBody;
class SceneObject;
}  // namespace engine

namespace game {

class CameraShaker;

/// Press line. Each cycle of `down` + `wait1` + `up` + `wait2` seconds: the pusher comes down by
/// `distance`; as it lands the egg and the enemy's body snap to their start points, the camera shakes
/// and the sound plays; after `wait1` the pusher rises while the egg goes to the pusher point and the
/// enemy to the end point, both over `up`. A killed enemy is left where it fell.
class Factory : public engine::Typed<Factory, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> pusher;
    float distance = 1;
    float down = 0.2f, wait1 = 0.2f, up = 0.6f, wait2 = 0.2f;
    engine::Ref<engine::SceneObject> egg;
    engine::Ref<engine::SceneObject> eggStartPoint;
    engine::Ref<engine::SceneObject> pusherPoint;
    engine::Ref<engine::RigidBody> enemy;
    engine::Ref<engine::SceneObject> enemyStartPoint;
    engine::Ref<engine::SceneObject> endPoint;
    engine::Ref<CameraShaker> cameraShaker;
    engine::Ref<engine::AudioSource> audioSource;

    int Presses() const { return presses_; }
    void Start() override;
    void OnDestroy() override;

  private:
    void PlayCycle();
    void Stamp();
    bool EnemyAlive() const;
    glm::vec3 pusherTop_{0};
    int presses_ = 0;
    engine::Sequence sequence_;
};

/// Whack-a-mole: whenever idle, puts `mole` at a random hiding spot + (0, 0, 1.5), raises it by
/// `moveDistance` over `moveTime`, sinks it back and rests 0.5 s. Stops once the mole (an enemy) is
/// killed.
class mogura : public engine::Typed<mogura, engine::Component> {
  public:
    static constexpr glm::vec3 kSpotOffset{0, 0, 1.5f};
    static constexpr float kRestSeconds = 0.5f;
    engine::Ref<engine::SceneObject> mole;
    std::vector<engine::Ref<engine::SceneObject>> hidingSpots;
    float moveDistance = 1;
    float moveTime = 1;
    engine::Ease ease = engine::Ease::Linear;

    bool IsIdle() const { return idle_; }
    int LastSpot() const { return lastSpot_; }
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Sequence sequence_;
    bool idle_ = true;
    int lastSpot_ = -1;
};

}  // namespace game
