#pragma once
// Animator: plays the states of an animator controller on the object's skeleton (named child
// transforms). Parameters drive transitions; clip events call bindable methods of the object's
// components by name. Enabled animators advance after the frame's tweens, before LateUpdate.

#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/HumanBones.h"
#include "engine/core/Component.h"

namespace engine {

class Animator : public engine::Typed<Animator, Component> {
  public:
    /// Template fields. `humanoid` maps bone names ("Head", "LeftHand"...) to paths below this object;
    /// bones missing from it are found by a descendant of that exact name.
    float speed = 1;
    std::map<std::string, std::string> humanoid;

    /// Installs a controller (or an override of one). With the same machine as before, states and
    /// parameters carry over and only the clips change; otherwise both start from their defaults.
    void SetController(std::shared_ptr<const RuntimeAnimatorController> controller);
    const std::shared_ptr<const RuntimeAnimatorController>& Controller() const { return controller_; }

    /// Switches `layer` (-1: the first layer that has it) to `state` at `normalizedTime` (0..1 of its
    /// clip; the default keeps the time when the state is already playing, else starts at 0).
    /// Takes effect at the next Update; Update(0) applies it at once.
    void Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
    void Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);
    /// Blends from the current state to `state` over `seconds`.
    void CrossFade(std::string_view state, float seconds, int layer = -1);
    /// Advances by `seconds` × speed, runs transitions and events, and writes the pose.
    void Update(float seconds);
    using Component::Update;  // the per-frame callback stays reachable beside the stepped one
    /// Forgets bone bindings and puts every layer back in its default state.
    void Rebind();

    void SetBool(std::string_view name, bool value);
    void SetBool(int hash, bool value);
    void SetInteger(std::string_view name, int value);
    void SetInteger(int hash, int value);
    void SetFloat(std::string_view name, float value);
    void SetFloat(int hash, float value);
    void SetTrigger(std::string_view name);
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int hash);
    bool GetBool(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    float GetFloat(std::string_view name) const;

    /// Name of the state playing on `layer` (empty without a controller).
    std::string CurrentStateName(int layer = 0) const;
    bool IsInState(std::string_view state, int layer = 0) const;
    /// Seconds in the state divided by its clip's length (1.5 = half way through the second loop).
    float CurrentNormalizedTime(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;

    /// The transform of a humanoid bone, or null when the skeleton has none.
    Transform* GetBoneTransform(HumanBodyBones bone) const;

    static int StringToHash(std::string_view name) { return AnimatorHash(name); }
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct LayerState {
        int state = -1;
        double time = 0;  // seconds of clip time in the state
        int previous = -1;
        double previousTime = 0;
        float fade = 0, fadeDuration = 0;
        double eventCursor = -1e-6;  // clip time up to which events have fired
    };

    void Reset();
    bool Ready();
    int Parameter(int hash, AnimatorParameterType type, const char* what) const;
    void SetParameter(int hash, AnimatorParameterType type, float value, const char* what);
    float ParameterValue(std::string_view name, AnimatorParameterType type, const char* what) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    void EvaluateTransitions(int layer);
    void StartState(int layer, int state, double time, float fadeSeconds);
    std::shared_ptr<const AnimationClip> ClipOf(int layer, int state) const;
    void FireEvents(const AnimationClip& clip, double from, double to);
    void ApplyPose(const AnimationClip& clip, double time, float weight);
    const std::vector<Ref<SceneObject>>& Bindings(const AnimationClip& clip);
    void WarnOnce(const std::string& message) const;

    std::shared_ptr<const RuntimeAnimatorController> controller_;
    const AnimatorController* machine_ = nullptr;
    std::vector<float> parameters_;
    std::vector<LayerState> layers_;
    std::unordered_map<const AnimationClip*, std::vector<Ref<SceneObject>>> bindings_;
    mutable std::set<std::string> warned_;
};

}  // namespace engine
