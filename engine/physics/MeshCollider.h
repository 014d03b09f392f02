#pragma once

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

/// A mesh shape. Convex (the default): the convex hull of the points, usable on moving bodies.
/// Not convex: the exact triangles, for static level geometry only (on a body it falls back to the
/// hull with a warning).
class MeshCollider : public engine::Typed<MeshCollider, Collider> {
  public:
    /// The mesh whose positions (and, when not convex, triangles) make the shape; shared, not copied.
    void SetMesh(std::shared_ptr<const MeshData> mesh);
    const std::shared_ptr<const MeshData>& Mesh() const { return mesh_; }
    /// Convenience: a point cloud for a convex hull.
    void SetPoints(std::vector<glm::vec3> points);
    bool Convex() const { return convex_; }
    void SetConvex(bool convex);

    btCollisionShape* BuildShape(glm::vec3 lossyScale, std::string& error) const override;
    float Volume(glm::vec3 lossyScale) const override;

  private:
    std::shared_ptr<const MeshData> mesh_;
    bool convex_ = true;
};

}  // namespace engine
