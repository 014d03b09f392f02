#pragma once
// Mesh: triangle data (MeshData) plus its bounds and a lazily created GPU copy.
// Triangle order: cross(b - a, c - a) points out of the surface; the renderer draws that side.
// Primitives are centred on the origin. Shared meshes are immutable (std::shared_ptr<const Mesh>).

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/MeshData.h"

namespace engine {

class Mesh {
  public:
    Mesh() = default;
    explicit Mesh(MeshData data, std::string name = "");
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    const MeshData& Data() const { return data_; }
    /// Replaces the data; normals are computed when missing. The next draw re-uploads.
    void SetData(MeshData data);
    const Bounds& GetBounds() const { return bounds_; }
    size_t TriangleCount() const { return data_.indices.size() / 3; }

    // Primitives (shared, cached). Sizes in world units.
    static std::shared_ptr<const Mesh> Box();       // 1 x 1 x 1
    static std::shared_ptr<const Mesh> Sphere();    // radius 0.5
    static std::shared_ptr<const Mesh> Capsule();   // radius 0.5, height 2 along Y
    static std::shared_ptr<const Mesh> Cylinder();  // radius 0.5, height 2 along Y
    static std::shared_ptr<const Mesh> Plane();     // 10 x 10 on XZ, facing +Y
    static std::shared_ptr<const Mesh> Cone();      // radius 0.5 base at y = 0, tip at y = 1
    static std::shared_ptr<const Mesh> Quad();      // 1 x 1 on XY, facing -Z (towards a default camera)
    /// "Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Cone", "Quad"; null for other names.
    static std::shared_ptr<const Mesh> Primitive(std::string_view name);

    // Primitive data with parameters, for physics shapes and generated content.
    static MeshData BoxData(glm::vec3 size);
    static MeshData SphereData(float radius, int segments = 24, int rings = 16);
    static MeshData CapsuleData(float radius, float height, int segments = 24, int rings = 8);
    static MeshData CylinderData(float radius, float height, int segments = 24);
    static MeshData PlaneData(glm::vec2 size, int subdivisions = 1);
    static MeshData ConeData(float radius, float height, int segments = 24);
    static MeshData QuadData(glm::vec2 size);

    /// Parses the ".mesh.json" format: {"positions": [x,y,z,...], "indices": [...], optional
    /// "normals", "uvs", "colors" (flat arrays, one entry per position), "blendShapes" ([{"name",
    /// "positions" offsets, optional "normals" offsets}])}. Error text on failure.
    static std::shared_ptr<Mesh> FromJson(std::string_view text, std::string name, std::string* error);
    static std::shared_ptr<Mesh> LoadFile(const std::filesystem::path& file);

    /// Internal: binds the vertex array for drawing, uploading on first use or after SetData.
    void BindForDraw() const;
    /// Internal: the vertex array's attribute slot for per-instance matrices is 4..7.
    static constexpr int kInstanceAttribute = 4;

  private:
    MeshData data_;
    Bounds bounds_;
    mutable unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    mutable bool dirty_ = true;
    mutable uint32_t generation_ = 0;
};

/// Fills in smooth normals (area weighted) when `data.normals` is empty.
void ComputeNormals(MeshData& data);

}  // namespace engine
