#pragma once
// Material: a shader name plus a bag of named properties ("_Color", "_MainTex", "_ScreenColor",
// "_Ratio", arrays such as "_SpotLightPositions"). Shared materials are immutable assets; a renderer
// makes its own copy when a script asks to change one (Renderer::GetMaterial).
//
// Built-in shaders: "Toon" (lit, shadowed), "Unlit", "Sky" (gradient), "Particles", "Lines", "UI".

#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

enum class BlendMode { Opaque, Alpha, Additive };
enum class CullMode { Back, Front, Off };

class Material {
  public:
    explicit Material(std::string shader = "Toon", std::string name = "");
    /// A copy with its own identity (batching keeps copies apart).
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    std::string name;
    const std::string& Shader() const { return shader_; }
    void SetShader(std::string shader) { shader_ = std::move(shader); }

    /// Draw order: below 2500 opaque, 2500+ after the sky, 3000+ transparent (back to front).
    int renderQueue = 2000;
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool zWrite = true;
    /// False: drawn over whatever is in front (markers that must never sink into the ground).
    bool zTest = true;
    bool castShadows = true;

    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property, float fallback = 0) const;
    /// Colours and vectors share one store.
    void SetColor(std::string_view property, glm::vec4 value);
    glm::vec4 GetColor(std::string_view property, glm::vec4 fallback = glm::vec4(1)) const;
    void SetVector(std::string_view property, glm::vec4 value) { SetColor(property, value); }
    glm::vec4 GetVector(std::string_view property) const { return GetColor(property, glm::vec4(0)); }
    void SetTexture(std::string_view property, std::shared_ptr<const Texture> texture);
    std::shared_ptr<const Texture> GetTexture(std::string_view property) const;
    void SetFloatArray(std::string_view property, std::vector<float> values);
    void SetVectorArray(std::string_view property, std::vector<glm::vec4> values);
    bool HasProperty(std::string_view property) const;

    /// "_Color" and "_MainTex".
    glm::vec4 Color() const { return GetColor("_Color"); }
    void SetColor(glm::vec4 c) { SetColor("_Color", c); }
    std::shared_ptr<const Texture> MainTexture() const { return GetTexture("_MainTex"); }

    /// Unique per material object; the renderer batches draws by it.
    uint64_t Id() const { return id_; }
    /// Bumped on every property change.
    uint64_t Version() const { return version_; }

    /// Parses the ".mat.json" format:
    ///   {"shader": "Toon", "queue": 2000, "blend": "Opaque"|"Alpha"|"Additive",
    ///    "cull": "Back"|"Front"|"Off", "zWrite": true, "zTest": true, "castShadows": true,
    ///    "properties": {"_Color": [r,g,b,a], "_Ratio": 0.5, "_MainTex": "Textures/Checker",
    ///                   "_SpotLightIntensities": {"floats": [...]}, "_SpotLightColors": [[r,g,b,a], ...]}}
    /// Numbers are floats, arrays of 3 or 4 numbers colours/vectors, strings texture resource paths
    /// resolved by `loadTexture`. Returns null with the reason in `error`.
    using TextureLoader = std::function<std::shared_ptr<const Texture>(const std::string& path)>;
    static std::shared_ptr<Material> FromJson(std::string_view text, std::string name, std::string* error,
                                              const TextureLoader& loadTexture = {});
    /// The material renderers fall back to when none is set (white toon).
    static const std::shared_ptr<const Material>& Default();
    /// A new unlit magenta material named `name`: what a material file that fails to load is drawn
    /// with, so the fault shows on screen instead of stopping the level.
    static std::shared_ptr<Material> LoudFallback(std::string name);
    /// The colour of LoudFallback materials.
    static constexpr glm::vec4 kLoudColor{1, 0, 1, 1};

    // Read by the renderer.
    using Less = std::less<>;
    std::map<std::string, float, Less> floats;
    std::map<std::string, glm::vec4, Less> vectors;
    std::map<std::string, std::shared_ptr<const Texture>, Less> textures;
    std::map<std::string, std::vector<float>, Less> floatArrays;
    std::map<std::string, std::vector<glm::vec4>, Less> vectorArrays;

  private:
    std::string shader_;
    uint64_t id_;
    uint64_t version_ = 0;
};

/// A sky material: "Sky" shader with top, horizon and bottom colours.
std::shared_ptr<Material> MakeSkyMaterial(glm::vec4 top, glm::vec4 horizon, glm::vec4 bottom);

}  // namespace engine
