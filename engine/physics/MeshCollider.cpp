/*
 * Turns mesh data into a Bullet collision shape, either exact triangles or a reduced convex hull.
 * Setters replace the mesh or the mode and call ShapeChanged; BuildShape then validates the
 * points, picks the kind of shape and bakes the scale into its vertices. Triangle shapes carry
 * their own buffers, so they do not depend on the source mesh afterwards.
 */
#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btShapeHull.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine {
namespace {

/// A triangle mesh shape that owns its vertex and index copies (Bullet only points at them).
class OwnedTriangleMesh : public btBvhTriangleMeshShape {
  public:
    // Expects indices already checked by BuildShape. For 8 positions and 36 indices it stores 24
    // floats and describes 12 triangles.
    static OwnedTriangleMesh* Create(const MeshData& mesh, glm::vec3 scale) {
        auto data = std::make_unique<Data>();
        data->vertices.reserve(mesh.positions.size() * 3);
        for (auto& p : mesh.positions) {
            glm::vec3 s = p * scale;
            data->vertices.insert(data->vertices.end(), {s.x, s.y, s.z});
        }
        // Copied as int to match the PHY_INTEGER type given to Bullet below.
        data->indices.assign(mesh.indices.begin(), mesh.indices.end());
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(data->indices.size() / 3);
        // These pointers lead into the vectors, which must not be resized once the part is
        // registered.
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->indices.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = static_cast<int>(mesh.positions.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(data->vertices.data());
        part.m_vertexStride = 3 * sizeof(float);
        data->array.addIndexedMesh(part, PHY_INTEGER);
        // Taken before the move, which leaves `data` null.
        Data* raw = data.get();
        return new OwnedTriangleMesh(std::move(data), raw);
    }

  private:
    struct Data {
        std::vector<float> vertices;
        std::vector<int> indices;
        btTriangleIndexVertexArray array;
    };
    // The base class is initialized before data_ and builds its tree from the array at once, so
    // the buffers must be complete and reachable through `raw`.
    OwnedTriangleMesh(std::unique_ptr<Data> data, Data* raw)
        : btBvhTriangleMeshShape(&raw->array, true, true), data_(std::move(data)) {}
    std::unique_ptr<Data> data_;
};

}  // namespace

void MeshCollider::SetMesh(std::shared_ptr<const MeshData> mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
}

// The new mesh has no indices, so BuildShape makes a hull even when convex is off.
void MeshCollider::SetPoints(std::vector<glm::vec3> points) {
    auto mesh = std::make_shared<MeshData>();
    mesh->positions = std::move(points);
    SetMesh(std::move(mesh));
}

void MeshCollider::SetConvex(bool convex) {
    convex_ = convex;
    ShapeChanged();
}

// Returns a newly allocated shape, or null with the reason in `error`.
btCollisionShape* MeshCollider::BuildShape(glm::vec3 scale, std::string& error) const {
    if (!mesh_ || mesh_->positions.size() < 4) {
        error = "the mesh needs at least 4 points";
        return nullptr;
    }
    for (auto& p : mesh_->positions) {
        if (!internal::Finite(p)) {
            error = "the mesh has a NaN or infinite point";
            return nullptr;
        }
    }
    bool convex = convex_;
    // Triangles need a collider without a body and a whole number of index triples; 7 indices
    // leave a remainder of 1 and give a hull, without the warning.
    if (!convex && (State().body || mesh_->indices.size() < 3 || mesh_->indices.size() % 3 != 0)) {
        if (State().body)
            Log::Warning("MeshCollider on '" + Object().Path() +
                         "': a concave mesh cannot move with a body; using its convex hull (set convex)");
        convex = true;
    }
    if (!convex) {
        // Bullet would read past the vertex buffer on a bad index. The hull path ignores indices
        // and skips this check.
        for (uint32_t i : mesh_->indices)
            if (i >= mesh_->positions.size()) {
                error = "a triangle index is out of range";
                return nullptr;
            }
        return OwnedTriangleMesh::Create(*mesh_, scale);
    }
    // Reduce the cloud to its hull so the support search stays cheap for dense meshes.
    btConvexHullShape raw;
    // Passing false defers the bounds update, so recalcLocalAabb must follow the loop.
    for (auto& p : mesh_->positions) raw.addPoint(internal::ToBt(p * scale), false);
    raw.recalcLocalAabb();
    // A margin here would push the sampled support points outwards and enlarge the hull.
    raw.setMargin(0);
    btShapeHull hull(&raw);
    hull.buildHull(0);
    auto* shape = new btConvexHullShape();
    for (int i = 0; i < hull.numVertices(); ++i) shape->addPoint(hull.getVertexPointer()[i], false);
    // When the reduction yields no vertices, the full scaled cloud is used instead.
    if (hull.numVertices() == 0)
        for (auto& p : mesh_->positions) shape->addPoint(internal::ToBt(p * scale), false);
    shape->recalcLocalAabb();
    shape->setMargin(0.01f);
    return shape;
}

// Uses the bounding box, not the enclosed volume: bounds of 2 x 1 x 3 at scale (1, -2, 1) give 2 *
// 2 * 3 = 12, with abs keeping mirrored scales positive.
float MeshCollider::Volume(glm::vec3 scale) const {
    if (!mesh_ || mesh_->positions.empty()) return 0;
    Bounds b = mesh_->ComputeBounds();
    glm::vec3 s = glm::abs(b.Size() * scale);
    return s.x * s.y * s.z;
}

}  // namespace engine
