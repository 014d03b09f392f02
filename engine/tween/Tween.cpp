/*
 * Implements the tween handles, which hold no animation state of their own: a call looks up the
 * TweenData in the scene's TweenSystem and reads or changes it there. When the tween or its system
 * is gone the lookup gives null, so setters do nothing and queries return false or zero. Setters
 * return the handle for chaining. Sequence builds on the same lookup and places child tweens at
 * times measured from the append cursor, its current duration.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

// The shared alive flag is tested before system_ is handed out, so a handle that outlives its
// system never follows the stale pointer.
TweenSystem* Tween::System() const { return alive_ && alive_->alive ? system_ : nullptr; }

TweenData* Tween::Data() const {
    TweenSystem* s = System();
    return s ? s->Get(*this) : nullptr;
}

bool Tween::IsActive() const { return Data() != nullptr; }
bool Tween::IsPlaying() const {
    TweenData* t = Data();
    return t && !t->paused;
}

Tween& Tween::SetEase(Ease ease, float overshoot, float period) {
    if (TweenData* t = Data()) {
        t->ease = ease;
        // Non-finite values become kEaseDefault, the NaN that Evaluate reads as a request for the
        // curve's own default.
        t->overshoot = std::isfinite(overshoot) ? overshoot : kEaseDefault;
        t->period = std::isfinite(period) ? period : kEaseDefault;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenData* t = Data()) t->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenData* t = Data()) {
        // UINT32_MAX marks a tween without a parent. An endless child would give its sequence no
        // end.
        if (loops < 0 && t->parent != UINT32_MAX) {
            Log::Warning("Tween.SetLoops: a tween inside a sequence cannot loop endlessly; it plays once");
            loops = 1;
        }
        // This reads the duration as it stands at the call, so an empty sequence, whose duration
        // is still 0, is set to play once.
        if (loops < 0 && t->duration <= 0) loops = 1;  // endless zero-length loops would never end
        // Any negative count is stored as -1 and 0 is raised to 1.
        t->loops = loops < 0 ? -1 : std::max(1, loops);
        t->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(UpdateType type) {
    if (TweenData* t = Data()) t->update = type;
    return *this;
}

Tween& Tween::SetUpdate(UpdateType type, bool ignoreTimeScale) {
    // Realtime replaces the given type, so with ignoreTimeScale set the first argument has no
    // effect.
    return SetUpdate(ignoreTimeScale ? UpdateType::Realtime : type);
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenData* t = Data()) t->relative = relative;
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    if (TweenData* t = Data()) t->target = target;
    return *this;
}

Tween& Tween::SetLookAt(float lookAhead, glm::vec3 forwardAxis, glm::vec3 up) {
    if (TweenData* t = Data()) {
        t->lookAhead = std::isfinite(lookAhead) ? std::clamp(lookAhead, 0.0f, 1.0f) : 0;
        // A near-zero axis cannot be normalised and leaves the previous one in place.
        if (glm::length(forwardAxis) > 1e-6f) t->forwardAxis = glm::normalize(forwardAxis);
        if (glm::length(up) > 1e-6f) t->up = glm::normalize(up);
    }
    return *this;
}

Tween& Tween::SetClosedPath(bool closed) {
    if (TweenData* t = Data()) t->closedPath = closed;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    if (TweenData* t = Data()) t->onStart = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenData* t = Data()) t->onUpdate = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenData* t = Data()) t->onComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> callback) {
    if (TweenData* t = Data()) t->onKill = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    // system_ can be used directly here, as a non-null Data has already shown that the system is
    // alive.
    if (TweenData* t = Data()) system_->Kill(t->self, complete);
}

void Tween::Complete(bool withCallbacks) {
    if (TweenData* t = Data()) system_->Kill(t->self, true, withCallbacks);
}

void Tween::Pause() {
    if (TweenData* t = Data()) t->paused = true;
}
void Tween::Play() {
    if (TweenData* t = Data()) t->paused = false;
}

// The delay is not counted, and endless loops give infinity.
float Tween::Duration(bool includeLoops) const {
    TweenData* t = Data();
    if (!t) return 0;
    if (!includeLoops) return t->duration;
    if (t->loops < 0) return std::numeric_limits<float>::infinity();
    return t->duration * static_cast<float>(t->loops);
}

float Tween::Elapsed() const {
    TweenData* t = Data();
    // The position runs through the delay as well: 1.5 with a delay of 0.5 gives 1, and during the
    // delay the result is 0.
    return t ? static_cast<float>(std::max(0.0, t->position - t->delay)) : 0;
}

int Tween::CompletedLoops() const {
    TweenData* t = Data();
    if (!t || t->duration <= 0) return 0;
    // With delay 1, duration 0.5 and position 2.2, 1.2 / 0.5 is 2.4, so two loops are complete.
    // The check above keeps a zero duration out of the division.
    int loops = static_cast<int>(std::max(0.0, t->position - t->delay) / t->duration);
    return t->loops >= 0 ? std::min(loops, t->loops) : loops;
}

// --- Sequence ------------------------------------------------------------------------------------

Sequence& Sequence::Add(float at, const Tween& tween, bool append) {
    TweenData* seq = Data();
    if (!seq) return *this;
    // Children are stored in the sequence's own system, so a handle from a different one cannot be
    // added.
    if (tween.system_ != system_) {
        Log::Warning("Sequence: the tween belongs to another scene; nothing added");
        return *this;
    }
    system_->AddToSequence(*seq, seq->self, tween, at, append);
    return *this;
}

Sequence& Sequence::Append(const Tween& tween) {
    TweenData* seq = Data();
    return seq ? Add(seq->duration, tween, true) : *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    TweenData* seq = Data();
    // Joins at the start of the last appended step, not at the end of the sequence, so both run
    // side by side.
    return seq ? Add(seq->lastAppendStart, tween, false) : *this;
}

Sequence& Sequence::Insert(float seconds, const Tween& tween) { return Add(seconds, tween, false); }

Sequence& Sequence::AppendInterval(float seconds) {
    // An interval counts as a step: appended at duration 1 with 0.5 seconds, it moves the end to
    // 1.5, and a following Join starts at 1. Once the sequence has started, its length is no
    // longer changed here.
    if (TweenData* seq = Data(); seq && !seq->started && std::isfinite(seconds) && seconds > 0) {
        seq->lastAppendStart = seq->duration;
        seq->duration += seconds;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    TweenData* seq = Data();
    return seq ? InsertCallback(seq->duration, std::move(callback)) : *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
    TweenData* seq = Data();
    if (!seq) return *this;
    // The callback is carried by a zero-length tween and runs as that tween's completion, so it is
    // scheduled like any other child.
    Tween call = system_->Create(TweenMode::Callback, TweenProperty::None, 0);
    system_->Get(call)->onComplete = std::move(callback);
    // If the sequence refuses the tween, it is killed so that it does not stay in the system on
    // its own.
    if (!system_->AddToSequence(*seq, seq->self, call, seconds, false)) call.Kill();
    return *this;
}

}  // namespace engine
