// Mesh files (.mesh.json): a mesh only with indices inside its vertices and unit normals.

#include <cmath>

#include "engine/render/Mesh.h"
#include "tests/fuzz/FuzzSupport.h"

// Parses the input as a mesh and checks that its index, normal and position arrays agree with one
// another.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto mesh = engine::Mesh::FromJson(fuzz::Text(data, size), "Fuzz", &error);
    FUZZ_CHECK(!mesh == !error.empty(), "a mesh comes back exactly when there is no error");
    if (!mesh) return 0;
    const engine::MeshData& d = mesh->Data();
    // Zero is also a multiple of 3, so the empty case needs its own test.
    FUZZ_CHECK(!d.indices.empty() && d.indices.size() % 3 == 0, "whole triangles");
    for (uint32_t i : d.indices) FUZZ_CHECK(i < d.positions.size(), "indices inside the vertices");
    FUZZ_CHECK(d.normals.size() == d.positions.size(), "one normal per vertex");
    // Lengths between about 0.999 and 1.001 pass. A NaN normal fails too, because any comparison
    // with NaN is false.
    for (const glm::vec3& n : d.normals)
        FUZZ_CHECK(std::fabs(glm::length(n) - 1) < 1e-3f, "normals have unit length");
    for (const glm::vec3& p : d.positions)
        FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z), "finite positions");
    return 0;
}
