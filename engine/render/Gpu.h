#pragma once
// Internal to the renderer and UI: GL programs, dynamic buffers and state helpers. Includes GL;
// never include it from a public header.

#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

class Material;
class Texture;

namespace gpu {

class Program {
  public:
    Program(GLuint id, std::string name) : id_(id), name_(std::move(name)) {}
    ~Program();
    GLuint Id() const { return id_; }
    const std::string& Name() const { return name_; }
    /// -1 when the program has no such uniform.
    GLint Location(std::string_view uniform);

    void Set(std::string_view u, float v);
    void Set(std::string_view u, int v);
    void Set(std::string_view u, glm::vec2 v);
    void Set(std::string_view u, glm::vec3 v);
    void Set(std::string_view u, glm::vec4 v);
    void Set(std::string_view u, const glm::mat4& v);
    void SetArray(std::string_view u, const glm::mat4* v, int count);

    /// Applies a material: shader defaults first, then its properties; textures from unit `firstUnit`.
    void ApplyMaterial(const Material& material, int firstUnit = 1);

    /// Material last applied (skip re-applying the same one).
    const Material* lastMaterial = nullptr;
    uint64_t lastMaterialVersion = ~0ull;

  private:
    GLuint id_;
    std::string name_;
    // Looked up by string_view without building a string (C++20 heterogeneous lookup).
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> locations_;
    std::vector<std::pair<std::string, GLint>> samplers_;
};

/// The compiled built-in program for a shader name; falls back to "Toon" (logged once) for an
/// unknown name. Null before the device is ready.
Program* GetProgram(std::string_view shaderName);
/// The program a material draws with: its shader, or the shader's variant with the features the
/// material uses: "_Cutoff" above 0 (only that variant discards pixels, which keeps a software
/// rasteriser from testing depth before shading), spot lights ("_SpotLightIntensities" set, Toon),
/// a scene texture ("_SceneTexture" set, Toon).
Program* GetProgram(const Material& material);
/// Drops cached material state of every program (start of each pass).
void ResetProgramState();
/// Frees every program (device shutdown).
void ReleasePrograms();

/// Binds `texture` (white when null) to a unit.
void BindTexture(int unit, const Texture* texture);

/// A streaming vertex buffer for DynamicVertex triangle lists.
class DynamicBuffer {
  public:
    ~DynamicBuffer();
    /// Uploads and binds; returns false when empty.
    bool Upload(const std::vector<DynamicVertex>& vertices);
    void Bind();

  private:
    GLuint vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;
    uint32_t generation_ = 0;
};

/// A streaming buffer of per-instance matrices, bound to attributes 4..7 of the current VAO.
class InstanceBuffer {
  public:
    ~InstanceBuffer();
    void Upload(const std::vector<glm::mat4>& matrices);
    /// Points the current VAO's instance attributes at matrix `first`.
    void BindAt(size_t first);

  private:
    GLuint vbo_ = 0;
    size_t capacity_ = 0;
    uint32_t generation_ = 0;
};

void ApplyBlend(const Material& material);
void ApplyCull(const Material& material);
/// Draws a full-screen triangle (programs using gl_VertexID); `counted` adds it to the frame's stats.
void DrawFullScreen(bool counted = true);

void CountDraw(int triangles);

}  // namespace gpu
}  // namespace engine
