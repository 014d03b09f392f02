#pragma once
// Animator controllers: a state machine definition (parameters, layers of states that each play a
// clip slot, transitions with conditions and blend time) and the clips in its slots. An override
// controller wraps another controller and replaces clips slot by slot. Stored as ".controller.json":
//
//   {"parameters": [{"name": "Idle", "type": "Bool"}, {"name": "triggerGrab", "type": "Trigger"},
//                   {"name": "Speed", "type": "Float", "default": 1}],
//    "clips": {"Default": "Animations/Walk", "Grab": "Animations/HandGrab"},
//    "layers": [{"name": "Base", "defaultState": "Default",
//                "states": [{"name": "Default", "clip": "Default", "speed": 1}, {"name": "Grab", "clip":
//                "Grab"}], "transitions": [{"from": "Any", "to": "Grab", "duration": 0.1,
//                                 "conditions": [{"parameter": "triggerGrab", "mode": "If"}]},
//                                {"from": "Grab", "to": "Default", "exitTime": 1.0, "duration": 0.2}]}]}
//
// Condition modes: If, IfNot (bools, triggers), Greater, Less, Equals, NotEqual (with "threshold").
// A transition without conditions needs an "exitTime" (normalised time of the source state).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0;  // bools and triggers: 0 or 1
};

struct AnimatorCondition {
    int parameter = -1;  // index into the parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1;  // state index; -1 = from any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    float duration = 0;  // seconds of cross-fade
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of the source state
    bool canTransitionToSelf = false;
};

struct AnimatorState {
    std::string name;
    int hash = 0;
    std::string slot;  // clip slot played
    float speed = 1;
};

struct AnimatorLayer {
    std::string name;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int FindState(int hash) const;
};

/// What an Animator runs: the machine definition and the clip in each slot.
class RuntimeAnimatorController {
  public:
    virtual ~RuntimeAnimatorController() = default;
    virtual const struct AnimatorController& Machine() const = 0;
    /// The clip in `slot`, or null when the slot is empty.
    virtual std::shared_ptr<const AnimationClip> Clip(const std::string& slot) const = 0;
    virtual const std::string& Name() const = 0;
};

struct AnimatorController : RuntimeAnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips;  // slot -> clip

    const AnimatorController& Machine() const override { return *this; }
    std::shared_ptr<const AnimationClip> Clip(const std::string& slot) const override;
    const std::string& Name() const override { return name; }
    int FindParameter(int hash) const;
};

/// Replaces clips of another controller by slot name; other slots fall through to it.
class AnimatorOverrideController : public RuntimeAnimatorController {
  public:
    explicit AnimatorOverrideController(std::shared_ptr<const RuntimeAnimatorController> controller);
    /// Puts `clip` into `slot` (null restores the wrapped controller's clip).
    void Set(const std::string& slot, std::shared_ptr<const AnimationClip> clip);
    const std::shared_ptr<const RuntimeAnimatorController>& Wrapped() const { return wrapped_; }

    const AnimatorController& Machine() const override { return wrapped_->Machine(); }
    std::shared_ptr<const AnimationClip> Clip(const std::string& slot) const override;
    const std::string& Name() const override { return wrapped_->Name(); }

  private:
    std::shared_ptr<const RuntimeAnimatorController> wrapped_;
    std::map<std::string, std::shared_ptr<const AnimationClip>> overrides_;
};

/// Name hash used for states and parameters (stable across runs).
int AnimatorHash(std::string_view name);

/// Parses controller JSON; `loadClip` turns a clip resource path into a clip (null when missing, which
/// leaves the slot empty). Returns null with `error` set on malformed input.
std::shared_ptr<AnimatorController> ParseAnimatorController(
    const std::string& text, const std::string& name,
    const std::function<std::shared_ptr<const AnimationClip>(const std::string&)>& loadClip,
    std::string& error);

}  // namespace engine
