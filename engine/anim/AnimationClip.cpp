/*
 * Turns clip JSON into an AnimationClip and samples its curves by time. ParseAnimationClip hands
 * the entries of "curves" to ReadCurve and gives up at the first problem it reports, with a null
 * result and a message that carries the index of the bad curve or event. The length is settled
 * before events are read, because event times are checked against it. Sampling relies on what
 * parsing sets up: at least one key, times that do not fall, and one value per time, held in
 * either `vectors` or `rotations`.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Transform.h"

namespace engine {
namespace {

// Binary search, so it depends on the order that ReadCurve enforces.
size_t Segment(const std::vector<float>& times, float t) {
    // Index of the last key at or before t (times has at least two keys).
    size_t i = std::upper_bound(times.begin(), times.end(), t) - times.begin();
    // The clamp keeps both this key and the next one in range. With times {0, 0.5, 1}, t = 0.5
    // gives upper bound 2 and so segment 1; t = 1 gives 3, clamped to 2, and segment 1 again.
    return std::clamp<size_t>(i, 1, times.size() - 1) - 1;
}

// On failure `out` may already hold the first components, so use it only after a true result.
// Finiteness is tested after narrowing to float, which also refuses a number such as 1e39.
bool ReadVec3(const nlohmann::json& j, glm::vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
        if (!std::isfinite(out[i])) return false;
    }
    return true;
}

// An empty result means success; other text says what is wrong, and the caller puts the curve's
// index in front of it. A missing "path" leaves the path empty, which is the animated object
// itself.
[[nodiscard]] std::string ReadCurve(const nlohmann::json& c, AnimationCurve& curve) {
    if (!c.is_object()) return "expected an object";
    if (c.contains("path")) {
        if (!c["path"].is_string()) return "\"path\": expected a string";
        curve.path = c["path"].get<std::string>();
    }
    std::string property = c.value("property", std::string());
    if (property == "rotation")
        curve.property = CurveProperty::Rotation;
    else if (property == "position")
        curve.property = CurveProperty::Position;
    else if (property == "scale")
        curve.property = CurveProperty::Scale;
    else
        return "\"property\": expected one of rotation, position, scale";
    if (!c.contains("keys") || !c["keys"].is_array() || c["keys"].empty())
        return "\"keys\": expected a non-empty array of [seconds, [x, y, z]]";
    for (size_t k = 0; k < c["keys"].size(); ++k) {
        const auto& key = c["keys"][k];
        glm::vec3 v;
        if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !ReadVec3(key[1], v))
            return "key " + std::to_string(k) + ": expected [seconds, [x, y, z]] with finite numbers";
        float t = key[0].get<float>();
        // Equal times pass, which allows a jump: with keys at 0, 0.5, 0.5 and 1, sampling at 0.5
        // lands on the later of the two.
        if (!std::isfinite(t) || t < 0 || (!curve.times.empty() && t < curve.times.back()))
            return "key " + std::to_string(k) + ": times must be finite, 0 or more, and rising";
        curve.times.push_back(t);
        if (curve.property == CurveProperty::Rotation)
            curve.rotations.push_back(EulerToQuat(v));
        else
            curve.vectors.push_back(v);
    }
    return {};
}

}  // namespace

// The early returns cover curves with fewer than two keys, which Segment cannot take, and times
// outside the keys. Between keys at 1 and 3 s, t = 1.5 gives u = 0.25.
glm::vec3 AnimationCurve::SampleVector(float t) const {
    if (vectors.empty()) return glm::vec3(0);
    if (vectors.size() == 1 || t <= times.front()) return vectors.front();
    if (t >= times.back()) return vectors.back();
    size_t i = Segment(times, t);
    float span = times[i + 1] - times[i];
    float u = span > 0 ? (t - times[i]) / span : 1;
    return glm::mix(vectors[i], vectors[i + 1], u);
}

// Same steps as SampleVector, but slerp takes the shorter arc: two keys 270 degrees apart about
// one axis turn 90 degrees the other way. A longer turn needs keys in between.
glm::quat AnimationCurve::SampleRotation(float t) const {
    if (rotations.empty()) return glm::quat(1, 0, 0, 0);
    if (rotations.size() == 1 || t <= times.front()) return rotations.front();
    if (t >= times.back()) return rotations.back();
    size_t i = Segment(times, t);
    float span = times[i + 1] - times[i];
    float u = span > 0 ? (t - times[i]) / span : 1;
    return glm::slerp(rotations[i], rotations[i + 1], u);
}

std::shared_ptr<AnimationClip> ParseAnimationClip(const std::string& text, const std::string& name,
                                                  std::string& error) {
    // The last argument turns parse exceptions off, so malformed text comes back as a discarded
    // value.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) {
            error = "\"loop\": expected true or false";
            return nullptr;
        }
        clip->loop = j["loop"].get<bool>();
    }
    float lastKey = 0;
    if (j.contains("curves")) {
        if (!j["curves"].is_array()) {
            error = "\"curves\": expected an array";
            return nullptr;
        }
        for (size_t i = 0; i < j["curves"].size(); ++i) {
            AnimationCurve curve;
            if (std::string e = ReadCurve(j["curves"][i], curve); !e.empty()) {
                error = "curves[" + std::to_string(i) + "]: " + e;
                return nullptr;
            }
            // back() is valid here because ReadCurve refuses an empty key list.
            lastKey = std::max(lastKey, curve.times.back());
            clip->curves.push_back(std::move(curve));
        }
    }
    // An explicit "length" replaces this and may be shorter or longer than the last key; with
    // neither curves nor "length" it stays 0.
    clip->length = lastKey;
    if (j.contains("length")) {
        if (!j["length"].is_number() || !std::isfinite(j["length"].get<float>()) ||
            j["length"].get<float>() < 0) {
            error = "\"length\": expected a number of seconds, 0 or more";
            return nullptr;
        }
        clip->length = j["length"].get<float>();
    }
    if (j.contains("events")) {
        if (!j["events"].is_array()) {
            error = "\"events\": expected an array";
            return nullptr;
        }
        for (size_t i = 0; i < j["events"].size(); ++i) {
            const auto& e = j["events"][i];
            std::string where = "events[" + std::to_string(i) + "]: ";
            if (!e.is_object() || !e.contains("function") || !e["function"].is_string() ||
                e["function"].get<std::string>().empty()) {
                error = where + "expected {\"time\": seconds, \"function\": \"MethodName\"}";
                return nullptr;
            }
            AnimationEvent ev;
            ev.function = e["function"].get<std::string>();
            ev.time = e.value("time", 0.0f);
            if (!std::isfinite(ev.time) || ev.time < 0 || ev.time > clip->length) {
                error =
                    where + "\"time\" must lie within the clip (0.." + std::to_string(clip->length) + " s)";
                return nullptr;
            }
            if (e.contains("arg")) {
                const auto& a = e["arg"];
                // Integers are tested before numbers in general, since is_number() is true for
                // them too and 3 would arrive as a float.
                if (a.is_boolean())
                    ev.arg = a.get<bool>();
                else if (a.is_number_integer())
                    ev.arg = a.get<int>();
                else if (a.is_number())
                    ev.arg = a.get<float>();
                else if (a.is_string())
                    ev.arg = a.get<std::string>();
                else {
                    error = where + "\"arg\": expected a string, number or bool";
                    return nullptr;
                }
            }
            clip->events.push_back(std::move(ev));
        }
        // Animator::FireEvents walks the list in order, so it must be sorted by time. The stable
        // sort keeps events with equal times in file order.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    return clip;
}

}  // namespace engine
