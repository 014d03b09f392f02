/*
 * Searches the component's parents first and the whole scene second; if the scene holds several
 * levels, the last one listed wins.
 */
#include "game/core/LevelServices.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace game {

LevelServices* FindLevelServices(const engine::Component& component) {
    if (auto* level = component.GetComponentInParent<LevelServices>()) return level;
    LevelServices* running = nullptr;
    for (LevelServices* level : component.GetScene().FindObjectsOfType<LevelServices>()) running = level;
    return running;
}

}  // namespace game
