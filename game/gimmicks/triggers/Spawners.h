#pragma once
// Spawners: one instance kept near the spawner, or a stream at random points of a sphere. Enemies in
// a spawned instance join the level's enemy group, so they can be killed and are counted.

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
struct Template;
}

namespace game {

/// Binds the not yet initialised enemies of `instance` to the level and group above `spawner`.
void JoinEnemyGroup(engine::SceneObject& instance, engine::Component& spawner);

/// Keeps one instance: spawns a new one (the old one stays where it is) when none was spawned, the
/// last is gone, or it is farther than `deactivateRange` from the spawner.
class SingleSpawnGimmick : public engine::Typed<SingleSpawnGimmick, engine::Component> {
  public:
    std::shared_ptr<const engine::Template> spawnTemplate;
    /// Metres.
    float deactivateRange = 3;
    engine::Ref<engine::SceneObject> spawned;
    void Update() override;
};

/// Spawns a random template of the list every `spawnInterval` seconds at a random point of a sphere
/// of `spawnRadius` around the spawner.
class RandomAreaSpawnGimmick : public engine::Typed<RandomAreaSpawnGimmick, engine::Component> {
  public:
    std::vector<std::shared_ptr<const engine::Template>> spawnTemplateList;
    float spawnRadius = 1;
    /// Euler degrees.
    glm::vec3 spawnRotation{0};
    float spawnInterval = 1;
    /// Countdown to the next spawn, seconds.
    float timeElapsed = 0;

    /// Template index for a uniform draw `r` in [0, 1] over `count` templates.
    static int TemplateIndex(float r, int count);
    /// Spawns one now; null when the list is empty or the template fails.
    engine::SceneObject* Spawn();
    void Update() override;
};

}  // namespace game
