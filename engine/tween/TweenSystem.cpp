/*
 * Runs the scene's value animations from a pool of reusable slots that handles reach by index and
 * generation. A new tween waits in a queue until Distribute moves it to the list of its update
 * type. Pass then advances each list through Goto, which starts a tween once its delay is over,
 * ApplyAt, which turns time into eased progress, and Write, which sets the value. A sequence
 * drives its children through the same Goto. Killing only marks a slot and FreeKilled reclaims it
 * after the passes, so references held across callbacks stay valid.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenPath.h"

namespace engine {
namespace {

glm::vec4 FromQuat(glm::quat q) { return glm::vec4(q.x, q.y, q.z, q.w); }
// The quaternion constructor takes w first, while the vector keeps it last.
glm::quat ToQuat(glm::vec4 v) { return glm::quat(v.w, v.x, v.y, v.z); }

// Each shake waypoint turns away from the last one by up to `randomness` degrees from the opposite
// direction, so the object jitters back and forth instead of drifting.
void BuildShake(TweenData& t) {
    // A vibrato of 10 over 0.5 s gives 5 waypoints. The minimum of 2 keeps the division by count -
    // 1 below from being by zero.
    int count = std::max(2, static_cast<int>(std::lround(t.vibrato * t.duration)));
    t.points.clear();
    glm::vec3 dir = Random::OnUnitSphere();
    float spread = glm::radians(std::clamp(t.randomness, 0.0f, 180.0f));
    for (int i = 0; i < count - 1; ++i) {
        glm::vec3 axis = Random::OnUnitSphere();
        if (glm::length(glm::cross(axis, dir)) < 1e-3f) axis = glm::vec3(dir.y, dir.z, dir.x);
        axis = glm::normalize(glm::cross(axis, dir));
        dir = glm::angleAxis(Random::Range(-spread, spread), axis) * -dir;
        // With fade-out and 5 waypoints the strengths are 1, 0.75, 0.5 and 0.25, and the last
        // waypoint is zero.
        float magnitude = t.fadeOut ? 1.0f - static_cast<float>(i) / (count - 1) : 1.0f;
        glm::vec3 offset = dir * t.strength * magnitude;
        if (t.snapping) offset = glm::round(offset);
        t.points.push_back(offset);
    }
    t.points.push_back(glm::vec3(0));
}

// Walks from zero through the waypoints in equal shares of p: with 5 points, p = 0.5 gives s =
// 2.5, halfway between points[1] and points[2].
glm::vec3 ShakeOffset(const TweenData& t, float p) {
    int n = static_cast<int>(t.points.size());
    if (n == 0) return glm::vec3(0);
    float s = std::clamp(p, 0.0f, 1.0f) * n;
    int i = std::min(static_cast<int>(s), n - 1);
    glm::vec3 a = i == 0 ? glm::vec3(0) : t.points[i - 1];
    return a + (t.points[i] - a) * (s - i);
}

}  // namespace

TweenSystem::TweenSystem(Scene& scene) : SceneSystem(scene) {}
TweenSystem::~TweenSystem() { alive_->alive = false; }

// --- slots ---------------------------------------------------------------------------------------

Tween TweenSystem::Create(TweenMode mode, TweenProperty property, float duration) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(pool_.size());
        // Slots are held by pointer, so growing the pool inside a callback does not move the data
        // of the tween being updated.
        pool_.push_back(std::make_unique<TweenData>());
    }
    TweenData& t = *pool_[index];
    t.self = index;
    t.inUse = true;
    t.mode = mode;
    t.property = property;
    // A negative, infinite or NaN duration becomes 0, which Goto treats as ending at once.
    t.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    t.ease = mode == TweenMode::Sequence ? Ease::Linear : Ease::OutQuad;
    // Queued rather than listed at once: the update type is set only after Create returns, and a
    // running Pass must not have its list grow.
    t.listed = TweenData::Listed::Pending;
    pending_.push_back(index);
    Tween h;
    h.system_ = this;
    h.alive_ = alive_;
    h.index_ = index;
    h.generation_ = t.generation;
    return h;
}

// Resolves a handle to its slot, or null when the handle belongs to another system, the tween was
// killed, or the slot now has a newer generation.
TweenData* TweenSystem::Get(const Tween& h) {
    if (h.system_ != this || h.index_ >= pool_.size()) return nullptr;
    TweenData& t = *pool_[h.index_];
    return t.inUse && !t.killed && t.generation == h.generation_ ? &t : nullptr;
}

void TweenSystem::Free(uint32_t index) {
    TweenData& t = *pool_[index];
    // The raised generation makes old handles to this slot fail in Get.
    uint32_t generation = t.generation + 1;
    // Keep the vectors' capacity so a reused slot does not allocate again.
    auto points = std::move(t.points), input = std::move(t.pathInput);
    auto lengths = std::move(t.lengths);
    auto children = std::move(t.children);
    points.clear();
    input.clear();
    lengths.clear();
    children.clear();
    t = TweenData();
    t.self = index;
    t.generation = generation;
    t.points = std::move(points);
    t.pathInput = std::move(input);
    t.lengths = std::move(lengths);
    t.children = std::move(children);
    free_.push_back(index);
}

void TweenSystem::FreeKilled() {
    // A slot still named in the queue or an update list must wait: if it were reused now, the
    // stale entry would drive the new tween as well.
    size_t keep = 0;
    for (uint32_t index : toFree_) {
        if (pool_[index]->listed == TweenData::Listed::None)
            Free(index);
        else
            toFree_[keep++] = index;
    }
    toFree_.resize(keep);
}

// --- kill and complete ---------------------------------------------------------------------------

void TweenSystem::KillNode(TweenData& t, bool fireKill) {
    // The tween is marked before its callback runs, so a callback that kills it again returns here
    // and OnKill cannot run twice.
    if (t.killed) return;
    t.killed = true;
    toFree_.push_back(t.self);
    for (auto& c : t.children) KillNode(*pool_[c.index], fireKill);
    if (fireKill && t.onKill) {
        auto callback = std::move(t.onKill);
        t.onKill = nullptr;
        callback();
    }
}

void TweenSystem::Kill(uint32_t index, bool complete, bool withCallbacks) {
    TweenData& t = *pool_[index];
    if (!t.inUse || t.killed) return;
    if (t.parent != UINT32_MAX) {
        Log::Warning(
            "Tween.Kill: a tween inside a sequence goes with its sequence; kill the sequence instead");
        return;
    }
    // The end value is applied before the tween is marked, since Finish ignores killed tweens.
    // OnKill runs even when withCallbacks is false.
    if (complete) Finish(t, withCallbacks);
    KillNode(t, true);
}

void TweenSystem::Finish(TweenData& t, bool fire) {
    // Starting here matters for a tween still in its delay: it has no start or end value until
    // Startup reads them.
    if (t.killed || !Startup(t, fire)) return;
    int loop;
    if (t.loops >= 0) {
        loop = std::max(0, t.loops - 1);
    } else {
        double local = std::max(0.0, t.position - t.delay);
        // An endless tween ends its current loop: 2.5 s into loops of 1 s gives index 2.
        loop = t.duration > 0 ? static_cast<int>(std::floor(local / t.duration)) : 0;
    }
    ApplyAt(t, loop, t.duration, fire);
    if (!t.completeFired && !t.killed) {
        t.completeFired = true;
        if (fire && t.onComplete) t.onComplete();
    }
}

int TweenSystem::KillTarget(const void* target, bool complete) {
    return ForTarget(target, [&](uint32_t i) { Kill(i, complete); });
}

int TweenSystem::CompleteTarget(const void* target, bool withCallbacks) {
    return ForTarget(target, [&](uint32_t i) { Kill(i, true, withCallbacks); });
}

// Kills only mark slots, so indices stay valid while the action runs. Nested tweens are passed
// over and not counted, as they go with their sequence.
int TweenSystem::ForTarget(const void* target, const std::function<void(uint32_t)>& action) {
    if (!target) return 0;
    int count = 0;
    // Callbacks may create tweens (growing the pool); those are not visited.
    size_t n = pool_.size();
    for (uint32_t i = 0; i < n; ++i) {
        TweenData& t = *pool_[i];
        if (!t.inUse || t.killed || t.parent != UINT32_MAX || t.target != target) continue;
        action(i);
        ++count;
    }
    return count;
}

bool TweenSystem::IsTweening(const void* target) const {
    if (!target) return false;
    for (auto& t : pool_)
        if (t->inUse && !t->killed && t->parent == UINT32_MAX && t->target == target) return true;
    return false;
}

size_t TweenSystem::ActiveCount() const {
    size_t n = 0;
    for (auto& t : pool_)
        if (t->inUse && !t->killed && t->parent == UINT32_MAX) ++n;
    return n;
}

// Ends everything without running OnKill; children are reached through their sequence.
void TweenSystem::KillAll() {
    for (auto& t : pool_)
        if (t->inUse && !t->killed && t->parent == UINT32_MAX) KillNode(*t, false);
}

// --- updates -------------------------------------------------------------------------------------

void TweenSystem::FixedStep(float dt) {
    Distribute();
    Pass(fixed_, TweenData::Listed::Fixed, dt);
    FreeKilled();
}

void TweenSystem::FrameUpdate() {
    // Both passes below share one Distribute, so a tween switched from scaled to real time during
    // the first waits for the next Distribute instead of advancing twice in a frame.
    Distribute();
    Pass(normal_, TweenData::Listed::Normal, Time::DeltaTime());
    Pass(realtime_, TweenData::Listed::Realtime, Time::UnscaledDeltaTime());
    FreeKilled();
}

void TweenSystem::Distribute() {
    // Tweens created since the last pass join the list of their update type; those killed or nested
    // in a sequence meanwhile leave the queue.
    for (uint32_t index : pending_) {
        TweenData& t = *pool_[index];
        // Clearing listed lets FreeKilled reclaim a killed slot; a nested tween is advanced by its
        // sequence alone.
        if (t.killed || t.parent != UINT32_MAX) {
            t.listed = TweenData::Listed::None;
            continue;
        }
        switch (t.update) {
            case UpdateType::Fixed:
                t.listed = TweenData::Listed::Fixed;
                fixed_.push_back(index);
                break;
            case UpdateType::Normal:
                t.listed = TweenData::Listed::Normal;
                normal_.push_back(index);
                break;
            case UpdateType::Realtime:
                t.listed = TweenData::Listed::Realtime;
                realtime_.push_back(index);
                break;
        }
    }
    pending_.clear();
}

void TweenSystem::Pass(std::vector<uint32_t>& list, TweenData::Listed kind, float dt) {
    size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        TweenData& t = *pool_[list[i]];
        if (t.killed || t.paused || t.parent != UINT32_MAX || t.listed != kind) continue;
        if (t.hasOwner && !t.owner) {
            KillNode(t, false);  // its target is gone: nothing left to animate or call back
            continue;
        }
        // A throwing callback ends its own tween, not the frame.
        try {
            Goto(t, t.position + dt, true);
            // Goto runs onComplete but leaves the tween in place; killing it afterwards makes
            // OnKill the last callback.
            if (t.completeFired && !t.killed) KillNode(t, true);
        } catch (const std::exception& e) {
            Log::Exception(e.what(), "tween callback");
            // OnKill is left out because this handler is outside the try block, where another
            // throw would escape the pass.
            KillNode(t, false);
        } catch (...) {
            Log::Exception("unknown exception", "tween callback");
            KillNode(t, false);
        }
    }
    // Compact: drop finished and nested tweens, requeue those whose update type changed.
    size_t keep = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        TweenData& t = *pool_[list[i]];
        if (t.killed || t.parent != UINT32_MAX) {
            t.listed = TweenData::Listed::None;
        } else if (t.listed != kind) {
            // already moved
        } else if ((t.update == UpdateType::Fixed) != (kind == TweenData::Listed::Fixed) ||
                   (t.update == UpdateType::Realtime) != (kind == TweenData::Listed::Realtime)) {
            t.listed = TweenData::Listed::Pending;
            pending_.push_back(list[i]);
        } else {
            list[keep++] = list[i];
        }
    }
    list.resize(keep);
}

// Length including the delay: a 0.5 s delay and 3 loops of 2 s give 6.5. A loop count of 0 plays
// once.
double TweenSystem::FullDuration(const TweenData& t) {
    if (t.loops < 0) return std::numeric_limits<double>::infinity();
    return t.delay + static_cast<double>(t.duration) * std::max(1, t.loops);
}

// Reads the current value and derives the start and end values, once, when the delay is over.
// False means the target is gone and there is nothing to write.
bool TweenSystem::Startup(TweenData& t, bool fire) {
    if (t.started) return true;
    if (t.hasOwner && !t.owner) return false;
    t.started = true;
    if (t.mode != TweenMode::Sequence && t.mode != TweenMode::Callback) {
        Transform* tr = t.transform;
        glm::vec4 current(0);
        switch (t.property) {
            case TweenProperty::Position:
                current = glm::vec4(tr->Position(), 0);
                break;
            case TweenProperty::LocalPosition:
                current = glm::vec4(tr->LocalPosition(), 0);
                break;
            case TweenProperty::LocalScale:
                current = glm::vec4(tr->LocalScale(), 0);
                break;
            case TweenProperty::Rotation:
                current = FromQuat(tr->Rotation());
                break;
            case TweenProperty::LocalRotation:
                current = FromQuat(tr->LocalRotation());
                break;
            case TweenProperty::Custom:
                current = t.get ? t.get() : glm::vec4(0);
                break;
            case TweenProperty::None:
                break;
        }
        switch (t.mode) {
            case TweenMode::Lerp:
                t.from = current;
                t.to = t.relative ? current + t.endInput : t.endInput;
                break;
            case TweenMode::RotateFast: {
                glm::quat q = ToQuat(current);
                t.from = current;
                glm::vec3 euler = glm::vec3(t.endInput);
                t.to = FromQuat(t.relative ? EulerToQuat(QuatToEuler(q) + euler) : EulerToQuat(euler));
                break;
            }
            case TweenMode::RotateBeyond360: {
                glm::vec3 e = QuatToEuler(ToQuat(current));
                // Read angles come back in 0..360; pick the nearest equivalent of each so a turn to
                // (0, 360, 0) from rest is one full turn, not a full turn plus a wrap.
                glm::vec3 end = glm::vec3(t.endInput);
                // An angle read as 350 becomes -10, so a turn to 0 covers 10 degrees, not 350. A
                // relative turn needs no such step, as only the difference counts.
                if (!t.relative)
                    for (int i = 0; i < 3; ++i) {
                        if (e[i] > 180) e[i] -= 360;
                    }
                t.from = glm::vec4(e, 0);
                t.to = glm::vec4(t.relative ? e + end : end, 0);
                break;
            }
            case TweenMode::ShakePosition:
            case TweenMode::ShakeRotation:
                t.from = current;
                BuildShake(t);
                break;
            case TweenMode::Path: {
                glm::vec3 start(current);
                t.from = current;
                t.points.clear();
                t.points.push_back(start);
                for (auto& p : t.pathInput)
                    if (glm::length(p - t.points.back()) > 1e-5f) t.points.push_back(p);
                if (t.closedPath && glm::length(t.points.back() - start) > 1e-5f) t.points.push_back(start);
                // Build needs two points. A path that never leaves the start gets it twice, has
                // length 0, and PointAt returns the start.
                if (t.points.size() < 2) t.points.push_back(start);
                tweenpath::Build(t.points, t.pathType, t.closedPath, t.resolution, t.lengths);
                t.to = glm::vec4(t.points.back(), 0);
                break;
            }
            default:
                break;
        }
    } else if (t.mode == TweenMode::Sequence) {
        t.seqLoop = 0;
        t.seqTime = 0;
    }
    // The start value is already stored, so moving the object in onStart does not change where the
    // tween begins.
    if (fire && t.onStart) t.onStart();
    return true;
}

// Moves the tween to an absolute position, delay included, forwards or backwards; sequences use it
// to seek their children.
void TweenSystem::Goto(TweenData& t, double position, bool fire) {
    t.position = position;
    if (position < t.delay) {
        if (t.started) ApplyAt(t, 0, 0, false);  // rewound into the delay: back to the start value
        t.completeFired = false;
        return;
    }
    if (!Startup(t, fire) || t.killed) return;
    double local = position - t.delay;
    double full = FullDuration(t) - t.delay;
    // The small tolerance accepts sums of frame times that fall just short of the end.
    bool ended = t.loops >= 0 && local >= full - 1e-6;
    int loop;
    double inLoop;
    // Avoids dividing by zero; even an endless tween ends at once when its loop has no length.
    if (t.duration <= 0) {
        loop = std::max(0, t.loops - 1);
        inLoop = 0;
        ended = true;
    } else if (ended) {
        // At the end of 2 loops of 1 s the division below would give loop 2 at 0 s, the start
        // value; this gives loop 1 at 1 s instead.
        loop = std::max(0, t.loops - 1);
        inLoop = t.duration;
    } else {
        loop = static_cast<int>(std::floor(local / t.duration));
        inLoop = local - loop * static_cast<double>(t.duration);
    }
    ApplyAt(t, loop, inLoop, fire);
    if (t.killed) return;
    if (!ended) {
        // A tween moved back before its end may run onComplete again when it next arrives.
        t.completeFired = false;
    } else if (!t.completeFired) {
        t.completeFired = true;
        if (fire && t.onComplete) t.onComplete();
    }
}

void TweenSystem::ApplyAt(TweenData& t, int loop, double inLoop, bool fire) {
    float p = t.duration > 0 ? static_cast<float>(inLoop / t.duration) : 1.0f;
    bool backward = t.loopType == LoopType::Yoyo && loop % 2 == 1;
    // Mirrored before easing, so the way back retraces the same curve: a quarter into an odd loop,
    // p is 0.75.
    if (backward) p = 1 - p;
    int base = t.loopType == LoopType::Incremental ? loop : 0;
    if (t.mode == TweenMode::Sequence) {
        float eased = t.ease == Ease::Linear ? p : Evaluate(t.ease, p, t.overshoot, t.period);
        SequenceApply(t, eased * t.duration, loop, fire);
    } else if (t.mode != TweenMode::Callback) {
        // Pass checks the owner of top-level tweens only; a nested one whose target is gone is
        // caught here.
        if (t.hasOwner && !t.owner) return;
        Write(t, Evaluate(t.ease, p, t.overshoot, t.period), base);
    }
    if (fire && t.onUpdate && !t.killed) t.onUpdate();
}

void TweenSystem::Write(TweenData& t, float e, int base) {
    glm::vec4 value;
    switch (t.mode) {
        case TweenMode::Lerp:
            // From 0 to 10, incremental loop 2 at e = 0.5 gives 0 + 10 * 2.5 = 25.
            value = t.from + (t.to - t.from) * (static_cast<float>(base) + e);
            // Axes outside the mask keep their present value, so another tween can drive them at
            // the same time.
            if (t.axisMask != 7 && t.property != TweenProperty::Custom) {
                glm::vec3 now = t.property == TweenProperty::Position        ? t.transform->Position()
                                : t.property == TweenProperty::LocalPosition ? t.transform->LocalPosition()
                                                                             : t.transform->LocalScale();
                for (int i = 0; i < 3; ++i)
                    if (!(t.axisMask & (1 << i))) value[i] = now[i];
            }
            break;
        case TweenMode::RotateFast: {
            glm::quat a = ToQuat(t.from), b = ToQuat(t.to);
            if (base == 0) {
                value = FromQuat(glm::slerp(a, b, e));
            } else {
                // Later incremental loops repeat the turn on top of itself: a 90 degree delta at
                // base 1 and e = 0.5 turns 135 degrees.
                glm::quat delta = glm::inverse(a) * b;
                value = FromQuat(glm::normalize(a * glm::pow(delta, static_cast<float>(base) + e)));
            }
            break;
        }
        case TweenMode::RotateBeyond360: {
            // Blending angles instead of quaternions keeps full turns: 0 to 720 spins twice,
            // though both ends are the same orientation.
            glm::vec3 euler = glm::vec3(t.from + (t.to - t.from) * (static_cast<float>(base) + e));
            value = FromQuat(EulerToQuat(euler));
            break;
        }
        case TweenMode::ShakePosition:
            value = t.from + glm::vec4(ShakeOffset(t, e), 0);
            break;
        case TweenMode::ShakeRotation:
            // The offset is taken as Euler angles and multiplied on the right, so it turns about
            // the object's own axes.
            value = FromQuat(ToQuat(t.from) * EulerToQuat(ShakeOffset(t, e)));
            break;
        case TweenMode::Path: {
            glm::vec3 p = tweenpath::PointAt(t.points, t.lengths, t.pathType, t.closedPath, t.resolution, e);
            if (base != 0) p += (t.points.back() - t.points.front()) * static_cast<float>(base);
            value = glm::vec4(p, 0);
            if (t.lookAhead > 0 && t.transform) {
                float ahead = e + t.lookAhead;
                // On a closed path 0.95 + 0.1 wraps to 0.05, so the object looks across the seam.
                if (t.closedPath) ahead = ahead - std::floor(ahead);
                glm::vec3 q = tweenpath::PointAt(t.points, t.lengths, t.pathType, t.closedPath, t.resolution,
                                                 std::min(ahead, 1.0f));
                // q lies on the unshifted path, so the loop offset is taken off p before the two
                // are compared.
                glm::vec3 dir = q - (base != 0 ? p - (t.points.back() - t.points.front()) * float(base) : p);
                if (glm::length(dir) < 1e-5f)  // at the open end: keep looking the way we came
                    dir = glm::vec3(p) - tweenpath::PointAt(t.points, t.lengths, t.pathType, t.closedPath,
                                                            t.resolution, std::max(0.0f, e - t.lookAhead));
                if (glm::length(dir) > 1e-5f) {
                    // The inverse turns forwardAxis to the look rotation's own forward, and the
                    // left factor then turns that to dir.
                    glm::quat rot = LookRotation(dir, t.up) * glm::inverse(LookRotation(t.forwardAxis, t.up));
                    if (t.property == TweenProperty::LocalPosition)
                        t.transform->SetLocalRotation(rot);
                    else
                        t.transform->SetRotation(rot);
                }
            }
            break;
        }
        default:
            return;
    }
    switch (t.property) {
        case TweenProperty::Position:
            t.transform->SetPosition(glm::vec3(value));
            break;
        case TweenProperty::LocalPosition:
            t.transform->SetLocalPosition(glm::vec3(value));
            break;
        case TweenProperty::LocalScale:
            t.transform->SetLocalScale(glm::vec3(value));
            break;
        case TweenProperty::Rotation:
            t.transform->SetRotation(glm::normalize(ToQuat(value)));
            break;
        case TweenProperty::LocalRotation:
            t.transform->SetLocalRotation(glm::normalize(ToQuat(value)));
            break;
        case TweenProperty::Custom:
            if (t.set) t.set(value);
            break;
        case TweenProperty::None:
            break;
    }
}

// --- sequences -----------------------------------------------------------------------------------

bool TweenSystem::AddToSequence(TweenData& seq, uint32_t seqIndex, const Tween& child, float at,
                                bool append) {
    TweenData* c = Get(child);
    if (!c) {
        Log::Warning("Sequence: the tween to add has ended or was never made; nothing added");
        return false;
    }
    if (seq.started) {
        Log::Warning("Sequence: it has started; add tweens in the frame it is made");
        return false;
    }
    // A sequence nested in itself would recurse without end, and a child with two parents would be
    // moved by both.
    if (c->self == seqIndex || c->parent != UINT32_MAX || c->started) {
        Log::Warning("Sequence: the tween is already running or nested; add a fresh tween");
        return false;
    }
    if (c->loops < 0) {
        Log::Warning("Sequence: an endless tween cannot be nested; it plays once");
        c->loops = 1;
    }
    c->parent = seqIndex;
    if (!std::isfinite(at) || at < 0) at = 0;
    seq.children.push_back({c->self, at});
    if (append) seq.lastAppendStart = at;
    // The sequence reaches to its furthest child: one placed at 1 s with a 0.5 s delay and 2 s
    // duration ends at 3.5 s.
    seq.duration = std::max(seq.duration, at + static_cast<float>(FullDuration(*c)));
    return true;
}

void TweenSystem::ChildrenTo(TweenData& seq, float time, bool fire) {
    for (size_t i = 0; i < seq.children.size() && !seq.killed; ++i) {
        auto [index, start] = seq.children[i];
        TweenData& c = *pool_[index];
        // Later items are rewound at each loop start; before their start they leave the value alone.
        if (time < start) continue;
        double target = std::clamp<double>(time - start, 0.0, FullDuration(c));
        // The clamp gives the same end position each time, so a finished child is recognized by
        // equality and its OnUpdate does not run on every step.
        if (c.started && c.completeFired && c.position == target) continue;
        Goto(c, target, fire);
    }
}

void TweenSystem::SequenceApply(TweenData& seq, float time, int loop, bool fire) {
    if (loop != seq.seqLoop) {
        if (seq.loopType == LoopType::Yoyo) {
            // Crossing a turn: play up to the turning point first.
            ChildrenTo(seq, loop % 2 == 1 ? seq.duration : 0.0f, fire);
        } else {
            // A step across the loop end first plays the children out, so callbacks near the end
            // are not lost.
            ChildrenTo(seq, seq.duration, fire);
            // Rewound last to first: when two children animate the same value, the one added first
            // writes its start value last and wins.
            for (size_t i = seq.children.size(); i-- > 0 && !seq.killed;) {
                TweenData& c = *pool_[seq.children[i].index];
                if (c.started) Goto(c, 0, false);
                // Goto marks a child of no length complete even at 0; clearing the flag lets it
                // fire again in the next loop.
                c.completeFired = false;
            }
            seq.seqTime = 0;
        }
        seq.seqLoop = loop;
    }
    if (seq.killed) return;
    bool forward = time >= seq.seqTime;
    seq.seqTime = time;
    if (forward) {
        ChildrenTo(seq, time, fire);
    } else {
        // Going back undoes the children in reverse order with their callbacks silent; those that
        // start after the new time are clamped to position 0.
        for (size_t i = seq.children.size(); i-- > 0 && !seq.killed;) {
            auto [index, start] = seq.children[i];
            TweenData& c = *pool_[index];
            double target = std::clamp<double>(time - start, 0.0, FullDuration(c));
            if (c.started && c.position != target) Goto(c, target, false);
        }
    }
}

}  // namespace engine
