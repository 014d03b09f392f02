#pragma once
// MeshCutter: slices a mesh object in two along a plane; the cut faces are capped in a given material.

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {

class SceneObject;
class Material;

class MeshCutter {
  public:
    /// Cuts `target` by the plane through `anchorPoint` with `normal` (world space). The target keeps
    /// the front side (unless `keepTarget`, when it stays whole and two new objects take both sides);
    /// a new sibling with the target's name, placement, layer and tag takes the back. Returns the
    /// resulting objects, the target first; just the target when the plane misses it or it shows no mesh.
    static std::vector<SceneObject*> Cut(SceneObject& target, glm::vec3 anchorPoint, glm::vec3 normal,
                                         std::shared_ptr<const Material> capMaterial,
                                         bool keepTarget = false);
};

}  // namespace engine
