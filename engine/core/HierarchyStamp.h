#pragma once
// A count bumped whenever an object of any scene is created, freed, reparented or moved among its
// siblings: caches of what a hierarchy holds compare it (with SceneObject::ComponentSetStamp for
// components coming and going).

#include <cstdint>

namespace engine {

uint64_t HierarchyStamp();

}  // namespace engine
