/*
 * Stores a material's shader name, draw state and named properties, and builds materials from JSON
 * text. The setters go through Put and raise the version, while each constructed material, copies
 * included, draws a fresh id from one shared counter. FromJson starts from the defaults, applies
 * the members it finds and hands back either a complete material or null with a reason.
 */
#include "engine/render/Material.h"

#include <atomic>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/assets/JsonRead.h"

namespace engine {
namespace {
// Atomic, so materials built on different threads still get distinct ids. Counting starts at 1.
std::atomic<uint64_t> nextId{1};

// Inserts or replaces. The map's transparent comparison lets find take the string_view directly,
// so a std::string is built only when the key is new.
template <class M, class V>
void Put(M& map, std::string_view key, V value) {
    auto it = map.find(key);
    if (it == map.end())
        map.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
}
}  // namespace

Material::Material(std::string shader, std::string n)
    : name(std::move(n)), shader_(std::move(shader)), id_(nextId++) {}

// Written by hand because the id must be new. A field added to the class has to be added here too,
// or copies silently lose it. The version is left out and starts again at 0; textures are shared
// with the source, not duplicated.
Material::Material(const Material& o)
    : name(o.name),
      renderQueue(o.renderQueue),
      blend(o.blend),
      cull(o.cull),
      zWrite(o.zWrite),
      zTest(o.zTest),
      castShadows(o.castShadows),
      floats(o.floats),
      vectors(o.vectors),
      textures(o.textures),
      floatArrays(o.floatArrays),
      vectorArrays(o.vectorArrays),
      shader_(o.shader_),
      id_(nextId++) {}

void Material::SetFloat(std::string_view p, float v) {
    Put(floats, p, v);
    // Raised even when the new value equals the old one.
    ++version_;
}
float Material::GetFloat(std::string_view p, float fallback) const {
    auto it = floats.find(p);
    return it == floats.end() ? fallback : it->second;
}
void Material::SetColor(std::string_view p, glm::vec4 v) {
    Put(vectors, p, v);
    ++version_;
}
glm::vec4 Material::GetColor(std::string_view p, glm::vec4 fallback) const {
    auto it = vectors.find(p);
    return it == vectors.end() ? fallback : it->second;
}
void Material::SetTexture(std::string_view p, std::shared_ptr<const Texture> t) {
    Put(textures, p, std::move(t));
    ++version_;
}
// Null means either no such property or one that was set to null; HasProperty tells the two apart.
std::shared_ptr<const Texture> Material::GetTexture(std::string_view p) const {
    auto it = textures.find(p);
    return it == textures.end() ? nullptr : it->second;
}
void Material::SetFloatArray(std::string_view p, std::vector<float> v) {
    Put(floatArrays, p, std::move(v));
    ++version_;
}
void Material::SetVectorArray(std::string_view p, std::vector<glm::vec4> v) {
    Put(vectorArrays, p, std::move(v));
    ++version_;
}
// Looks through the five stores, which are separate: the same name can exist as a float and as a
// texture at once.
bool Material::HasProperty(std::string_view p) const {
    return floats.count(p) || vectors.count(p) || textures.count(p) || floatArrays.count(p) ||
           vectorArrays.count(p);
}

// Built on first call and shared from then on, so it has one id throughout; it is const because
// its users must not change it for each other.
const std::shared_ptr<const Material>& Material::Default() {
    static const std::shared_ptr<const Material> m = std::make_shared<Material>("Toon", "Default");
    return m;
}

std::shared_ptr<Material> Material::LoudFallback(std::string name) {
    auto m = std::make_shared<Material>("Unlit", std::move(name));
    m->SetColor("_Color", kLoudColor);
    return m;
}

std::shared_ptr<Material> MakeSkyMaterial(glm::vec4 top, glm::vec4 horizon, glm::vec4 bottom) {
    auto m = std::make_shared<Material>("Sky", "Sky");
    m->SetColor("_TopColor", top);
    m->SetColor("_HorizonColor", horizon);
    m->SetColor("_BottomColor", bottom);
    return m;
}

namespace {
// Accepts 3 or 4 numbers, and a missing fourth stays 1: [1, 0, 0] reads as (1, 0, 0, 1). The
// output is written only on success, so a failed read leaves the caller's value alone.
bool ReadVec4(const nlohmann::json& a, glm::vec4& out) {
    if (!a.is_array() || a.size() < 3 || a.size() > 4) return false;
    glm::vec4 v(0, 0, 0, 1);
    for (size_t i = 0; i < a.size(); ++i)
        if (!json_read::Float(a[i], v[int(i)])) return false;
    out = v;
    return true;
}
}  // namespace

std::shared_ptr<Material> Material::FromJson(std::string_view text, std::string matName, std::string* error,
                                             const TextureLoader& loadTexture) {
    // Stores the reason if the caller gave a place for it and yields null, so each check can
    // report and leave in one statement. The material built so far is dropped.
    auto fail = [&](const std::string& why) -> std::shared_ptr<Material> {
        if (error) *error = why;
        return nullptr;
    };
    // The last argument turns exceptions off; a syntax error then shows up as a discarded value,
    // caught on the next line.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    std::string shader;
    if (!json_read::StringMember(j, "shader", shader, "Toon") || shader.empty())
        return fail("\"shader\" must be a shader name such as \"Toon\" or \"Unlit\"");
    auto m = std::make_shared<Material>(shader, std::move(matName));
    if (j.contains("queue")) {
        if (!json_read::Int(j["queue"], m->renderQueue)) return fail("\"queue\" must be a whole number");
    }
    if (j.contains("blend")) {
        // A value that is not a string becomes empty text, matches no name and ends in the same
        // error as an unknown one.
        std::string b = j["blend"].is_string() ? j["blend"].get<std::string>() : "";
        if (b == "Opaque")
            m->blend = BlendMode::Opaque;
        else if (b == "Alpha")
            m->blend = BlendMode::Alpha;
        else if (b == "Additive")
            m->blend = BlendMode::Additive;
        else
            return fail("\"blend\" must be Opaque, Alpha or Additive");
        // Blended materials default to the transparent queue without depth writes, unless the file
        // says otherwise: "Alpha" alone gives queue 3000 and zWrite false, while "Alpha" with
        // "queue": 2600 keeps 2600.
        if (m->blend != BlendMode::Opaque && !j.contains("queue")) m->renderQueue = 3000;
        if (m->blend != BlendMode::Opaque && !j.contains("zWrite")) m->zWrite = false;
    }
    if (j.contains("cull")) {
        std::string c = j["cull"].is_string() ? j["cull"].get<std::string>() : "";
        if (c == "Back")
            m->cull = CullMode::Back;
        else if (c == "Front")
            m->cull = CullMode::Front;
        else if (c == "Off")
            m->cull = CullMode::Off;
        else
            return fail("\"cull\" must be Back, Front or Off");
    }
    // Runs after the blend defaults, so a zWrite given in the file has the last word. The pairs
    // tie each JSON name to its bool member, and one check serves all three.
    for (auto [flag, field] : {std::pair{"zWrite", &Material::zWrite}, std::pair{"zTest", &Material::zTest},
                               std::pair{"castShadows", &Material::castShadows}}) {
        if (!j.contains(flag)) continue;
        if (!j[flag].is_boolean()) return fail(std::string("\"") + flag + "\" must be true or false");
        (*m).*field = j[flag].get<bool>();
    }
    if (j.contains("properties")) {
        const auto& props = j["properties"];
        if (!props.is_object()) return fail("\"properties\" must be an object");
        // The shape of the value, not the property name, decides which store it goes to.
        for (auto& [key, v] : props.items()) {
            std::string where = "property \"" + key + "\": ";
            glm::vec4 vec;
            if (v.is_number()) {
                float f = 0;
                // A JSON number can be larger than a float holds, so being a number is not enough.
                if (!json_read::Float(v, f)) return fail(where + "not a finite number a float can hold");
                m->SetFloat(key, f);
            } else if (ReadVec4(v, vec)) {
                m->SetColor(key, vec);
            } else if (v.is_string()) {
                // The loader is an optional std::function, and calling an empty one would throw.
                if (!loadTexture) return fail(where + "textures cannot be loaded here");
                auto tex = loadTexture(v.get<std::string>());
                // A missing texture fails the whole material rather than leaving the property
                // unset.
                if (!tex) return fail(where + "texture '" + v.get<std::string>() + "' could not be loaded");
                m->SetTexture(key, std::move(tex));
            } else if (v.is_object() && v.contains("floats") && v["floats"].is_array()) {
                std::vector<float> fs;
                for (auto& f : v["floats"]) {
                    float value = 0;
                    if (!json_read::Float(f, value))
                        return fail(where + "\"floats\" must hold finite numbers");
                    fs.push_back(value);
                }
                m->SetFloatArray(key, std::move(fs));
            } else if (v.is_array() && !v.empty() && v[0].is_array()) {
                std::vector<glm::vec4> vs;
                for (auto& e : v) {
                    if (!ReadVec4(e, vec)) return fail(where + "each entry must be 3 or 4 numbers");
                    vs.push_back(vec);
                }
                m->SetVectorArray(key, std::move(vs));
            } else {
                return fail(where +
                            "expected a number, [r,g,b(,a)], a texture path, {\"floats\": [...]} or a "
                            "list of vectors");
            }
        }
    }
    return m;
}

}  // namespace engine
