#pragma once
// MeshBackend: how the shatter and cut services reach an object's mesh, its look and its body. The
// default reads and writes MeshRenderer (caps on a child "Cap" renderer) and adds a RigidBody with a
// convex MeshCollider; tests may install their own. Meshes are in the object's local space.

#include <functional>
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/MeshData.h"

namespace engine {

class SceneObject;
class Material;

struct MeshBackend {
    /// The mesh `object` shows, or null when it shows none.
    std::function<std::shared_ptr<const MeshData>(SceneObject& object)> meshOf;
    /// The cap an earlier cut left on `object` (cut again, it stays cap), or null.
    std::function<std::shared_ptr<const MeshData>(SceneObject& object)> capOf;
    /// Shows `body` on `object` in the materials of `lookFrom`, and `cap` (may be empty) in `capMaterial`
    /// (null: the body's material).
    std::function<void(SceneObject& object, SceneObject& lookFrom, std::shared_ptr<const MeshData> body,
                       std::shared_ptr<const MeshData> cap, std::shared_ptr<const Material> capMaterial)>
        show;
    /// Gives `object` a dynamic body with a convex collider around `shape`, moving at `velocity`.
    std::function<void(SceneObject& object, const MeshData& shape, glm::vec3 velocity)> addBody;

    /// The installed backend (the renderer and physics one unless replaced).
    static MeshBackend& Current();
    /// The renderer and physics backend.
    static MeshBackend Default();
};

}  // namespace engine
