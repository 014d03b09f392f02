/*
 * Runs an animator controller as a per-layer state machine and writes the sampled clips to bone
 * transforms. Parameter setters only store floats in parameters_; nothing moves until Update,
 * which for each layer in turn picks a transition, advances the clocks, blends the pose and fires
 * clip events. Play, CrossFade and transitions all switch states through StartState, so the fade
 * and event bookkeeping lives in one place. Clips are fetched through controller_ while states
 * come from machine_, which lets a controller with the same machine swap clips mid-state. Event
 * handlers may call back into the animator, and the order of steps in Update allows for that.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace engine {

// The scene's AnimatorSystem holds this animator only while it is enabled. Disabling accepts a
// scene without that system and then has nothing to unregister.
void Animator::OnEnable() { GetScene().GetSystem<AnimatorSystem>().Add(*this); }
void Animator::OnDisable() {
    if (auto* s = GetScene().FindSystem<AnimatorSystem>()) s->Remove(*this);
}

// Keyed by the full message text, so the same problem met each frame logs once per animator, while
// another state, clip or path still gets its own warning. Rebind and SetController do not clear
// the set.
void Animator::WarnOnce(const std::string& message) const {
    if (warned_.insert(message).second) Log::Warning(message);
}

// --- controller and states -----------------------------------------------------------------------

void Animator::SetController(std::shared_ptr<const RuntimeAnimatorController> controller) {
    // Compared before the move below, which leaves the parameter empty. machine_ is a raw pointer
    // that relies on controller_ to keep the machine alive, so the two must change together.
    const AnimatorController* machine = controller ? &controller->Machine() : nullptr;
    bool sameMachine = machine && machine == machine_;
    controller_ = std::move(controller);
    // The cache is keyed by clip address. Clips of the old controller may be freed here, and a new
    // clip at a reused address would otherwise pick up the wrong bones.
    bindings_.clear();
    if (!sameMachine) {
        machine_ = machine;
        Reset();
    }
}

// Sizes parameters_ and layers_ to match the machine, so the parameter, layer and state indices
// stored in it can be used directly. With no machine both stay empty, which is what Ready and the
// layer range checks rely on.
void Animator::Reset() {
    parameters_.clear();
    layers_.clear();
    if (!machine_) return;
    for (auto& p : machine_->parameters) parameters_.push_back(p.defaultValue);
    layers_.resize(machine_->layers.size());
    for (size_t i = 0; i < layers_.size(); ++i) layers_[i].state = machine_->layers[i].defaultState;
}

// Parameters keep their values here, unlike in Reset. Call it after bones are added, renamed or
// moved, because cached bindings are not looked up again by themselves.
void Animator::Rebind() {
    bindings_.clear();
    for (size_t i = 0; i < layers_.size(); ++i) {
        layers_[i] = LayerState();
        layers_[i].state = machine_->layers[i].defaultState;
    }
}

bool Animator::Ready() { return controller_ && machine_ && !layers_.empty(); }

// Goes through the controller by slot name rather than through the machine, so overridden clips
// are honoured. The layer must be in range; a negative state gives null.
std::shared_ptr<const AnimationClip> Animator::ClipOf(int layer, int state) const {
    if (state < 0) return nullptr;
    return controller_->Clip(machine_->layers[layer].states[state].slot);
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (!Ready()) {
        WarnOnce("Animator.Play: '" + Object().Path() + "' has no controller; set one before playing '" +
                 std::string(state) + "'");
        return;
    }
    // The hash overload ignores unknown states silently, so the search is done here first, while
    // the readable name is still at hand for the warning.
    int hash = AnimatorHash(state);
    bool found = false;
    for (size_t i = 0; i < layers_.size() && !found; ++i)
        if ((layer < 0 || layer == static_cast<int>(i)) && machine_->layers[i].FindState(hash) >= 0)
            found = true;
    if (!found) {
        WarnOnce("Animator.Play: no state '" + std::string(state) + "' in controller '" +
                 controller_->Name() + "' on '" + Object().Path() + "'");
        return;
    }
    Play(hash, layer, normalizedTime);
}

void Animator::Play(int hash, int layer, float normalizedTime) {
    if (!Ready()) return;
    for (size_t i = 0; i < layers_.size(); ++i) {
        if (layer >= 0 && layer != static_cast<int>(i)) continue;
        int state = machine_->layers[i].FindState(hash);
        if (state < 0) continue;
        LayerState& ls = layers_[i];
        double time = 0;
        // kKeepTime is minus infinity, so it also fails the finite test below: a different state
        // then starts at 0. A finite value is scaled by clip length, so 0.5 of a 2-second clip
        // starts at 1 second.
        if (normalizedTime == kKeepTime && ls.state == state)
            time = ls.time;
        else if (std::isfinite(normalizedTime)) {
            auto clip = ClipOf(static_cast<int>(i), state);
            time = clip ? normalizedTime * clip->length : 0;
        }
        // A fade of 0 is a hard cut and also ends a cross-fade in progress on this layer. Only the
        // first matching layer is switched.
        StartState(static_cast<int>(i), state, time, 0);
        return;
    }
}

void Animator::CrossFade(std::string_view state, float seconds, int layer) {
    if (!Ready()) return;
    int hash = AnimatorHash(state);
    for (size_t i = 0; i < layers_.size(); ++i) {
        if (layer >= 0 && layer != static_cast<int>(i)) continue;
        int s = machine_->layers[i].FindState(hash);
        if (s < 0) continue;
        // Negative or non-finite durations become 0, which switches without blending.
        StartState(static_cast<int>(i), s, 0, std::isfinite(seconds) ? std::max(0.0f, seconds) : 0);
        return;
    }
    WarnOnce("Animator.CrossFade: no state '" + std::string(state) + "' on '" + Object().Path() + "'");
}

// Saves the outgoing state before overwriting it. If a fade is already running, the state that was
// fading in becomes the new source and the older one is dropped.
void Animator::StartState(int layer, int state, double time, float fadeSeconds) {
    LayerState& ls = layers_[layer];
    if (fadeSeconds > 0 && ls.state >= 0) {
        ls.previous = ls.state;
        ls.previousTime = ls.time;
    } else {
        ls.previous = -1;
    }
    ls.state = state;
    ls.time = time;
    ls.fade = 0;
    ls.fadeDuration = fadeSeconds;
    // Events fire for times after the cursor, up to and including the current time. Starting a
    // hair earlier lets an event exactly at the start time fire, such as one at 0 when the state
    // starts at 0.
    ls.eventCursor = time - 1e-6;
}

// --- parameters ----------------------------------------------------------------------------------

int Animator::Parameter(int hash, AnimatorParameterType type, const char* what) const {
    if (!machine_) return -1;
    int i = machine_->FindParameter(hash);
    if (i < 0 || machine_->parameters[i].type != type) {
        std::string name = i >= 0 ? machine_->parameters[i].name : "#" + std::to_string(hash);
        WarnOnce(std::string("Animator.") + what + ": controller '" + controller_->Name() + "' on '" +
                 Object().Path() + "' has no " + (i >= 0 ? "such-typed " : "") + "parameter " + name);
        return -1;
    }
    return i;
}

// All parameter types share one float array: bools and triggers are stored as 0 or 1 and integers
// as their float value, so conditions can compare them uniformly.
void Animator::SetParameter(int hash, AnimatorParameterType type, float value, const char* what) {
    int i = Parameter(hash, type, what);
    if (i >= 0) parameters_[i] = value;
}

float Animator::ParameterValue(std::string_view name, AnimatorParameterType type, const char* what) const {
    int i = Parameter(AnimatorHash(name), type, what);
    return i >= 0 ? parameters_[i] : 0;
}

void Animator::SetBool(std::string_view n, bool v) { SetBool(AnimatorHash(n), v); }
void Animator::SetBool(int h, bool v) { SetParameter(h, AnimatorParameterType::Bool, v ? 1 : 0, "SetBool"); }
void Animator::SetInteger(std::string_view n, int v) { SetInteger(AnimatorHash(n), v); }
void Animator::SetInteger(int h, int v) {
    SetParameter(h, AnimatorParameterType::Int, static_cast<float>(v), "SetInteger");
}
void Animator::SetFloat(std::string_view n, float v) { SetFloat(AnimatorHash(n), v); }
void Animator::SetFloat(int h, float v) {
    // NaN and infinity are dropped, so the parameter keeps its last finite value.
    if (std::isfinite(v)) SetParameter(h, AnimatorParameterType::Float, v, "SetFloat");
}
void Animator::SetTrigger(std::string_view n) { SetTrigger(AnimatorHash(n)); }
// A trigger stays at 1 until a transition that tests it is taken or ResetTrigger clears it, so it
// may be set well before it is used.
void Animator::SetTrigger(int h) { SetParameter(h, AnimatorParameterType::Trigger, 1, "SetTrigger"); }
void Animator::ResetTrigger(std::string_view n) { ResetTrigger(AnimatorHash(n)); }
void Animator::ResetTrigger(int h) { SetParameter(h, AnimatorParameterType::Trigger, 0, "ResetTrigger"); }
bool Animator::GetBool(std::string_view n) const {
    return ParameterValue(n, AnimatorParameterType::Bool, "GetBool") != 0;
}
int Animator::GetInteger(std::string_view n) const {
    return static_cast<int>(ParameterValue(n, AnimatorParameterType::Int, "GetInteger"));
}
float Animator::GetFloat(std::string_view n) const {
    return ParameterValue(n, AnimatorParameterType::Float, "GetFloat");
}

// --- queries -------------------------------------------------------------------------------------

std::string Animator::CurrentStateName(int layer) const {
    if (!machine_ || layer < 0 || layer >= static_cast<int>(layers_.size()) || layers_[layer].state < 0)
        return {};
    return machine_->layers[layer].states[layers_[layer].state].name;
}

bool Animator::IsInState(std::string_view state, int layer) const { return CurrentStateName(layer) == state; }

// Not wrapped for looping clips: 3 seconds into a 2-second clip gives 1.5. A missing or
// zero-length clip gives 0, so a transition with a positive exit time does not leave such a state.
float Animator::CurrentNormalizedTime(int layer) const {
    if (!machine_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return 0;
    auto clip = ClipOf(layer, layers_[layer].state);
    return clip && clip->length > 0 ? static_cast<float>(layers_[layer].time / clip->length) : 0;
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < static_cast<int>(layers_.size()) && layers_[layer].previous >= 0;
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
    std::string name(HumanBoneName(bone));
    Transform& root = GetTransform();
    // A mapped path is final: if it leads nowhere the result is null, with no search by name.
    if (auto it = humanoid.find(name); it != humanoid.end()) return root.Find(it->second);
    // Depth-first, so a match inside an earlier child's subtree wins over a later sibling. The
    // root itself is not compared.
    std::function<Transform*(Transform&)> search = [&](Transform& t) -> Transform* {
        for (int i = 0; i < t.ChildCount(); ++i) {
            Transform* c = t.GetChild(i);
            if (c->Object().Name() == name) return c;
            if (Transform* found = search(*c)) return found;
        }
        return nullptr;
    };
    return search(root);
}

// --- update --------------------------------------------------------------------------------------

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        float v = parameters_[c.parameter];
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v != 0;
                break;
            case ConditionMode::IfNot:
                ok = v == 0;
                break;
            case ConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case ConditionMode::Less:
                ok = v < c.threshold;
                break;
            case ConditionMode::Equals:
                ok = v == c.threshold;
                break;
            case ConditionMode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Takes at most one transition per layer and update. It runs before the clock advances, so exit
// times are checked against the time reached in the previous update.
void Animator::EvaluateTransitions(int layer) {
    LayerState& ls = layers_[layer];
    if (ls.previous >= 0) return;  // a cross-fade runs to its end first
    const AnimatorLayer& def = machine_->layers[layer];
    // Transitions from any state come first, then those of the current state, in listed order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : def.transitions) {
            // Pass 0 keeps the transitions with a negative `from`, pass 1 the others.
            if ((pass == 0) != (t.from < 0)) continue;
            if (pass == 1 && t.from != ls.state) continue;
            // Without this check an any-state transition whose conditions stay true would restart
            // its own target again and again.
            if (t.from < 0 && t.to == ls.state && !t.canTransitionToSelf) continue;
            if (t.hasExitTime && CurrentNormalizedTime(layer) < t.exitTime) continue;
            if (!ConditionsHold(t)) continue;
            // Triggers are used up only when the transition is taken, so one set during a fade
            // waits for it to end. Parameters are shared by the layers: a trigger consumed by an
            // earlier layer is already 0 for the later ones.
            for (const auto& c : t.conditions)
                if (machine_->parameters[c.parameter].type == AnimatorParameterType::Trigger)
                    parameters_[c.parameter] = 0;
            StartState(layer, t.to, 0, t.duration);
            return;
        }
    }
}

void Animator::Update(float seconds) {
    if (!Ready() || !std::isfinite(seconds)) return;
    // A non-finite speed counts as 0 and pauses playback. Transitions and the pose are still
    // processed with a step of 0, which is why Update(0) applies a Play at once.
    float step = seconds * (std::isfinite(speed) ? speed : 0);
    for (size_t i = 0; i < layers_.size(); ++i) {
        int layer = static_cast<int>(i);
        EvaluateTransitions(layer);
        LayerState& ls = layers_[layer];
        const AnimatorLayer& def = machine_->layers[layer];
        ls.time += step * def.states[ls.state].speed;
        if (ls.previous >= 0) {
            ls.previousTime += step * def.states[ls.previous].speed;
            // The absolute step lets a fade finish during reversed playback too. State speeds do
            // not affect it, but an animator speed of 0 freezes it.
            ls.fade += std::abs(step);
            if (ls.fade >= ls.fadeDuration) ls.previous = -1;
        }
        auto clip = ClipOf(layer, ls.state);
        // The state's clock has already advanced, so only pose and events are skipped, and the
        // remaining layers still run.
        if (!clip) {
            WarnOnce("Animator: state '" + def.states[ls.state].name + "' of '" + Object().Path() +
                     "' has no clip in slot '" + def.states[ls.state].slot + "'");
            continue;
        }
        // The outgoing pose goes down at full weight first, because the next ApplyPose blends from
        // whatever the bones hold at that moment. At 0.1 seconds into a 0.4-second fade the new
        // clip gets weight 0.25 over it.
        if (ls.previous >= 0) {
            if (auto from = ClipOf(layer, ls.previous)) ApplyPose(*from, ls.previousTime, 1);
        }
        float weight = ls.previous >= 0 && ls.fadeDuration > 0 ? ls.fade / ls.fadeDuration : 1;
        ApplyPose(*clip, ls.time, weight);
        // Copy what the events need: a handler may swap the controller and free the clip.
        std::shared_ptr<const AnimationClip> keep = clip;
        // The cursor moves before the handlers run. A handler that calls Play or CrossFade sets a
        // new cursor through StartState, and writing it afterwards would overwrite that.
        double from = ls.eventCursor, to = ls.time;
        ls.eventCursor = ls.time;
        FireEvents(*keep, from, to);
        // A handler may have removed the controller or installed one with fewer layers, so `ls`
        // and `def` must not be used after the events.
        if (!Ready() || layers_.size() <= i) return;
    }
}

void Animator::FireEvents(const AnimationClip& clip, double from, double to) {
    // Time standing still or running backwards fires nothing.
    if (clip.events.empty() || to <= from) return;
    double length = clip.length;
    std::vector<const AnimationEvent*> due;
    if (clip.loop && length > 0) {
        // Clip time keeps growing over loops, so each loop k touched by the interval is tested.
        // With length 1, an event at 0.5 and time going from 0.9 to 2.6, the candidates are 0.5,
        // 1.5 and 2.5, and the event fires twice.
        for (double k = std::floor(from / length); k <= std::floor(to / length); ++k)
            for (const auto& e : clip.events) {
                double at = e.time + k * length;
                if (at > from && at <= to) due.push_back(&e);
            }
    } else {
        for (const auto& e : clip.events)
            if (e.time > from && e.time <= to) due.push_back(&e);
    }
    for (const AnimationEvent* e : due) {
        bool handled = false;
        // Handlers may add or remove components; walk a snapshot of live ones.
        std::vector<Ref<Component>> receivers;
        for (auto& c : Object().Components()) receivers.emplace_back(c.get());
        for (auto& r : receivers) {
            Component* c = r.Get();
            if (!c || !c->Type()) continue;
            const MethodInfo* m = c->Type()->FindMethod(e->function);
            if (!m) continue;
            // Set once a method is found, whatever the call does. The loop goes on, so several
            // components can receive the same event.
            handled = true;
            Scene::GuardedCall(*c, "animation event", [&] { m->invoke(*c, e->arg); });
        }
        if (!handled)
            WarnOnce("Animator: event '" + e->function + "' of clip '" + clip.name +
                     "' has no receiver on '" + Object().Path() +
                     "'; add a component with a bindable method of that name");
    }
}

// Resolves curve paths once per clip. The list runs parallel to clip.curves, so a missing bone is
// stored as null rather than left out, and it stays null until Rebind or SetController clears the
// cache.
const std::vector<Ref<SceneObject>>& Animator::Bindings(const AnimationClip& clip) {
    auto it = bindings_.find(&clip);
    if (it != bindings_.end()) return it->second;
    std::vector<Ref<SceneObject>> bones;
    for (const auto& curve : clip.curves) {
        Transform* t = curve.path.empty() ? &GetTransform() : GetTransform().Find(curve.path);
        if (!t)
            WarnOnce("Animator: clip '" + clip.name + "' animates '" + curve.path + "', which '" +
                     Object().Path() + "' does not have");
        bones.emplace_back(t ? &t->Object() : nullptr);
    }
    return bindings_.emplace(&clip, std::move(bones)).first->second;
}

void Animator::ApplyPose(const AnimationClip& clip, double time, float weight) {
    float t = static_cast<float>(time);
    // Wrapped in double before narrowing, which keeps precision after long playback. fmod keeps
    // the sign, so the next line lifts a reversed time: -0.25 in a 1-second loop becomes 0.75.
    if (clip.loop && clip.length > 0) t = static_cast<float>(std::fmod(time, clip.length));
    if (t < 0) t += clip.length;
    const auto& bones = Bindings(clip);
    for (size_t i = 0; i < clip.curves.size(); ++i) {
        SceneObject* bone = bones[i].Get();
        if (!bone) continue;
        const AnimationCurve& c = clip.curves[i];
        Transform& tr = bone->GetTransform();
        switch (c.property) {
            case CurveProperty::Rotation: {
                glm::quat q = c.SampleRotation(t);
                // Below full weight the bone's present rotation is the blend source, so the result
                // depends on what was written before this call. Position and scale follow the same
                // rule with a linear mix.
                tr.SetLocalRotation(weight >= 1 ? q : glm::slerp(tr.LocalRotation(), q, weight));
                break;
            }
            case CurveProperty::Position: {
                glm::vec3 p = c.SampleVector(t);
                tr.SetLocalPosition(weight >= 1 ? p : glm::mix(tr.LocalPosition(), p, weight));
                break;
            }
            case CurveProperty::Scale: {
                glm::vec3 s = c.SampleVector(t);
                tr.SetLocalScale(weight >= 1 ? s : glm::mix(tr.LocalScale(), s, weight));
                break;
            }
        }
    }
}

}  // namespace engine
