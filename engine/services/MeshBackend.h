#pragma once
// MeshBackend: how the shatter and cut services reach an object's mesh, its look and its body. The
// renderer and the physics layer provide these calls (RegisterServiceTypes installs them once both
// exist); tests install their own. Meshes are in the object's local space.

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
    /// Shows `body` on `object` in the materials of `lookFrom`, and `cap` (may be empty) in `capMaterial`
    /// (null: the body's material).
    std::function<void(SceneObject& object, SceneObject& lookFrom, std::shared_ptr<const MeshData> body,
                       std::shared_ptr<const MeshData> cap, std::shared_ptr<const Material> capMaterial)>
        show;
    /// Gives `object` a dynamic body with a convex collider around `shape`, moving at `velocity`.
    std::function<void(SceneObject& object, const MeshData& shape, glm::vec3 velocity)> addBody;

    /// The installed backend (calls may be empty when a layer is missing).
    static MeshBackend& Current();
};

}  // namespace engine
