/*
 * Turns controller JSON into an AnimatorController and answers lookups by hash and by slot.
 * Parsing reads parameters, then clips, then layers, because a layer's conditions are resolved
 * against the parameters already read. Transitions and conditions store indices found through name
 * hashes, so states and parameters must keep their order afterwards. ReadLayer reports failure as
 * text, to which the parser adds the layer index before returning null. An override consults its
 * own clips first, then the controller it wraps.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

// Xors in one byte at a time and multiplies, in unsigned arithmetic so that overflow wraps. The
// result can be negative: an empty name gives the seed, 2166136261, which becomes -2128831035 as
// an int.
int AnimatorHash(std::string_view name) {
    uint32_t h = 2166136261u;
    // Unsigned char keeps bytes of 0x80 and above from being sign-extended, which would make the
    // hash differ between platforms.
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return static_cast<int>(h);
}

// Linear search; when hashes are equal, the first state wins.
int AnimatorLayer::FindState(int hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].hash == hash) return static_cast<int>(i);
    return -1;
}

// An unknown slot and a slot stored with a null clip both give null, so callers can't tell them
// apart.
std::shared_ptr<const AnimationClip> AnimatorController::Clip(const std::string& slot) const {
    auto it = clips.find(slot);
    return it == clips.end() ? nullptr : it->second;
}

int AnimatorController::FindParameter(int hash) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].hash == hash) return static_cast<int>(i);
    return -1;
}

AnimatorOverrideController::AnimatorOverrideController(
    std::shared_ptr<const RuntimeAnimatorController> controller)
    : wrapped_(std::move(controller)) {}

// Erasing on null keeps null clips out of the map, so Clip can return whatever it finds there.
void AnimatorOverrideController::Set(const std::string& slot, std::shared_ptr<const AnimationClip> clip) {
    if (clip)
        overrides_[slot] = std::move(clip);
    else
        overrides_.erase(slot);
}

// The wrapped controller may itself be an override, in which case the lookup continues down the
// chain.
std::shared_ptr<const AnimationClip> AnimatorOverrideController::Clip(const std::string& slot) const {
    auto it = overrides_.find(slot);
    if (it != overrides_.end()) return it->second;
    return wrapped_ ? wrapped_->Clip(slot) : nullptr;
}

namespace {

using nlohmann::json;

bool ReadParameterType(const std::string& s, AnimatorParameterType& out) {
    if (s == "Float")
        out = AnimatorParameterType::Float;
    else if (s == "Int")
        out = AnimatorParameterType::Int;
    else if (s == "Bool")
        out = AnimatorParameterType::Bool;
    else if (s == "Trigger")
        out = AnimatorParameterType::Trigger;
    else
        return false;
    return true;
}

bool ReadMode(const std::string& s, ConditionMode& out) {
    static const std::pair<const char*, ConditionMode> modes[] = {
        {"If", ConditionMode::If},           {"IfNot", ConditionMode::IfNot},
        {"Greater", ConditionMode::Greater}, {"Less", ConditionMode::Less},
        {"Equals", ConditionMode::Equals},   {"NotEqual", ConditionMode::NotEqual}};
    for (auto& [n, m] : modes)
        if (s == n) {
            out = m;
            return true;
        }
    return false;
}

// Keeps a missing key apart from a wrong type: the first gives the fallback, the second NaN, which
// the callers catch with isfinite. So a state without "speed" gets 1, while "speed": "2" is
// reported as an error.
float Number(const json& j, const char* key, float fallback) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) return std::nanf("");
    return j[key].get<float>();
}

// Returns the error text, or an empty string on success. `c` must already hold its parameters. On
// failure `layer` may be partly filled, so the caller drops it.
[[nodiscard]] std::string ReadLayer(const json& l, const AnimatorController& c, AnimatorLayer& layer) {
    if (!l.is_object()) return "expected an object";
    layer.name = l.value("name", std::string("Base"));
    if (!l.contains("states") || !l["states"].is_array() || l["states"].empty())
        return "\"states\": expected a non-empty array";
    for (size_t i = 0; i < l["states"].size(); ++i) {
        const auto& s = l["states"][i];
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
            return "states[" + std::to_string(i) + "]: expected {\"name\": ..., \"clip\": slot}";
        AnimatorState state;
        state.name = s["name"].get<std::string>();
        state.hash = AnimatorHash(state.name);
        // Without a string "clip" the state plays the slot of its own name; whether that slot
        // exists is not checked here.
        state.slot = s.contains("clip") && s["clip"].is_string() ? s["clip"].get<std::string>() : state.name;
        state.speed = Number(s, "speed", 1);
        if (!std::isfinite(state.speed)) return "states[" + std::to_string(i) + "].speed: expected a number";
        // Compares hashes, not names, because FindState goes by hash and would reach just the
        // first of two equal ones.
        if (layer.FindState(state.hash) >= 0) return "state '" + state.name + "' appears twice";
        layer.states.push_back(std::move(state));
    }
    std::string def = l.value("defaultState", layer.states[0].name);
    layer.defaultState = layer.FindState(AnimatorHash(def));
    if (layer.defaultState < 0) return "\"defaultState\": no state named '" + def + "'";
    if (l.contains("transitions")) {
        if (!l["transitions"].is_array()) return "\"transitions\": expected an array";
        for (size_t i = 0; i < l["transitions"].size(); ++i) {
            const auto& t = l["transitions"][i];
            std::string where = "transitions[" + std::to_string(i) + "]: ";
            if (!t.is_object()) return where + "expected an object";
            AnimatorTransition tr;
            std::string from = t.value("from", std::string("Any"));
            std::string to = t.value("to", std::string());
            // -1 means any state but is also FindState's not-found value, so the next line checks
            // the name too. "Any" is therefore reserved as a source name.
            tr.from = from == "Any" ? -1 : layer.FindState(AnimatorHash(from));
            if (from != "Any" && tr.from < 0) return where + "\"from\": no state named '" + from + "'";
            tr.to = layer.FindState(AnimatorHash(to));
            if (tr.to < 0) return where + "\"to\": no state named '" + to + "'";
            tr.duration = Number(t, "duration", 0);
            tr.hasExitTime = t.contains("exitTime");
            tr.exitTime = Number(t, "exitTime", 1);
            // Catches the NaN from Number as well as negative durations. exitTime only has to be
            // finite, so 2.5 is accepted.
            if (!std::isfinite(tr.duration) || tr.duration < 0 || !std::isfinite(tr.exitTime))
                return where + "\"duration\" and \"exitTime\" must be numbers (duration 0 or more)";
            tr.canTransitionToSelf = t.value("canTransitionToSelf", false);
            if (t.contains("conditions")) {
                if (!t["conditions"].is_array()) return where + "\"conditions\": expected an array";
                for (const auto& cj : t["conditions"]) {
                    AnimatorCondition cond;
                    std::string p = cj.value("parameter", std::string());
                    cond.parameter = c.FindParameter(AnimatorHash(p));
                    if (cond.parameter < 0) return where + "condition on unknown parameter '" + p + "'";
                    if (!ReadMode(cj.value("mode", std::string("If")), cond.mode))
                        return where +
                               "condition mode: expected If, IfNot, Greater, Less, Equals or NotEqual";
                    cond.threshold = Number(cj, "threshold", 0);
                    if (!std::isfinite(cond.threshold)) return where + "\"threshold\": expected a number";
                    tr.conditions.push_back(cond);
                }
            }
            // An empty "conditions" array counts as having no conditions.
            if (tr.conditions.empty() && !tr.hasExitTime)
                return where + "needs conditions or an \"exitTime\", or it would fire every frame";
            layer.transitions.push_back(std::move(tr));
        }
    }
    return {};
}

}  // namespace

std::shared_ptr<AnimatorController> ParseAnimatorController(
    const std::string& text, const std::string& name,
    const std::function<std::shared_ptr<const AnimationClip>(const std::string&)>& loadClip,
    std::string& error) {
    // The last argument turns parse exceptions off, so bad syntax yields a discarded value, tested
    // below.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    if (j.contains("parameters")) {
        if (!j["parameters"].is_array()) {
            error = "\"parameters\": expected an array";
            return nullptr;
        }
        for (const auto& p : j["parameters"]) {
            AnimatorParameter param;
            param.name = p.value("name", std::string());
            if (param.name.empty() || !ReadParameterType(p.value("type", std::string()), param.type)) {
                error = "parameters: each needs a \"name\" and a \"type\" of Float, Int, Bool or Trigger";
                return nullptr;
            }
            param.hash = AnimatorHash(param.name);
            // Booleans become 1 or 0 and numbers are kept as floats, whatever the declared type;
            // other values leave the default at 0.
            if (p.contains("default")) {
                const auto& d = p["default"];
                if (d.is_boolean())
                    param.defaultValue = d.get<bool>() ? 1 : 0;
                else if (d.is_number())
                    param.defaultValue = d.get<float>();
            }
            c->parameters.push_back(std::move(param));
        }
    }
    if (j.contains("clips")) {
        if (!j["clips"].is_object()) {
            error = "\"clips\": expected an object of slot: clip path";
            return nullptr;
        }
        for (auto& [slot, path] : j["clips"].items()) {
            if (!path.is_string()) {
                error = "clips." + slot + ": expected a clip path";
                return nullptr;
            }
            // The slot is entered even when the clip is null, so a missing clip doesn't fail the
            // parse.
            c->clips[slot] = loadClip ? loadClip(path.get<std::string>()) : nullptr;
        }
    }
    if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty()) {
        error = "\"layers\": expected a non-empty array";
        return nullptr;
    }
    for (size_t i = 0; i < j["layers"].size(); ++i) {
        AnimatorLayer layer;
        if (std::string e = ReadLayer(j["layers"][i], *c, layer); !e.empty()) {
            error = "layers[" + std::to_string(i) + "]: " + e;
            return nullptr;
        }
        c->layers.push_back(std::move(layer));
    }
    return c;
}

}  // namespace engine
