// Template types and asset loaders of the renderer.

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/Reflection.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

// An EnumNames table pairs enum values with the text that stands for them. These specialisations,
// like the FieldCodec ones further down, must stay above RegisterRenderTypes: C++ does not allow a
// template to be specialised for a type after it has been instantiated for it.
template <>
struct EnumNames<CameraClearFlags> {
    // The element count is written by hand. Adding a row without raising it fails to compile, but
    // raising it without adding a row compiles and leaves a last entry whose name is a null
    // pointer. The same holds for the tables below.
    static constexpr std::array<std::pair<CameraClearFlags, const char*>, 4> values{
        {{CameraClearFlags::Skybox, "Skybox"},
         {CameraClearFlags::SolidColor, "SolidColor"},
         {CameraClearFlags::Depth, "Depth"},
         {CameraClearFlags::Nothing, "Nothing"}}};
};
template <>
struct EnumNames<LightType> {
    static constexpr std::array<std::pair<LightType, const char*>, 3> values{
        {{LightType::Directional, "Directional"}, {LightType::Point, "Point"}, {LightType::Spot, "Spot"}}};
};
template <>
struct EnumNames<LightShadows> {
    static constexpr std::array<std::pair<LightShadows, const char*>, 3> values{
        {{LightShadows::None, "None"}, {LightShadows::Hard, "Hard"}, {LightShadows::Soft, "Soft"}}};
};
template <>
struct EnumNames<ParticleStopAction> {
    static constexpr std::array<std::pair<ParticleStopAction, const char*>, 4> values{
        {{ParticleStopAction::None, "None"},
         {ParticleStopAction::Disable, "Disable"},
         {ParticleStopAction::Destroy, "Destroy"},
         {ParticleStopAction::Deactivate, "Deactivate"}}};
};
template <>
struct EnumNames<ParticleShape> {
    static constexpr std::array<std::pair<ParticleShape, const char*>, 4> values{
        {{ParticleShape::Point, "Point"},
         {ParticleShape::Sphere, "Sphere"},
         {ParticleShape::Hemisphere, "Hemisphere"},
         {ParticleShape::Cone, "Cone"}}};
};
template <>
struct EnumNames<ParticleSpace> {
    static constexpr std::array<std::pair<ParticleSpace, const char*>, 2> values{
        {{ParticleSpace::Local, "Local"}, {ParticleSpace::World, "World"}}};
};

/// A number (constant) or [min, max].
template <>
struct FieldCodec<MinMax> {
    // A lone 3 is stored as {3, 3} and [1, 4] as {1, 4}. The output is assigned only after a
    // successful read, so a bad value leaves it as it was. For anything but a number, the vec2
    // reader's own message is replaced by one that names both accepted forms.
    [[nodiscard]] static std::string Read(const nlohmann::json& j, MinMax& out, BindContext& ctx) {
        if (j.is_number()) {
            float v = 0;
            std::string e = FieldCodec<float>::Read(j, v, ctx);
            if (e.empty()) out = {v, v};
            return e;
        }
        glm::vec2 v;
        std::string e = FieldCodec<glm::vec2>::Read(j, v, ctx);
        if (!e.empty()) return "expected a number or [min, max]";
        out = {v.x, v.y};
        return {};
    }
};

template <>
struct FieldCodec<ParticleBurst> {
    // Both keys are optional, and a missing one keeps the value `out` already had. The time is
    // written before the count is read, so a bad count returns an error with the new time already
    // in place.
    [[nodiscard]] static std::string Read(const nlohmann::json& j, ParticleBurst& out, BindContext& ctx) {
        if (!j.is_object()) return "expected {\"time\": seconds, \"count\": n}";
        if (j.contains("time"))
            if (auto e = FieldCodec<float>::Read(j["time"], out.time, ctx); !e.empty()) return "time: " + e;
        if (j.contains("count"))
            if (auto e = FieldCodec<int>::Read(j["count"], out.count, ctx); !e.empty()) return "count: " + e;
        return {};
    }
};

/// A mesh asset path, or a primitive: "Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Cone", "Quad"
/// (also {"primitive": "Cube"}).
[[nodiscard]] std::string ReadMeshField(const nlohmann::json& j, std::shared_ptr<const Mesh>& out,
                                        BindContext& ctx) {
    // `prim` holds the candidate primitive name from either form of input, and stays empty for
    // other JSON, including an object whose "primitive" is not a string.
    std::string prim;
    if (j.is_string()) prim = j.get<std::string>();
    if (j.is_object() && j.contains("primitive") && j["primitive"].is_string())
        prim = j["primitive"].get<std::string>();
    // Primitives are tried before asset paths, so a string that Mesh::Primitive knows never
    // reaches the asset lookup. A string it does not know is not an error yet; it falls through
    // and is read as a path.
    if (!prim.empty())
        if (auto m = Mesh::Primitive(prim)) {
            out = m;
            return {};
        }
    // An object with a "primitive" key can only mean a primitive, so it stops here instead of
    // being tried as an asset. A non-string value such as {"primitive": 5} also ends here, with an
    // empty name in the message.
    if (j.is_object() && j.contains("primitive")) return "unknown primitive '" + prim + "'";
    return FieldCodec<std::shared_ptr<const Mesh>>::Read(j, out, ctx);
}

template <>
struct FieldCodec<BonePart> {
    [[nodiscard]] static std::string Read(const nlohmann::json& j, BonePart& out, BindContext& ctx) {
        if (!j.is_object())
            return "expected {\"bone\": {\"ref\": ...}, \"mesh\": ..., \"offset\", \"rotation\", \"scale\"}";
        if (j.contains("bone"))
            if (auto e = FieldCodec<Ref<SceneObject>>::Read(j["bone"], out.bone, ctx); !e.empty())
                return "bone: " + e;
        // The mesh is the one required key: a part without a bone or a placement is accepted and
        // keeps the defaults of `out`, but a part without a mesh is refused.
        if (!j.contains("mesh")) return "mesh: missing";
        if (auto e = ReadMeshField(j["mesh"], out.mesh, ctx); !e.empty()) return "mesh: " + e;
        // The three placement fields share one type, so a single loop can read them through
        // pointers, with the key doubling as the prefix of the error. A field of another type
        // could not join this list, because the elements of a braced list must all have the same
        // type.
        for (auto [key, field] : {std::pair{"offset", &out.offset}, std::pair{"rotation", &out.rotation},
                                  std::pair{"scale", &out.scale}})
            if (j.contains(key))
                if (auto e = FieldCodec<glm::vec3>::Read(j[key], *field, ctx); !e.empty())
                    return std::string(key) + ": " + e;
        return {};
    }
};

namespace {

// Cuts at the first dot, unlike std::filesystem's stem(), which drops only the last extension:
// "wood.mat.json" gives "wood", not "wood.mat". A name with no dot is kept whole, since substr
// accepts npos as a length.
std::string StemOf(const std::filesystem::path& file) {
    std::string s = file.filename().string();
    return s.substr(0, s.find('.'));
}

// A material file that cannot be used still loads, as the loud fallback: the level plays and the
// fault shows on screen, with one error naming the file and what is wrong in it.
std::shared_ptr<const Material> LoadMaterial(const std::filesystem::path& file, const std::string& path) {
    // Reading and parsing report into the same `error`, and `m` stays null if either fails, so the
    // single check below covers both cases.
    std::string error;
    std::shared_ptr<Material> m;
    // Textures named inside the material are fetched through Resources while it is being parsed,
    // so loading a material can trigger texture loads.
    if (auto text = Resources::ReadFile(file, Resources::kMaxTextBytes, error))
        m = Material::FromJson(*text, StemOf(file), &error,
                               [](const std::string& p) { return Resources::Load<Texture>(p); });
    if (m) return m;
    Log::Error("Material '" + path + "' (" + file.filename().string() + "): " + error +
               "; it is drawn magenta until the file is fixed");
    return Material::LoudFallback(StemOf(file));
}

std::shared_ptr<const Mesh> LoadMesh(const std::filesystem::path& file, const std::string& path) {
    std::string error;
    auto text = Resources::ReadFile(file, Resources::kMaxTextBytes, error);
    if (!text) {
        Log::Error("Mesh '" + path + "': " + error);
        return nullptr;
    }
    auto m = Mesh::FromJson(*text, StemOf(file), &error);
    if (!m) Log::Error("Mesh '" + path + "': " + error);
    return m;
}

// Passes on whatever LoadFile returns and adds no message of its own, which is why the asset path
// goes unused.
std::shared_ptr<const Texture> LoadTexture(const std::filesystem::path& file, const std::string&) {
    return Texture::LoadFile(file);
}

// A sprite is a whole image; an optional "<name>.sprite.json" beside it gives its border, pixels per
// unit and filter. A bad settings file is reported and ignored: the sprite still shows, plain.
std::shared_ptr<const Sprite> LoadSprite(const std::filesystem::path& file, const std::string& path) {
    auto tex = Texture::LoadFile(file);
    if (!tex) return nullptr;
    auto sprite = Sprite::FromTexture(tex, StemOf(file));
    std::filesystem::path side = file;
    // Only the last extension is replaced, so "hero.png" looks for "hero.sprite.json" and
    // "hero.red.png" for "hero.red.sprite.json". The sprite's own name is shorter in the second
    // case, because StemOf cuts at the first dot.
    side.replace_extension(".sprite.json");
    // The error_code overload of exists() does not throw on a file system error. It returns false,
    // so a settings file that cannot be checked counts as absent.
    std::error_code ec;
    if (std::filesystem::exists(side, ec)) {
        std::string error;
        auto text = Resources::ReadFile(side, 1 << 20, error);
        // The filter belongs to the texture, not the sprite, so it travels through a local: it
        // starts at the texture's current mode, ApplySettings may change it, and it is stored back
        // below. When the file could not be read, the store changes nothing.
        FilterMode filter = tex->filterMode;
        if (text) error = Sprite::ApplySettings(*text, *sprite, filter);
        if (!error.empty())
            Log::Error("Sprite '" + path + "': " + side.filename().string() + ": " + error +
                       "; the settings file is ignored");
        tex->filterMode = filter;
    }
    return sprite;
}

}  // namespace

namespace {
std::string ReadBlendShapeWeights(const nlohmann::json& j, BlendShapeWeights& weights, BindContext& ctx) {
    // The whole array is parsed before any weight is set, so a value of the wrong type changes
    // nothing. Index i in the array is blend shape i, and shapes past the end of the array are not
    // touched here.
    std::vector<float> values;
    if (std::string e = FieldCodec<std::vector<float>>::Read(j, values, ctx); !e.empty()) return e;
    for (size_t i = 0; i < values.size(); ++i) {
        // The range is checked one weight at a time, so those before a bad one are already set:
        // [20, 150] sets weight 0 to 20 and then reports weight 1. The upper limit in the message
        // is literal text and has to be kept in step with kMaxBlendShapeWeight.
        if (values[i] < 0 || values[i] > kMaxBlendShapeWeight)
            return "weight " + std::to_string(i) + " is " + std::to_string(values[i]) +
                   "; blend shape weights go from 0 to 100";
        weights.Set(static_cast<int>(i), values[i]);
    }
    return std::string();
}
}  // namespace

// Loaders are registered per asset type, so .png and .jpg can serve both Texture and Sprite, and
// the type asked for decides which one is built.
void RegisterRenderTypes() {
    Resources::RegisterLoader<Material>({".mat.json"}, LoadMaterial);
    Resources::RegisterLoader<Mesh>({".mesh.json"}, LoadMesh, true);
    Resources::RegisterLoader<Texture>({".png", ".jpg"}, LoadTexture, true);
    Resources::RegisterLoader<Sprite>({".png", ".jpg"}, LoadSprite, true);

    // Materials can be given in two ways: "materials" fills the whole slot list directly, while
    // "material" sets the first slot only and leaves the others alone.
    TypeBuilder<Renderer>("Renderer")
        .Field("materials", &Renderer::sharedMaterials)
        .CustomField("material",
                     [](Renderer& r, const nlohmann::json& j, BindContext& ctx) {
                         std::shared_ptr<const Material> m;
                         std::string e = FieldCodec<std::shared_ptr<const Material>>::Read(j, m, ctx);
                         // Going through the setter creates slot 0 when the list is empty and
                         // drops any private copy made for it. On a read error the renderer is
                         // left unchanged.
                         if (e.empty()) r.SetSharedMaterial(m);
                         return e;
                     })
        .Field("castShadows", &Renderer::castShadows)
        .Field("receiveShadows", &Renderer::receiveShadows)
        .Field("sortingOrder", &Renderer::sortingOrder);
    // "mesh" needs a custom reader because ReadMeshField also accepts primitive names, which the
    // plain mesh asset codec would not get to see.
    TypeBuilder<MeshRenderer>("MeshRenderer")
        .Base<Renderer>()
        .CustomField("mesh", [](MeshRenderer& r, const nlohmann::json& j,
                                BindContext& ctx) { return ReadMeshField(j, r.mesh, ctx); })
        .CustomField("blendShapeWeights", [](MeshRenderer& r, const nlohmann::json& j, BindContext& ctx) {
            return ReadBlendShapeWeights(j, r.blendShapes, ctx);
        });
    TypeBuilder<SkinnedMeshRenderer>("SkinnedMeshRenderer")
        .Base<Renderer>()
        .Field("parts", &SkinnedMeshRenderer::parts)
        .Field("useLocalBounds", &SkinnedMeshRenderer::useLocalBounds)
        .CustomField("blendShapeWeights",
                     [](SkinnedMeshRenderer& r, const nlohmann::json& j, BindContext& ctx) {
                         return ReadBlendShapeWeights(j, r.blendShapes, ctx);
                     })
        .CustomField("localBounds", [](SkinnedMeshRenderer& r, const nlohmann::json& j, BindContext& ctx) {
            // The plain literal is wrapped in std::string because a lambda without a declared
            // return type must deduce the same type from every return, and the error paths below
            // already yield std::string.
            if (!j.is_object() || !j.contains("center") || !j.contains("size"))
                return std::string("expected {\"center\": [x,y,z], \"size\": [x,y,z]}");
            glm::vec3 c, s;
            if (auto e = FieldCodec<glm::vec3>::Read(j["center"], c, ctx); !e.empty()) return "center: " + e;
            if (auto e = FieldCodec<glm::vec3>::Read(j["size"], s, ctx); !e.empty()) return "size: " + e;
            // Templates give a centre and a full size, while the bounds are built from two
            // corners: centre [0, 1, 0] with size [2, 2, 2] becomes [-1, 0, -1] to [1, 2, 1].
            r.localBounds = {c - s * 0.5f, c + s * 0.5f};
            // Giving bounds also switches them on, so a template does not have to set
            // "useLocalBounds" as well.
            r.useLocalBounds = true;
            return std::string();
        });
    // The cast on Stop selects the overload that takes a bool by its exact signature, so changing
    // that signature breaks the build here rather than binding another function.
    TypeBuilder<ParticleSystem>("ParticleSystem")
        .Base<Renderer>()
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startRotation", &ParticleSystem::startRotation)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("colorOverLifetimeStart", &ParticleSystem::colorOverLifetimeStart)
        .Field("colorOverLifetimeEnd", &ParticleSystem::colorOverLifetimeEnd)
        .Field("sizeOverLifetimeEnd", &ParticleSystem::sizeOverLifetimeEnd)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("drag", &ParticleSystem::drag)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("stopAction", &ParticleSystem::stopAction)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Method("Play", &ParticleSystem::Play)
        .Method("Clear", &ParticleSystem::Clear)
        .Method("Stop", static_cast<void (ParticleSystem::*)(bool)>(&ParticleSystem::Stop))
        .Method("Emit", &ParticleSystem::Emit);
    TypeBuilder<TrailRenderer>("TrailRenderer")
        .Base<Renderer>()
        .Field("time", &TrailRenderer::time)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("startColor", &TrailRenderer::startColor)
        .Field("endColor", &TrailRenderer::endColor)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("emitting", &TrailRenderer::emitting)
        .Method("SetTime", &TrailRenderer::SetTime)
        .Method("Clear", &TrailRenderer::Clear);
    TypeBuilder<LineRenderer>("LineRenderer")
        .Base<Renderer>()
        .Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor);
    TypeBuilder<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .CustomField("targetTexture", [](Camera& c, const nlohmann::json& j, BindContext& ctx) {
            // An explicit null is valid and detaches the target, which differs from leaving the
            // key out: then this reader has nothing to act on.
            if (j.is_null()) {
                c.targetTexture.reset();
                return std::string();
            }
            glm::vec2 size;
            // The order of these tests matters. The object check guards the key lookup, and `size`
            // has no value until the read succeeds, so the range comparisons must come after it.
            if (!j.is_object() || !j.contains("size") ||
                !FieldCodec<glm::vec2>::Read(j["size"], size, ctx).empty() || size.x < 1 || size.y < 1 ||
                size.x > 8192 || size.y > 8192)
                return std::string("expected {\"size\": [width, height]} with sides 1..8192");
            // Fractions are cut off, so [640.9, 360] makes a 640 by 360 texture. The lower limit
            // of 1 was tested before this cast, so a side cannot end up as 0. Each camera read
            // this way gets a texture of its own.
            c.targetTexture = std::make_shared<RenderTexture>(int(size.x), int(size.y));
            return std::string();
        });
    TypeBuilder<Skybox>("Skybox").Field("material", &Skybox::material);
    TypeBuilder<Light>("Light")
        .Field("lightType", &Light::type)  // "type" names the component in templates
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("shadowBias", &Light::shadowBias)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle);
    TypeBuilder<PostProcessVolume>("PostProcessVolume")
        .Field("weight", &PostProcessVolume::weight)
        .Field("exposure", &PostProcessVolume::exposure)
        .Field("contrast", &PostProcessVolume::contrast)
        .Field("saturation", &PostProcessVolume::saturation)
        .Field("colorFilter", &PostProcessVolume::colorFilter)
        .Field("vignette", &PostProcessVolume::vignette);
}

}  // namespace engine
