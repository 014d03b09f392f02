/*
 * Builds GL programs on demand, feeds them material values and textures, and provides the
 * streaming buffers and state helpers that draws use. A material maps to a program name, which is
 * looked up in a cache or compiled from the base shader with matching defines; ApplyMaterial then
 * fills in that program's uniforms. The program must be current before its uniforms are set,
 * because glUniform calls write to the current program. Buffers remember the device generation
 * they were created in and abandon their GL names once it has changed.
 */
#include "engine/render/Gpu.h"

#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Shaders.h"
#include "engine/render/Texture.h"

namespace engine::gpu {
namespace {

// Values for the properties a material leaves unset, keyed by uniform name.
struct ShaderDefaults {
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, glm::vec4, std::less<>> vectors;
    std::map<std::string, std::vector<float>, std::less<>> floatArrays;
    std::map<std::string, std::shared_ptr<const Texture>, std::less<>> textures;
};

std::shared_ptr<const Texture> MakeParticleDot() {
    const int n = 32;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Pixel centres map to -1..1: of 32 columns, x = 0 gives -0.969 and x = 31 gives
            // 0.969.
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            // Fades from the centre to 0 at radius 1. Corners lie further out and would go
            // negative, which pow below cannot take with a fractional exponent.
            float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            uint8_t* p = &px[(y * n + x) * 4];
            p[0] = p[1] = p[2] = 255;
            // An exponent below 1 lifts the middle of the fade: a = 0.5 becomes 0.574, stored as
            // 146.
            p[3] = static_cast<uint8_t>(std::pow(a, 0.8f) * 255);
        }
    return std::make_shared<Texture>(n, n, std::move(px), "ParticleDot");
}

// Expects a base name, so the variants of a shader share one set of defaults. The table is built
// on the first call, particle texture included; an unlisted shader gets an empty set.
const ShaderDefaults& DefaultsFor(std::string_view shader) {
    static std::map<std::string, ShaderDefaults, std::less<>> table = [] {
        std::map<std::string, ShaderDefaults, std::less<>> t;
        glm::vec4 white(1), none(0);
        auto& toon = t["Toon"];
        toon.vectors = {{"_Color", white},
                        {"_DiffColor", white},
                        {"_ScreenColor", none},
                        {"_EmissionColor", none},
                        {"_RatioColor", glm::vec4(0.6f, 0.6f, 0.6f, 1)},
                        {"_MainTex_ST", glm::vec4(1, 1, 0, 0)}};
        toon.floats = {{"_ToonThreshold", 0.5f}, {"_ToonSmoothness", 0.03f},
                       {"_Ratio", 1e6f},         {"_RatioWorldBase", -1e6f},
                       {"_Cutoff", 0},           {"_SceneTextureBlend", 0}};
        toon.floatArrays = {{"_SpotLightIntensities", {0, 0, 0, 0}}};
        auto& unlit = t["Unlit"];
        unlit.vectors = {{"_Color", white},
                         {"_ScreenColor", none},
                         {"_SpotLightColor", white},
                         {"_MainTex_ST", glm::vec4(1, 1, 0, 0)}};
        unlit.floats = {{"_Cutoff", 0}, {"_SpotLightIntensity", 1}};
        auto& sky = t["Sky"];
        sky.vectors = {{"_TopColor", glm::vec4(0.22f, 0.5f, 0.92f, 1)},
                       {"_HorizonColor", glm::vec4(0.72f, 0.86f, 1.0f, 1)},
                       {"_BottomColor", glm::vec4(0.85f, 0.88f, 0.92f, 1)}};
        sky.floats = {{"_TopExponent", 0.6f}, {"_BottomExponent", 0.8f}};
        t["Particles"].vectors = {{"_Color", white}};
        t["Particles"].textures = {{"_MainTex", MakeParticleDot()}};
        t["Lines"].vectors = {{"_Color", white}};
        t["UI"].vectors = {{"_Color", white}};
        return t;
    }();
    static ShaderDefaults empty;
    auto it = table.find(shader);
    return it == table.end() ? empty : it->second;
}

// GLSL wants #version ahead of everything but comments and white space, so this text must come
// before the feature defines. The ES version also sets a float precision, which ES fragment
// shaders have no default for.
std::string Header() {
    return GraphicsDevice::IsGles() ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                    : "#version 330 core\n";
}

// A program's name is its shader's, followed by the features its material uses ("Toon/Cutoff").
// Each feature is compiled in only where used: a software rasteriser runs every instruction of a
// program for every pixel, branches on uniforms included, and compiles each variant with LLVM.
struct Feature {
    // The suffix is searched for in the program name; the define is what the shader source tests.
    std::string_view suffix, define;
};
constexpr Feature kCutoff{"/Cutoff", "ALPHA_CUTOFF"};  // discards: no depth test before shading
constexpr Feature kSpotLights{"/SpotLights", "SPOT_LIGHTS"};
constexpr Feature kSceneTexture{"/SceneTexture", "SCENE_TEXTURE"};
constexpr Feature kFeatures[] = {kCutoff, kSpotLights, kSceneTexture};

// Cuts at the first slash, so "Toon/Cutoff/SpotLights" gives "Toon". Without a slash, find returns
// npos and substr keeps the whole name.
std::string_view BaseName(std::string_view program) { return program.substr(0, program.find('/')); }

// Returns a shader the caller must delete, or 0 with `error` filled in.
GLuint Compile(GLenum type, std::string_view body, std::string_view name, std::string& error) {
    std::string src = Header();
    // Suffixes match anywhere in the name, in whatever order. A new suffix must not begin with an
    // existing one: "/CutoffSoft" would switch on ALPHA_CUTOFF too.
    for (const Feature& f : kFeatures)
        if (name.find(f.suffix) != std::string_view::npos)
            src.append("#define ").append(f.define).append(" 1\n");
    src += body;
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(name) + (type == GL_VERTEX_SHADER ? " vertex: " : " fragment: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Returns null on failure. Compile and link errors are logged here, but an unknown base shader is
// not: GetProgram reports that one.
std::unique_ptr<Program> Build(std::string_view name) {
    const shaders::Source* src = shaders::Find(BaseName(name));
    if (!src) return nullptr;
    std::string error;
    GLuint vs = Compile(GL_VERTEX_SHADER, src->vertex, name, error);
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, src->fragment, name, error) : 0;
    if (!vs || !fs) {
        Log::Error("Renderer: shader " + error);
        // Only the vertex shader can be left over here, as Compile deletes a shader that fails.
        if (vs) glDeleteShader(vs);
        return nullptr;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glLinkProgram(prog);
    // An attached shader is only marked for deletion, so the program keeps it until it is deleted
    // itself.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(prog, sizeof log, nullptr, log);
        Log::Error("Renderer: shader " + std::string(name) + " link: " + log);
        glDeleteProgram(prog);
        return nullptr;
    }
    return std::make_unique<Program>(prog, std::string(name));
}

// Owns the programs. ByName holds plain pointers into this map, so an entry must not be removed
// here while a name still leads to it.
std::map<std::string, std::unique_ptr<Program>, std::less<>>& Programs() {
    static std::map<std::string, std::unique_ptr<Program>, std::less<>> programs;
    return programs;
}
// Every name asked for, including unknown names resolved to the Toon fallback.
std::map<std::string, Program*, std::less<>>& ByName() {
    static std::map<std::string, Program*, std::less<>> names;
    return names;
}

}  // namespace

// Deleting needs a live device, so programs have to be released before it shuts down for their GL
// objects to be freed here.
Program::~Program() {
    if (GraphicsDevice::Ready()) glDeleteProgram(id_);
}

// A result of -1 is cached as well, so a uniform the program lacks is queried once and not on
// every draw.
GLint Program::Location(std::string_view uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    // GL needs a null-terminated name, which a string_view does not promise.
    std::string key(uniform);
    GLint loc = glGetUniformLocation(id_, key.c_str());
    locations_.emplace(std::move(key), loc);
    return loc;
}

// A uniform the program lacks is skipped, here and in the other overloads, so callers can set
// values without knowing which variant they have.
void Program::Set(std::string_view u, float v) {
    if (GLint l = Location(u); l >= 0) glUniform1f(l, v);
}
void Program::Set(std::string_view u, int v) {
    if (GLint l = Location(u); l >= 0) glUniform1i(l, v);
}
void Program::Set(std::string_view u, glm::vec2 v) {
    if (GLint l = Location(u); l >= 0) glUniform2f(l, v.x, v.y);
}
void Program::Set(std::string_view u, glm::vec3 v) {
    if (GLint l = Location(u); l >= 0) glUniform3f(l, v.x, v.y, v.z);
}
void Program::Set(std::string_view u, glm::vec4 v) {
    if (GLint l = Location(u); l >= 0) glUniform4f(l, v.x, v.y, v.z, v.w);
}
// glm stores matrices by column as GL expects, hence no transpose.
void Program::Set(std::string_view u, const glm::mat4& v) {
    if (GLint l = Location(u); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, &v[0][0]);
}
void Program::SetArray(std::string_view u, const glm::mat4* v, int count) {
    if (GLint l = Location(u); l >= 0) glUniformMatrix4fv(l, count, GL_FALSE, &v[0][0][0]);
}

// Does nothing when this program last had the same material at the same version. Otherwise it sets
// defaults, then material values, then the spot light count, and finally binds the textures.
void Program::ApplyMaterial(const Material& material, int firstUnit) {
    if (lastMaterial == &material && lastMaterialVersion == material.Version()) return;
    lastMaterial = &material;
    lastMaterialVersion = material.Version();
    const ShaderDefaults& d = DefaultsFor(BaseName(name_));
    // Uniforms keep their values between draws, so without the defaults a property missing from
    // this material would show the previous material's value.
    for (auto& [k, v] : d.floats)
        if (!material.floats.count(k)) Set(k, v);
    for (auto& [k, v] : d.vectors)
        if (!material.vectors.count(k)) Set(k, v);
    for (auto& [k, v] : d.floatArrays)
        if (!material.floatArrays.count(k))
            if (GLint l = Location(k); l >= 0) glUniform1fv(l, static_cast<GLsizei>(v.size()), v.data());
    for (auto& [k, v] : material.floats) Set(k, v);
    for (auto& [k, v] : material.vectors) Set(k, v);
    // At most 4 elements are sent: an array of 6 uploads its first 4.
    for (auto& [k, v] : material.floatArrays)
        if (GLint l = Location(k); l >= 0 && !v.empty())
            glUniform1fv(l, static_cast<GLsizei>(std::min<size_t>(v.size(), 4)), v.data());
    for (auto& [k, v] : material.vectorArrays)
        if (GLint l = Location(k); l >= 0 && !v.empty())
            glUniform4fv(l, static_cast<GLsizei>(std::min<size_t>(v.size(), 4)), &v[0].x);
    // The count is the index of the last lit slot plus one, so dark slots before it are included:
    // intensities {0, 2, 0, 0} give 2. It is 0 without the array.
    if (GLint l = Location("u_SpotLightCount"); l >= 0) {
        int count = 0;
        if (auto it = material.floatArrays.find("_SpotLightIntensities"); it != material.floatArrays.end())
            for (size_t i = 0; i < std::min<size_t>(it->second.size(), 4); ++i)
                if (it->second[i] > 0) count = int(i) + 1;
        glUniform1i(l, count);
    }

    // The sampler list is read from the linked program once, on the first apply. Names starting
    // with "u_" are left out, so this method does not assign units to them.
    if (samplers_.empty()) {
        GLint count = 0;
        glGetProgramiv(id_, GL_ACTIVE_UNIFORMS, &count);
        for (GLint i = 0; i < count; ++i) {
            char buf[128];
            GLint size;
            GLenum type;
            glGetActiveUniform(id_, i, sizeof buf, nullptr, &size, &type, buf);
            if (type == GL_SAMPLER_2D && std::string_view(buf).rfind("u_", 0) != 0)
                samplers_.push_back({buf, glGetUniformLocation(id_, buf)});
        }
        if (samplers_.empty()) samplers_.push_back({"", -1});  // marks "looked"
    }
    int unit = firstUnit;
    for (auto& [k, loc] : samplers_) {
        // Skips the marker entry of a program without material samplers.
        if (loc < 0) continue;
        // The material's own texture comes first, then the shader's default; if both are missing,
        // BindTexture uses white.
        std::shared_ptr<const Texture> tex = material.GetTexture(k);
        if (!tex) {
            auto it = d.textures.find(k);
            if (it != d.textures.end()) tex = it->second;
        }
        BindTexture(unit, tex.get());
        glUniform1i(loc, unit);
        // Units follow the order of the list: with firstUnit 1, three samplers take units 1, 2 and
        // 3, and unit 0 is untouched.
        ++unit;
    }
}

// The outcome is stored under the requested name whatever it is, so a name that fails is not
// compiled again on each draw. If "Toon" itself fails, the result is null and stays so until
// ReleasePrograms.
Program* GetProgram(std::string_view shaderName) {
    if (!GraphicsDevice::Ready()) return nullptr;
    auto& names = ByName();
    if (auto it = names.find(shaderName); it != names.end()) return it->second;
    Program* result = nullptr;
    if (std::unique_ptr<Program> p = Build(shaderName)) {
        result = p.get();
        Programs().emplace(std::string(shaderName), std::move(p));
    } else if (shaderName != "Toon") {
        // A shader that exists but failed to build was already logged by Build, so only an unknown
        // name is reported.
        if (!shaders::Find(BaseName(shaderName)))
            Log::Warning("Renderer: unknown shader '" + std::string(shaderName) + "'; drawing with Toon");
        // Recurses once at most, because "Toon" does not enter this branch. A failed variant such
        // as "Toon/Cutoff" also ends up with plain "Toon".
        result = GetProgram("Toon");
    }
    names.emplace(std::string(shaderName), result);
    return result;
}

Program* GetProgram(const Material& material) {
    const std::string& shader = material.Shader();
    const bool toon = shader == "Toon";
    // Other shaders have no variants and go by their plain name.
    if (!toon && shader != "Unlit") return GetProgram(shader);
    auto cutoff = material.floats.find("_Cutoff");
    const bool cut = cutoff != material.floats.end() && cutoff->second > 0;
    // By the properties' presence, not their values: a search light dimming to 0 keeps its program.
    const bool spot = toon && material.floatArrays.count("_SpotLightIntensities");
    const bool scene = toon && material.textures.count("_SceneTexture");
    if (!cut && !spot && !scene) return GetProgram(shader);
    // Kept: a variant is looked up every draw, and a fresh name would allocate each time.
    static std::string name;
    // Suffixes are added in a fixed order so that each combination has one name: Toon with a
    // cutoff of 0.5 and a scene texture gives "Toon/Cutoff/SceneTexture". The shared string means
    // calls must not overlap between threads.
    name.assign(shader);
    if (cut) name.append(kCutoff.suffix);
    if (spot) name.append(kSpotLights.suffix);
    if (scene) name.append(kSceneTexture.suffix);
    return GetProgram(name);
}

// Both maps are emptied together, since the names point at programs the other map owns. Call it
// while the device is still ready, or the destructors skip the GL deletion.
void ReleasePrograms() {
    ByName().clear();
    Programs().clear();
}

// Makes the next ApplyMaterial on each program set its uniforms and bind its textures again. Its
// check compares only the material and version, and cannot tell that other code has rebound the
// texture units.
void ResetProgramState() {
    for (auto& [k, p] : Programs())
        if (p) {
            p->lastMaterial = nullptr;
            p->lastMaterialVersion = ~0ull;
        }
}

// Leaves `unit` as the active texture unit.
void BindTexture(int unit, const Texture* texture) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture ? texture->GlHandle() : Texture::White()->GlHandle());
}

DynamicBuffer::~DynamicBuffer() {
    // After a generation change, the same numbers could name other objects in the new context, so
    // they are not deleted.
    if (vao_ && GraphicsDevice::Ready() && generation_ == GraphicsDevice::Generation()) {
        glDeleteBuffers(1, &vbo_);
        glDeleteVertexArrays(1, &vao_);
    }
}

bool DynamicBuffer::Upload(const std::vector<DynamicVertex>& vertices) {
    if (vertices.empty()) return false;
    // Names from an earlier generation are forgotten without deletion, and the code below creates
    // new ones.
    if (generation_ != GraphicsDevice::Generation()) {
        vao_ = vbo_ = 0;
        capacity_ = 0;
        generation_ = GraphicsDevice::Generation();
    }
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        GLsizei stride = sizeof(DynamicVertex);
        glEnableVertexAttribArray(0);
        // The VAO remembers these pointers and their buffer, so they are set once. Growing the
        // store later keeps the buffer's name and leaves them valid. The locations must match the
        // shaders' inputs; location 1 is left disabled.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(DynamicVertex, position));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(DynamicVertex, uv));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(DynamicVertex, color));
    }
    glBindVertexArray(vao_);
    // The array buffer binding is not part of the VAO, so it has to be set on each upload.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    size_t bytes = vertices.size() * sizeof(DynamicVertex);
    if (bytes > capacity_) {
        // Doubling leaves room to grow: a first upload of 100 vertices reserves 200, and later
        // lists up to that size reuse the store.
        capacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    // Writes from the start, replacing the previous list, so draw that one before uploading the
    // next.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
    return true;
}

void DynamicBuffer::Bind() { glBindVertexArray(vao_); }

InstanceBuffer::~InstanceBuffer() {
    if (vbo_ && GraphicsDevice::Ready() && generation_ == GraphicsDevice::Generation())
        glDeleteBuffers(1, &vbo_);
}

void InstanceBuffer::Upload(const std::vector<glm::mat4>& matrices) {
    if (generation_ != GraphicsDevice::Generation()) {
        vbo_ = 0;
        capacity_ = 0;
        generation_ = GraphicsDevice::Generation();
    }
    if (!vbo_) glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    size_t bytes = matrices.size() * sizeof(glm::mat4);
    if (bytes > capacity_) {
        // Reserves at least 64 matrices: 10 reserve 64, while 40 reserve 80.
        capacity_ = std::max<size_t>(bytes * 2, 64 * sizeof(glm::mat4));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), matrices.data());
}

// Needs an Upload first and the target VAO bound, since the pointers are recorded in that VAO.
// Shifting the pointers selects the first instance, as GL 3.3 and ES 3.0 have no base-instance
// draw calls.
void InstanceBuffer::BindAt(size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    for (int i = 0; i < 4; ++i) {
        GLuint loc = 4 + i;
        glEnableVertexAttribArray(loc);
        // A mat4 input takes four vec4 locations, one per column. For first = 3, column 1 starts
        // at byte 3 * 64 + 16 = 208.
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                              (void*)(first * sizeof(glm::mat4) + i * sizeof(glm::vec4)));
        // Advances once per instance instead of once per vertex.
        glVertexAttribDivisor(loc, 1);
    }
}

void ApplyBlend(const Material& m) {
    switch (m.blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that coverage builds up: 0.5 drawn over 0.5 leaves
            // 0.75, where the colour factors would leave 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Adds colour scaled by source alpha and leaves the target's alpha unchanged.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
    // The mask also governs glClear, so a depth clear after a material without zWrite needs it
    // turned on again.
    glDepthMask(m.zWrite ? GL_TRUE : GL_FALSE);
    // The scene passes draw with the depth test on; only a material that opts out turns it off.
    if (m.zTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
}

void ApplyCull(const Material& m) {
    // Triangles whose cross(b - a, c - a) points outwards appear clockwise through our left-handed
    // projection, so clockwise is the front.
    glFrontFace(GL_CW);
    switch (m.cull) {
        // With clockwise as the front, this drops triangles that appear counter-clockwise on
        // screen.
        case CullMode::Back:
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            break;
        case CullMode::Front:
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT);
            break;
        case CullMode::Off:
            glDisable(GL_CULL_FACE);
            break;
    }
}

void DrawFullScreen(bool counted) {
    static GLuint vao = 0;
    static uint32_t generation = 0;
    // A core profile refuses to draw without a bound VAO, even though no attributes are read. It
    // is created again for each device generation, because the old name means nothing in a new
    // context.
    if (!vao || generation != GraphicsDevice::Generation()) {
        glGenVertexArrays(1, &vao);
        generation = GraphicsDevice::Generation();
    }
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    if (counted) CountDraw(1);
}

// Counts one draw call however many triangles are passed, so call it once per GL draw.
void CountDraw(int triangles) {
    FrameStats& s = GraphicsDevice::CurrentFrameStats();
    ++s.drawCalls;
    s.triangles += triangles;
}

}  // namespace engine::gpu
