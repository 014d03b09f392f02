/*
 * Builds triangle data from shape formulas or JSON text, keeps it in memory with its bounds, and
 * copies it to OpenGL buffers when a draw needs it. The generators append vertices and indices to
 * a MeshData, and all but the box finish by orienting triangles to their normals. Construction and
 * SetData fill in missing normals, take the bounds and set dirty_; BindForDraw uploads while that
 * flag is set. GL names belong to one device generation, so they are used or deleted only while
 * generation_ matches. Files go through LoadFile to FromJson, which checks the whole text before
 * it makes a Mesh.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/render/Gpu.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {
namespace {

constexpr float kPi = glm::pi<float>();

// Generators write vertices with exact normals and whichever triangle order is convenient; this
// turns every triangle so that cross(b - a, c - a) agrees with its vertices' normals.
void OrientByNormals(MeshData& d) {
    // Adding 2 on the left, instead of subtracting it from an unsigned size, keeps an empty list
    // from wrapping round. An incomplete last triple is left out.
    for (size_t t = 0; t + 2 < d.indices.size(); t += 3) {
        uint32_t a = d.indices[t], b = d.indices[t + 1], c = d.indices[t + 2];
        glm::vec3 n = glm::cross(d.positions[b] - d.positions[a], d.positions[c] - d.positions[a]);
        glm::vec3 want = d.normals[a] + d.normals[b] + d.normals[c];
        // Swapping two corners reverses the winding. A triangle with no area, such as one with two
        // corners at a sphere's top pole, gives a dot product of 0 and stays as it is.
        if (glm::dot(n, want) < 0) std::swap(d.indices[t + 1], d.indices[t + 2]);
    }
}

// `cols` and `rows` count quads, so (cols + 1) * (rows + 1) vertices must exist from `start` on.
void AddGridQuads(MeshData& d, uint32_t start, int cols, int rows) {
    // Vertices laid out row-major, (cols + 1) per row.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // With start 0 and 2 columns a row holds 3 vertices, so the quad at row 1, column 0
            // has corners 3, 4, 6 and 7 and becomes triangles 3, 6, 4 and 4, 6, 7.
            uint32_t i0 = start + r * (cols + 1) + c, i1 = i0 + 1, i2 = i0 + cols + 1, i3 = i2 + 1;
            d.indices.insert(d.indices.end(), {i0, i2, i1, i1, i2, i3});
        }
}

void AddVertex(MeshData& d, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    d.positions.push_back(p);
    d.normals.push_back(n);
    d.uvs.push_back(uv);
}

// A disc at height y facing `up` (+1) or down (-1).
void AddCap(MeshData& d, float radius, float y, float up, int segments) {
    // Taken before the centre is added, so it is that vertex's index. The rim repeats its first
    // point at the end, which saves wrapping the index: with 4 segments the last triangle is
    // centre, centre + 4, centre + 5.
    uint32_t centre = static_cast<uint32_t>(d.positions.size());
    AddVertex(d, {0, y, 0}, {0, up, 0}, {0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * kPi * i / segments;
        AddVertex(d, {std::cos(a) * radius, y, std::sin(a) * radius}, {0, up, 0},
                  {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < segments; ++i)
        d.indices.insert(d.indices.end(), {centre, centre + 1 + i, centre + 2 + i});
}

std::shared_ptr<const Mesh> Cached(std::shared_ptr<const Mesh>& slot, MeshData (*make)(), const char* name) {
    // `slot` is a static of the calling function, so the mesh is built on the first request and
    // later calls share it.
    if (!slot) slot = std::make_shared<Mesh>(make(), name);
    return slot;
}

// `v` scaled to length 1; false when it has no direction. Divided by its largest component first, so
// components near the float limit do not overflow the length.
bool UnitDirection(glm::vec3 v, glm::vec3& out) {
    float largest = std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
    // The test is negated so that a NaN in `largest` is refused along with zero. `out` is left
    // untouched on failure.
    if (!(largest > 0) || !std::isfinite(largest)) return false;
    // (3e20, 4e20, 0) would overflow when squared; divided by 4e20 it is (0.75, 1, 0), which
    // normalises to (0.6, 0.8, 0). `v` is a copy, so `out` may be the caller's same vector.
    out = glm::normalize(v / largest);
    return true;
}
}  // namespace

void ComputeNormals(MeshData& d) {
    if (!d.normals.empty()) return;
    d.normals.assign(d.positions.size(), glm::vec3(0));
    for (size_t t = 0; t + 2 < d.indices.size(); t += 3) {
        uint32_t a = d.indices[t], b = d.indices[t + 1], c = d.indices[t + 2];
        // The cross product is twice as long as the triangle's area, and adding it unscaled gives
        // the area weighting: legs of 2 and 2 count four times as much as legs of 1 and 1. Its
        // direction follows the winding, so corners must already be in outward order.
        glm::vec3 n = glm::cross(d.positions[b] - d.positions[a], d.positions[c] - d.positions[a]);
        d.normals[a] += n;
        d.normals[b] += n;
        d.normals[c] += n;
    }
    // A vertex that no triangle uses, or whose contributions cancel out, has no direction and gets
    // +Y.
    for (auto& n : d.normals)
        if (!UnitDirection(n, n)) n = glm::vec3(0, 1, 0);
}

Mesh::Mesh(MeshData data, std::string n) : name(std::move(n)) { SetData(std::move(data)); }

Mesh::~Mesh() {
    // Names from an earlier generation could now belong to other objects, so they are not deleted.
    // Primitives held in statics can also outlive the device, hence the Ready() test.
    if (vao_ && GraphicsDevice::Ready() && generation_ == GraphicsDevice::Generation()) {
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ibo_);
    }
}

void Mesh::SetData(MeshData data) {
    // Must come before the move, which empties `data`; the bounds are then taken from data_.
    ComputeNormals(data);
    data_ = std::move(data);
    bounds_ = data_.ComputeBounds();
    dirty_ = true;
}

void Mesh::BindForDraw() const {
    // Names from the old generation are dropped without a delete call. data_ stays in memory after
    // an upload, so the buffers can be filled again from it.
    if (generation_ != GraphicsDevice::Generation()) {
        vao_ = vbo_ = ibo_ = 0;
        generation_ = GraphicsDevice::Generation();
        dirty_ = true;
    }
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
    }
    // Bound before the upload because the vertex array records the index buffer and attribute
    // pointers set below. It also stays bound on the early return, ready for the draw.
    glBindVertexArray(vao_);
    if (!dirty_) return;
    size_t n = data_.positions.size();
    std::vector<float> v;
    // Twelve floats per vertex: position 3, normal 3, uv 2, colour 4.
    v.reserve(n * 12);
    for (size_t i = 0; i < n; ++i) {
        glm::vec3 p = data_.positions[i];
        // Attributes with no entry for a vertex get a default (+Y, uv 0, white), so the layout is
        // the same for every mesh.
        glm::vec3 nn = i < data_.normals.size() ? data_.normals[i] : glm::vec3(0, 1, 0);
        glm::vec2 uv = i < data_.uvs.size() ? data_.uvs[i] : glm::vec2(0);
        glm::vec4 c = i < data_.colors.size() ? data_.colors[i] : glm::vec4(1);
        v.insert(v.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data_.indices.size() * 4),
                 data_.indices.data(), GL_STATIC_DRAW);
    GLsizei stride = 12 * sizeof(float);
    const int sizes[4] = {3, 3, 2, 4};
    size_t offset = 0;
    for (int a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        // The pointer refers to the buffer bound to GL_ARRAY_BUFFER at this moment, so vbo_ must
        // still be bound. The offsets come to 0, 12, 24 and 32 bytes in a stride of 48, in slots 0
        // to 3, just below kInstanceAttribute.
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, (void*)(offset * sizeof(float)));
        offset += sizes[a];
    }
    dirty_ = false;
}

MeshData Mesh::BoxData(glm::vec3 size) {
    MeshData d;
    glm::vec3 h = size * 0.5f;
    const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
    // (normal, u, v) with cross(u, v) = normal.
    const glm::vec3 faces[6][3] = {{X, Y, Z}, {-X, Z, Y}, {Y, Z, X}, {-Y, X, Z}, {Z, X, Y}, {-Z, Y, X}};
    for (auto& f : faces) {
        // Faces share no vertices, 24 in all, so each keeps its own flat normal and full uv
        // square. For a positive size the order s, s + 1, s + 2 follows cross(u, v) and already
        // faces outward, so no orienting pass is needed.
        uint32_t s = static_cast<uint32_t>(d.positions.size());
        glm::vec3 c = f[0] * h, u = f[1] * h, v = f[2] * h;
        AddVertex(d, c - u - v, f[0], {0, 0});
        AddVertex(d, c + u - v, f[0], {1, 0});
        AddVertex(d, c + u + v, f[0], {1, 1});
        AddVertex(d, c - u + v, f[0], {0, 1});
        d.indices.insert(d.indices.end(), {s, s + 1, s + 2, s, s + 2, s + 3});
    }
    return d;
}

MeshData Mesh::SphereData(float radius, int segments, int rings) {
    MeshData d;
    for (int r = 0; r <= rings; ++r) {
        float theta = kPi * r / rings;
        // Runs to `segments` inclusive: the first and last columns lie at the same place but carry
        // u = 0 and u = 1, so a texture closes at the seam. The defaults give 17 rows of 25
        // vertices.
        for (int s = 0; s <= segments; ++s) {
            float phi = 2 * kPi * s / segments;
            glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            AddVertex(d, n * radius, n, {float(s) / segments, 1 - float(r) / rings});
        }
    }
    AddGridQuads(d, 0, segments, rings);
    OrientByNormals(d);
    return d;
}

MeshData Mesh::CapsuleData(float radius, float height, int segments, int rings) {
    MeshData d;
    // `height` includes both round ends: height 2 and radius 0.5 leave 0.5 on either side of the
    // middle. When the height is less than twice the radius this is 0 and the shape is a sphere.
    float half = std::max(height * 0.5f - radius, 0.0f);
    int half_rings = std::max(rings / 2, 2);
    int row = 0;
    for (int part = 0; part < 2; ++part) {
        for (int r = 0; r <= half_rings; ++r, ++row) {
            // Part 0 runs from the top pole to the equator and part 1 from the equator to the
            // bottom pole. Both write an equator row, and the quads between those two rows form
            // the straight side.
            float theta = kPi * 0.5f * (part + float(r) / half_rings);
            float yOffset = part == 0 ? half : -half;
            for (int s = 0; s <= segments; ++s) {
                float phi = 2 * kPi * s / segments;
                glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta),
                            std::sin(theta) * std::sin(phi));
                glm::vec3 p = n * radius + glm::vec3(0, yOffset, 0);
                AddVertex(d, p, n, {float(s) / segments, 0.5f + p.y / std::max(height, 1e-4f)});
            }
        }
    }
    // `row` has counted vertex rows, one more than the quad rows: 8 rings give 10 vertex rows and
    // 9 quad rows.
    AddGridQuads(d, 0, segments, row - 1);
    OrientByNormals(d);
    return d;
}

MeshData Mesh::CylinderData(float radius, float height, int segments) {
    MeshData d;
    float h = height * 0.5f;
    for (int r = 0; r < 2; ++r)
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * s / segments;
            glm::vec3 n(std::cos(a), 0, std::sin(a));
            AddVertex(d, n * radius + glm::vec3(0, r == 0 ? h : -h, 0), n,
                      {float(s) / segments, float(1 - r)});
        }
    AddGridQuads(d, 0, segments, 1);
    // Caps add rim vertices of their own with vertical normals, so the edge to the side stays
    // sharp.
    AddCap(d, radius, h, 1, segments);
    AddCap(d, radius, -h, -1, segments);
    OrientByNormals(d);
    return d;
}

MeshData Mesh::PlaneData(glm::vec2 size, int subdivisions) {
    MeshData d;
    // At least one quad per side, which also keeps the divisions by n valid.
    int n = std::max(subdivisions, 1);
    for (int r = 0; r <= n; ++r)
        for (int c = 0; c <= n; ++c) {
            float u = float(c) / n, v = float(r) / n;
            AddVertex(d, {(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, {0, 1, 0}, {u, v});
        }
    AddGridQuads(d, 0, n, n);
    OrientByNormals(d);
    return d;
}

MeshData Mesh::ConeData(float radius, float height, int segments) {
    MeshData d;
    // (cos, radius / height, sin) is perpendicular to the side line (radius * cos, -height, radius
    // * sin), since radius - height * (radius / height) = 0. The minimum height avoids dividing by
    // zero.
    float slope = radius / std::max(height, 1e-4f);
    for (int r = 0; r < 2; ++r)
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * (s + (r == 0 ? 0.5f : 0.0f)) / segments;
            glm::vec3 n = glm::normalize(glm::vec3(std::cos(a), slope, std::sin(a)));
            glm::vec3 p =
                r == 0 ? glm::vec3(0, height, 0) : glm::vec3(std::cos(a) * radius, 0, std::sin(a) * radius);
            AddVertex(d, p, n, {float(s) / segments, float(1 - r)});
        }
    // The tip is a whole row of vertices at one point, so one triangle of each quad has no area.
    AddGridQuads(d, 0, segments, 1);
    AddCap(d, radius, 0, -1, segments);
    OrientByNormals(d);
    return d;
}

MeshData Mesh::QuadData(glm::vec2 size) {
    MeshData d;
    glm::vec2 h = size * 0.5f;
    glm::vec3 n(0, 0, -1);
    AddVertex(d, {-h.x, -h.y, 0}, n, {0, 0});
    AddVertex(d, {h.x, -h.y, 0}, n, {1, 0});
    AddVertex(d, {h.x, h.y, 0}, n, {1, 1});
    AddVertex(d, {-h.x, h.y, 0}, n, {0, 1});
    d.indices = {0, 1, 2, 0, 2, 3};
    // The indices above face +Z while the normals are -Z, so both triangles are turned, to 0, 2, 1
    // and 0, 3, 2.
    OrientByNormals(d);
    return d;
}

std::shared_ptr<const Mesh> Mesh::Box() {
    static std::shared_ptr<const Mesh> m;
    return Cached(
        m, [] { return BoxData(glm::vec3(1)); }, "Cube");
}
std::shared_ptr<const Mesh> Mesh::Sphere() {
    static std::shared_ptr<const Mesh> m;
    return Cached(
        m, [] { return SphereData(0.5f); }, "Sphere");
}
std::shared_ptr<const Mesh> Mesh::Capsule() {
    static std::shared_ptr<const Mesh> m;
    return Cached(
        m, [] { return CapsuleData(0.5f, 2); }, "Capsule");
}
std::shared_ptr<const Mesh> Mesh::Cylinder() {
    static std::shared_ptr<const Mesh> m;
    return Cached(
        m, [] { return CylinderData(0.5f, 2); }, "Cylinder");
}
std::shared_ptr<const Mesh> Mesh::Plane() {
    static std::shared_ptr<const Mesh> m;
    return Cached(
        m, [] { return PlaneData(glm::vec2(10), 10); }, "Plane");
}
std::shared_ptr<const Mesh> Mesh::Cone() {
    static std::shared_ptr<const Mesh> m;
    return Cached(
        m, [] { return ConeData(0.5f, 1); }, "Cone");
}
std::shared_ptr<const Mesh> Mesh::Quad() {
    static std::shared_ptr<const Mesh> m;
    return Cached(
        m, [] { return QuadData(glm::vec2(1)); }, "Quad");
}

std::shared_ptr<const Mesh> Mesh::Primitive(std::string_view n) {
    // Both names return the same cached mesh, whose own name is "Cube". Matching is
    // case-sensitive.
    if (n == "Cube" || n == "Box") return Box();
    if (n == "Sphere") return Sphere();
    if (n == "Capsule") return Capsule();
    if (n == "Cylinder") return Cylinder();
    if (n == "Plane") return Plane();
    if (n == "Cone") return Cone();
    if (n == "Quad") return Quad();
    return nullptr;
}

namespace {
// "blendShapes": [{"name": "Open", "positions": [dx,dy,dz,...], optional "normals": [...]}], one offset
// per base position.
std::string ReadBlendShapes(const nlohmann::json& j, size_t vertexCount, std::vector<BlendShape>& out) {
    // An empty string means success, and a missing key is success because shapes are optional.
    // After an error `out` may hold earlier shapes; FromJson then discards the data they belong
    // to.
    if (!j.contains("blendShapes")) return {};
    const auto& list = j["blendShapes"];
    if (!list.is_array()) return "\"blendShapes\" must be an array of {\"name\", \"positions\"} objects";
    for (size_t s = 0; s < list.size(); ++s) {
        const auto& shape = list[s];
        std::string where = "blend shape " + std::to_string(s);
        if (!shape.is_object() || !shape.contains("positions"))
            return where + " needs \"positions\" (one x,y,z offset per position)";
        BlendShape b;
        if (shape.contains("name") && shape["name"].is_string()) b.name = shape["name"].get<std::string>();
        for (auto [key, dest] :
             {std::pair{"positions", &b.deltaPositions}, std::pair{"normals", &b.deltaNormals}}) {
            if (!shape.contains(key)) continue;
            const auto& a = shape[key];
            // The exact size is checked first, so the indexing below stays inside the array. A
            // mesh of 4 positions needs 12 numbers.
            if (!a.is_array() || a.size() != vertexCount * 3)
                return where + " \"" + key + "\" needs " + std::to_string(vertexCount * 3) +
                       " numbers (x,y,z per position)";
            for (size_t i = 0; i < vertexCount; ++i) {
                glm::vec3 v;
                for (int c = 0; c < 3; ++c)
                    if (!json_read::Float(a[i * 3 + c], v[c]))
                        return where + " \"" + key + "\" holds a value that is not a finite number";
                dest->push_back(v);
            }
        }
        out.push_back(std::move(b));
    }
    return {};
}
}  // namespace

std::shared_ptr<Mesh> Mesh::FromJson(std::string_view text, std::string meshName, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<Mesh> {
        if (error) *error = why;
        return nullptr;
    };
    // With exceptions turned off, bad text comes back as a discarded value, tested on the next
    // line.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    auto floats = [&](const char* key, size_t width, std::vector<float>& out) -> std::string {
        // A missing key leaves `out` empty, and so does an empty array; the checks below read both
        // as not given.
        if (!j.contains(key)) return {};
        const auto& a = j[key];
        if (!a.is_array() || a.size() % width)
            return std::string("\"") + key + "\" must be a flat array of " + std::to_string(width) +
                   "-number groups";
        for (auto& v : a) {
            float f = 0;
            if (!json_read::Float(v, f))
                return std::string("\"") + key + "\" holds a value that is not a finite number";
            out.push_back(f);
        }
        return {};
    };
    std::vector<float> pos, nor, uv, col;
    for (auto [key, width, out] : {std::tuple{"positions", 3, &pos}, std::tuple{"normals", 3, &nor},
                                   std::tuple{"uvs", 2, &uv}, std::tuple{"colors", 4, &col}})
        if (std::string e = floats(key, width, *out); !e.empty()) return fail(e);
    if (pos.empty()) return fail("\"positions\" is missing or empty");
    size_t n = pos.size() / 3;
    if ((!nor.empty() && nor.size() / 3 != n) || (!uv.empty() && uv.size() / 2 != n) ||
        (!col.empty() && col.size() / 4 != n))
        return fail("\"normals\", \"uvs\" and \"colors\" need one entry per position");
    if (!j.contains("indices") || !j["indices"].is_array() || j["indices"].size() % 3 || j["indices"].empty())
        return fail("\"indices\" must be a non-empty array of triangles (a multiple of 3)");
    MeshData d;
    for (auto& v : j["indices"]) {
        if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<int64_t>() >= 0))
            return fail("\"indices\" holds a value that is not a whole number");
        uint64_t i = v.get<uint64_t>();
        // Compared at 64 bits before narrowing: 4294967296 would turn into 0 in the cast and pass
        // as a valid index.
        if (i >= n)
            return fail("index " + std::to_string(i) + " is past the last position (" + std::to_string(n) +
                        ")");
        d.indices.push_back(static_cast<uint32_t>(i));
    }
    for (size_t i = 0; i < n; ++i) {
        d.positions.push_back({pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]});
        if (!nor.empty()) {
            glm::vec3 normal;
            // A given normal without direction is an error here, not replaced. With no normals at
            // all the list stays empty and the Mesh constructor computes them.
            if (!UnitDirection(glm::vec3(nor[i * 3], nor[i * 3 + 1], nor[i * 3 + 2]), normal))
                return fail("normal " + std::to_string(i) + " has no direction (length 0)");
            d.normals.push_back(normal);
        }
        if (!uv.empty()) d.uvs.push_back({uv[i * 2], uv[i * 2 + 1]});
        if (!col.empty()) d.colors.push_back({col[i * 4], col[i * 4 + 1], col[i * 4 + 2], col[i * 4 + 3]});
    }
    if (std::string e = ReadBlendShapes(j, n, d.blendShapes); !e.empty()) return fail(e);
    return std::make_shared<Mesh>(std::move(d), std::move(meshName));
}

std::shared_ptr<Mesh> Mesh::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Mesh: cannot open '" + file.string() + "'");
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    std::string stem = file.filename().string();
    // Cut at the first dot, so "crate.mesh.json" gives "crate"; a name without a dot is kept
    // whole.
    stem = stem.substr(0, stem.find('.'));
    auto mesh = FromJson(ss.str(), stem, &error);
    if (!mesh) Log::Error("Mesh: '" + file.string() + "': " + error);
    return mesh;
}

}  // namespace engine
