#pragma once
// AnimationClip: per-bone curves (rotation, position, scale) sampled by time, a loop flag and named
// events. Stored as ".anim.json":
//
//   {"length": 1.0, "loop": true,
//    "curves": [{"path": "Hips/Spine", "property": "rotation", "keys": [[0, [0, 0, 0]], [0.5, [10, 0, 0]]]},
//               {"path": "Hips", "property": "position", "keys": [[0, [0, 1, 0]]]}],
//    "events": [{"time": 0.5, "function": "Impulse", "arg": "optional string, number or bool"}]}
//
// `path` is the bone's path below the animated object ("" = the object itself); rotation keys are Euler
// degrees; keys are (seconds, value) pairs in rising time; `length` defaults to the last key's time.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace engine {

enum class CurveProperty { Position, Rotation, Scale };

struct AnimationCurve {
    std::string path;
    CurveProperty property = CurveProperty::Rotation;
    std::vector<float> times;
    std::vector<glm::vec3> vectors;  // position and scale keys
    std::vector<glm::quat> rotations;

    /// Value at `seconds`, held flat before the first key and after the last.
    glm::vec3 SampleVector(float seconds) const;
    glm::quat SampleRotation(float seconds) const;
};

struct AnimationEvent {
    float time = 0;
    std::string function;
    MethodArg arg;
};

struct AnimationClip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;
};

/// Parses clip JSON text. On failure returns null and sets `error` to what is wrong and where.
std::shared_ptr<AnimationClip> ParseAnimationClip(const std::string& text, const std::string& name,
                                                  std::string& error);

}  // namespace engine
