/*
 * Adds up clock differences between calls and divides them by the duration to get progress. Both
 * update methods feed Advance and differ only in the clock they pass; it does nothing before Start
 * or after completion.
 */
#include "util/ManualTimer.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace util {

ManualTimer::ManualTimer(float duration) : _duration(duration) {}

float ManualTimer::Rate() const { return std::clamp(_rate, 0.0f, 1.0f); }

void ManualTimer::Start(float t) {
    if (!(t > 0)) t = static_cast<float>(engine::Time::FixedSeconds());
    _startTime = _prevTime = t;
    _rate = -1;
    OnStarted.Invoke();
    // A delay of 1 with duration 2 starts progress at -0.5 and completes after 3 seconds.
    _elapsedTime = -_delay;
}

void ManualTimer::Stop() {
    // Negative infinity makes IsStarted false, while the elapsed time stays readable.
    _startTime = -std::numeric_limits<float>::infinity();
    _rate = -1;
}

void ManualTimer::ManualUpdate(const std::function<void(float)>& onUpdate,
                               const std::function<void()>& onCompleted) {
    Advance(static_cast<float>(engine::Time::Seconds()), onUpdate, onCompleted);
}

void ManualTimer::ManualFixedUpdate(const std::function<void(float)>& onUpdate,
                                    const std::function<void()>& onCompleted) {
    Advance(static_cast<float>(engine::Time::FixedSeconds()), onUpdate, onCompleted);
}

void ManualTimer::Advance(float now, const std::function<void(float)>& onUpdate,
                          const std::function<void()>& onCompleted) {
    if (!IsStarted() || _rate >= 1) return;
    _elapsedTime += now - _prevTime;
    _prevTime = now;
    _rate = _elapsedTime / _duration;
    if (_rate < 1) {
        OnUpdate.Invoke(_rate);
        if (onUpdate) onUpdate(_rate);
        return;
    }
    OnCompleted.Invoke();
    if (onCompleted) onCompleted();
    // The new run begins at the current clock, so overshoot is dropped and any delay applies
    // again.
    if (_enabledLoop) Start(static_cast<float>(engine::Time::FixedSeconds()));
}

}  // namespace util
