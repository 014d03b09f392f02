/*
 * Keeps the project-wide physics configuration: 32 layer names, one collision mask per layer,
 * gravity, world bound and solver iterations. It all sits in a single instance that starts from
 * built-in defaults and can be replaced from JSON text. Loading works on local copies and stores
 * them only after every check has passed, so a refused file changes nothing. The collision matrix
 * is symmetric, and code that edits it clears or sets both halves. The layer mask helpers look
 * names up in the same instance, so masks built before a load may no longer match the names.
 */
#include "engine/physics/PhysicsSettings.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/LayerMask.h"

namespace engine {
namespace {
// LayerName returns a reference, so an out-of-range layer needs a string that outlives the call.
const std::string kEmpty;

// The defaults are the shipped Physics.json, so a build without the file still plays the same.
void ApplyDefaults(std::array<std::string, 32>& names, std::array<uint32_t, 32>& mask) {
    // Slots not named below, such as 3 and 11, stay empty and count as unnamed.
    names = {};
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    names[6] = "RagDoll";
    names[7] = "Player";
    names[8] = "NonTarget";
    names[9] = "EnemyBeforePunch";
    names[10] = "EnemyCollider";
    names[12] = "Grabbed";
    mask.fill(0xFFFFFFFFu);
    // Clears the bit on both sides. After the calls for layer 9, its mask has lost bits 10 and 9
    // and reads 0xFFFFF9FF, while layer 10 has lost bit 9 and reads 0xFFFFFDFF.
    auto off = [&](int a, int b) {
        mask[a] &= ~(1u << b);
        mask[b] &= ~(1u << a);
    };
    off(9, 10);
    off(9, 9);
    off(12, 7);
}
}  // namespace

PhysicsSettings::PhysicsSettings() { ApplyDefaults(names_, collisionMask_); }

PhysicsSettings& PhysicsSettings::Instance() {
    static PhysicsSettings settings;
    return settings;
}

void PhysicsSettings::Reset() {
    ApplyDefaults(names_, collisionMask_);
    gravity = glm::vec3(0, -9.81f, 0);
    worldBound = 1000.0f;
    defaultSolverIterations = 10;
}

const std::string& PhysicsSettings::LayerName(int layer) const {
    return layer >= 0 && layer < kLayerCount ? names_[layer] : kEmpty;
}

int PhysicsSettings::LayerIndex(std::string_view name) const {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

void PhysicsSettings::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < kLayerCount) names_[layer] = std::move(name);
}

void PhysicsSettings::SetLayersCollide(int a, int b, bool collide) {
    // Both layers are checked before either mask changes; shifting by 32 or more would be
    // undefined.
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    if (collide) {
        collisionMask_[a] |= 1u << b;
        collisionMask_[b] |= 1u << a;
    } else {
        collisionMask_[a] &= ~(1u << b);
        collisionMask_[b] &= ~(1u << a);
    }
}

bool PhysicsSettings::LoadFromText(std::string_view text, std::string_view source) {
    auto fail = [&](const std::string& why) {
        Log::Error("PhysicsSettings: " + std::string(source) + ": " + why +
                   "; keeping the previous settings");
        return false;
    };
    // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");

    // A file without "layers" keeps the current names (its matrix may still name them).
    std::array<std::string, 32> names = j.contains("layers") ? std::array<std::string, 32>{} : names_;
    std::array<uint32_t, 32> mask;
    // Unlike the names, the matrix doesn't start from the current one: a file without
    // "noCollision" makes all layers collide.
    mask.fill(0xFFFFFFFFu);
    glm::vec3 g = gravity;
    float bound = worldBound;
    int iterations = defaultSolverIterations;

    if (j.contains("layers")) {
        if (!j["layers"].is_object()) return fail("\"layers\" must map layer numbers to names");
        for (auto& [key, value] : j["layers"].items()) {
            int index = -1;
            try {
                size_t used = 0;
                index = std::stoi(key, &used);
                // std::stoi stops at the first non-digit, so "7abc" would pass as 7; comparing the
                // characters used with the key's length refuses it.
                if (used != key.size()) index = -1;
            } catch (...) {
                index = -1;
            }
            if (index < 0 || index >= kLayerCount)
                return fail("layer key '" + key + "' is not a number 0..31");
            if (!value.is_string()) return fail("layer " + key + " needs a name string");
            names[index] = value.get<std::string>();
        }
    }
    // Searches the names being loaded, not the stored ones, so "noCollision" can use names that
    // the same file introduces.
    auto find = [&](const std::string& n) {
        for (int i = 0; i < kLayerCount; ++i)
            if (!names[i].empty() && names[i] == n) return i;
        return -1;
    };
    if (j.contains("noCollision")) {
        if (!j["noCollision"].is_array())
            return fail("\"noCollision\" must be a list of [layer, layer] pairs");
        for (auto& pair : j["noCollision"]) {
            if (!pair.is_array() || pair.size() != 2)
                return fail("each \"noCollision\" entry must be [layer, layer]");
            int ab[2];
            for (int k = 0; k < 2; ++k) {
                if (pair[k].is_number_integer()) {
                    ab[k] = pair[k].get<int>();
                } else if (pair[k].is_string()) {
                    ab[k] = find(pair[k].get<std::string>());
                    if (ab[k] < 0)
                        return fail("\"noCollision\" names unknown layer '" + pair[k].get<std::string>() +
                                    "'");
                } else {
                    return fail("\"noCollision\" entries are layer names or numbers");
                }
                // Must come before the masks are touched, since the numbers serve as array index
                // and shift count.
                if (ab[k] < 0 || ab[k] >= kLayerCount)
                    return fail("\"noCollision\" layer out of range 0..31");
            }
            mask[ab[0]] &= ~(1u << ab[1]);
            mask[ab[1]] &= ~(1u << ab[0]);
        }
    }
    if (j.contains("gravity")) {
        auto& v = j["gravity"];
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            return fail("\"gravity\" must be [x, y, z]");
        g = glm::vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
        // Valid JSON can hold numbers too large for a float, such as 1e300, which would arrive as
        // infinity.
        if (!IsFinite(g)) return fail("\"gravity\" must be finite");
    }
    if (j.contains("worldBound")) {
        if (!j["worldBound"].is_number() || !(j["worldBound"].get<float>() > 0) ||
            !std::isfinite(j["worldBound"].get<float>()))
            return fail("\"worldBound\" must be a positive number of metres");
        bound = j["worldBound"].get<float>();
    }
    if (j.contains("solverIterations")) {
        if (!j["solverIterations"].is_number_integer() || j["solverIterations"].get<int>() < 1 ||
            j["solverIterations"].get<int>() > 255)
            return fail("\"solverIterations\" must be a whole number 1..255");
        iterations = j["solverIterations"].get<int>();
    }
    // The checks end above, so from here on the new values are stored together.
    names_ = names;
    collisionMask_ = mask;
    gravity = g;
    worldBound = bound;
    defaultSolverIterations = iterations;
    return true;
}

bool LoadPhysicsSettings() {
    // False covers both an unreadable file and a refused one; the instance keeps its earlier
    // values and stays usable.
    auto text = Resources::ReadText("ProjectSettings/Physics.json");
    if (!text) {
        Log::Error("PhysicsSettings: using the built-in layer settings");
        return false;
    }
    return PhysicsSettings::Instance().LoadFromText(*text, "ProjectSettings/Physics.json");
}

// --- LayerMask ---------------------------------------------------------------------------------

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    uint32_t mask = 0;
    for (auto name : layerNames) {
        int layer = PhysicsSettings::Instance().LayerIndex(name);
        // An unknown name is logged and skipped while the rest still count. With the default
        // names, "Water" and "UI" give bits 4 and 5, so 0x30.
        if (layer < 0) {
            Log::Error("LayerMask.GetMask: no layer is named '" + std::string(name) +
                       "'; add it to ProjectSettings/Physics.json");
            continue;
        }
        mask |= 1u << layer;
    }
    return mask;
}

// Gives -1 for an unknown name, so check the result before using it as a shift.
int LayerMask::NameToLayer(std::string_view name) { return PhysicsSettings::Instance().LayerIndex(name); }

std::string LayerMask::LayerToName(int layer) { return PhysicsSettings::Instance().LayerName(layer); }

}  // namespace engine
