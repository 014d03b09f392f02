/*
 * Creates template instances near a spawner and hands their enemies to the level.
 * SingleSpawnGimmick checks each frame whether its last instance is gone or too far off, while
 * RandomAreaSpawnGimmick works from a countdown. Both pass a new instance to JoinEnemyGroup, which
 * finds the level services from the spawner and initialises the enemies before they join the
 * group.
 */
#include "game/gimmicks/triggers/Spawners.h"

#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/core/LevelReport.h"
#include "game/core/LevelServices.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyParent.h"

namespace game {

void JoinEnemyGroup(engine::SceneObject& instance, engine::Component& spawner) {
    LevelRecord::Current().Act(spawner, Acted::Event);
    LevelServices* level = FindLevelServices(spawner);
    EnemyParent* group = level ? level->Enemies() : nullptr;
    if (!group) return;
    for (Enemy* enemy : instance.GetComponentsInChildren<Enemy>(true)) {
        // An enemy that is already initialised is left alone, so it is neither set up nor joined a
        // second time here.
        if (enemy->Initialized()) continue;
        enemy->Init(*level, *group);
        group->Join(*enemy);
    }
}

void SingleSpawnGimmick::Update() {
    bool needed = !spawned || glm::distance(spawned->GetTransform().Position(), GetTransform().Position()) >
                                  deactivateRange;
    if (!needed || !spawnTemplate) return;
    engine::SceneObject* instance = engine::Templates::Instantiate(*spawnTemplate, &GetTransform());
    if (!instance) {
        // Without a usable template it would retry every frame; stop here.
        engine::Log::Error("SingleSpawnGimmick on '" + Object().Path() + "': the spawn template failed (" +
                           engine::Templates::LastError() + "); the spawner stops. Fix the template.");
        SetEnabled(false);
        return;
    }
    // Only the newest instance is tracked, so the distance test no longer concerns the one it
    // replaces.
    spawned = instance;
    JoinEnemyGroup(*instance, *this);
}

int RandomAreaSpawnGimmick::TemplateIndex(float r, int count) {
    if (count <= 1) return 0;
    return static_cast<int>(r * static_cast<float>(count - 1));
}

engine::SceneObject* RandomAreaSpawnGimmick::Spawn() {
    // Must come before the index is drawn: TemplateIndex gives 0 even for a count of zero, which
    // would read past an empty list.
    if (spawnTemplateList.empty()) return nullptr;
    int index = TemplateIndex(engine::Random::Value(), static_cast<int>(spawnTemplateList.size()));
    const auto& tmpl = spawnTemplateList[static_cast<size_t>(index)];
    if (!tmpl) return nullptr;
    engine::SceneObject* instance = engine::Templates::Instantiate(*tmpl, &GetTransform());
    if (!instance) return nullptr;
    // Position and rotation are set before JoinEnemyGroup, so enemies are initialised at their
    // final place.
    instance->GetTransform().SetPosition(GetTransform().Position() +
                                         engine::Random::InsideUnitSphere() * spawnRadius);
    instance->GetTransform().SetRotation(engine::EulerToQuat(spawnRotation));
    JoinEnemyGroup(*instance, *this);
    return instance;
}

void RandomAreaSpawnGimmick::Update() {
    if (timeElapsed <= 0) {
        Spawn();
        // Adding the interval instead of assigning it carries the overshoot over: a countdown at
        // -0.01 with an interval of 1 becomes 0.99. A failed spawn also waits the full interval,
        // as the result of Spawn is not used.
        timeElapsed += spawnInterval;
    }
    timeElapsed -= engine::Time::DeltaTime();
}

}  // namespace game
