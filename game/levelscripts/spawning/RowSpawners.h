#pragma once
// Spawners of single levels: a row of copies, a stack of rings, a ball machine, a copy that comes back
// after the hand uses it, shadow clones that appear one by one on a spiral, and a balloon that lets
// its hidden enemies out when it is hit. Enemies in anything spawned join the level's enemy group.

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class RigidBody;
struct Template;
}  // namespace engine

namespace game {

/// At start, `number` copies of `template` under itself at its position + `initPos` + (i × `interval`,
/// 0, 0), rotated by `initQuaternion` (Euler degrees), with local scale `scale`.
class TemplateRowSpawner : public engine::Typed<TemplateRowSpawner, engine::Component> {
  public:
    std::shared_ptr<const engine::Template> template_;
    int number = 1;
    glm::vec3 initPos{0};
    float interval = 1;
    glm::vec3 initQuaternion{0};
    glm::vec3 scale{1};

    /// World position of copy `i`.
    static glm::vec3 RowPosition(glm::vec3 origin, glm::vec3 initPos, float interval, int i);
    void Start() override;
};

/// At start stacks `ringNumber` rings under itself at local heights 0, −1, −2, … with a random yaw.
class Rings : public engine::Typed<Rings, engine::Component> {
  public:
    std::vector<std::shared_ptr<const engine::Template>> ringTemplates;
    int ringNumber = 10;

    /// Template of ring `i`: the third past the tenth ring and on every fifth, else `randomIndex`.
    static int TemplateIndex(int i, int count, int randomIndex);
    void Start() override;
};

/// `OnAction()` throws a new ball from the release point.
class Pitcher : public engine::Typed<Pitcher, engine::Component> {
  public:
    std::shared_ptr<const engine::Template> ball;
    /// Local to the pitcher.
    glm::vec3 releasePoint{0};
    glm::vec3 min{-1, 1, -50};
    glm::vec3 max{1, 3, -40};

    /// The last ball thrown (run time).
    engine::Ref<engine::SceneObject> lastBall;

    void OnAction();
};

/// Keeps a supply of a template: each copy the hand touches is replaced 1.5 s later.
class qe_13 : public engine::Typed<qe_13, engine::Component> {
  public:
    static constexpr float kRespawnDelay = 1.5f;
    std::shared_ptr<const engine::Template> template_;

    /// Copies spawned so far.
    int SpawnCount() const { return spawnCount_; }
    void Start() override;

  private:
    void SpawnOne();
    engine::Routine CoRespawn();
    int spawnCount_ = 0;
};

/// Clones hidden at creation appear one by one on a widening spiral around `origin`.
class ShadowCloneJutsu : public engine::Typed<ShadowCloneJutsu, engine::Component> {
  public:
    std::vector<engine::Ref<engine::SceneObject>> clones;
    engine::Ref<engine::SceneObject> origin;
    float cloneIntervalTime = 0.3f;
    float radius = 1.5f;
    float tornadoAmount = 0.2f;
    float repeat = 2;
    /// Radians added to every clone's angle.
    float fixAmount = 0;

    /// Offset of clone `i` of `count` from the origin, in the ground plane.
    static glm::vec3 SpiralOffset(int i, int count, float radius, float tornadoAmount, float repeat,
                                  float fixAmount);
    void Awake() override;
    void Update() override;

  private:
    float elapsed_ = 0;
    int shown_ = 0;
};

/// Hides `enemyBodies` at start; the first contact shows them, each pushed by the impulse `power`.
class BalloonBehavior : public engine::Typed<BalloonBehavior, engine::Component> {
  public:
    std::vector<engine::Ref<engine::RigidBody>> enemyBodies;
    glm::vec3 power{0, 5, 0};

    bool Appeared() const { return appeared_; }
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    bool appeared_ = false;
    /// Steps until the shown bodies are pushed: a body just switched on joins the physics world at
    /// the next step's sync, and an impulse given before that is lost.
    int pushIn_ = 0;
};

}  // namespace game
