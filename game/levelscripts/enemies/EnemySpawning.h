#pragma once
// Scripts that create enemies and props during a level: a stream of walkers, a boss whose core keeps
// coming back, a cookie jar that multiplies, and coloured balls that respawn in their places.

#include <deque>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class SceneObject;
struct Template;
}  // namespace engine

namespace game {

class Enemy;
class EnemyParent;

/// Every `spawnInterval` seconds a walker (`enemy`) enters near the spawner, facing across the level;
/// beyond `enemyCountLimit` spawns the oldest is removed.
class EnemySpawner : public engine::Typed<EnemySpawner, engine::Component> {
  public:
    std::shared_ptr<const engine::Template> enemy;
    float spawnInterval = 0.5f;
    /// Spawns land up to this far from the spawner along x and z.
    float spawnRadius = 10;
    int enemyCountLimit = 20;
    /// Walking speed given to each spawn's EnemyMover.
    float moveSpeed = 5;
    /// The level's group when unset.
    engine::Ref<EnemyParent> enemyParent;

    /// Yaw of a spawn: walkers on the right face left and the other way round.
    static float SpawnYaw(float localX) { return localX >= 0 ? 270.0f : 90.0f; }
    /// Offset of a spawn for uniform draws `a`, `b` in [−1, 1].
    static glm::vec3 SpawnOffset(float a, float b, float radius) { return {a * radius, 0, b * radius}; }

    /// Spawns one now; null when the template fails.
    engine::SceneObject* Spawn();
    /// Ends the stream (the level's way to let the last walkers be cleared).
    void StopSpawning() { stopped_ = true; }
    size_t SpawnCount() const { return spawns_.size(); }

    void Update() override;

  private:
    std::deque<engine::Ref<engine::SceneObject>> spawns_;
    float clock_ = 0;
    bool stopped_ = false;
};

/// A boss with a core that comes back: the core (`centerBitTemplate`) respawns `spawnDelay` seconds
/// after each death until OnCoreDeath() ends it.
class Lavos : public engine::Typed<Lavos, engine::Component> {
  public:
    std::shared_ptr<const engine::Template> centerBitTemplate;
    float spawnDelay = 1;
    engine::Ref<EnemyParent> enemyParent;
    engine::Ref<engine::SceneObject> _spawnEffect;
    engine::Ref<engine::SceneObject> _spawnEffect2;

    Enemy* Core() const;
    int CoresSpawned() const { return spawned_; }
    void OnCoreDeath();
    void Start() override;
    void Update() override;

  private:
    void SpawnCore();
    engine::Routine CoRespawn();
    engine::Ref<engine::SceneObject> core_;
    int spawned_ = 0;
    bool respawning_ = true;
    bool pending_ = false;
};

/// Duplicate(): one more cookie under `_parent`, its mass the product of its scale, up to `_limit`.
class CookieDuplicate : public engine::Typed<CookieDuplicate, engine::Component> {
  public:
    std::shared_ptr<const engine::Template> _cookie;
    engine::Ref<engine::SceneObject> _parent;
    /// Local to `_parent`.
    glm::vec3 _position{0};
    glm::vec3 _scale{1};
    int _limit = 100;
    int Count() const { return count_; }
    void Duplicate();

  private:
    int count_ = 0;
};

/// Respawn_ball(n): a new coloured ball `n` at its place; a place taken by something else moves the
/// new ball up until it is free.
class RespawnBalls : public engine::Typed<RespawnBalls, engine::Component> {
  public:
    std::vector<std::shared_ptr<const engine::Template>> colorBalls;
    std::vector<engine::Ref<engine::SceneObject>> ballPosition;
    /// Radius of a ball, for the free-place search.
    float ballRadius = 0.5f;
    static constexpr int kMaxLifts = 8;

    /// The first point from `at` upwards, one ball apart, where a ball fits; `at` after kMaxLifts.
    static glm::vec3 FreePlace(glm::vec3 at, float radius);
    /// The new ball, or null (with an error) for an unknown `n`.
    engine::SceneObject* SpawnBall(int n);
    void Respawn_ball(int n) { SpawnBall(n); }
};

class FindRespawn : public engine::Typed<FindRespawn, engine::Component> {
  public:
    /// Its own object's when unset.
    engine::Ref<RespawnBalls> respawnBalls;
    void Respawn(int n);
};

}  // namespace game
