#include "game/levelscripts/events/Timer.h"

#include <algorithm>

#include "engine/assets/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"

namespace game {

namespace {
// Frame steps of a fixed --dt summed up fall a hair short of round durations (10 × 0.1f < 1).
constexpr double kClockSlack = 1e-5;
}  // namespace

void Timer::Start() {
    if (!started_) StartTimer();
}

void Timer::StartTimer() {
    started_ = true;
    running_ = true;
    elapsed_ = 0;
}

void Timer::Update() {
    if (!running_) return;
    elapsed_ += engine::Time::DeltaTime();
    double period = duration > 0 ? duration : 0;
    if (elapsed_ + kClockSlack < period) return;
    if (!loop) {
        running_ = false;
        onTimerEnd.Invoke();
        return;
    }
    // One call per frame at most: a long frame does not burst the event.
    elapsed_ = period > 0 ? std::max(0.0, elapsed_ - period) : 0;
    if (elapsed_ + kClockSlack >= period) elapsed_ = 0;
    onTimerEnd.Invoke();
}

void RegisterTimerTypes() {
    using engine::TypeBuilder;
    TypeBuilder<Timer>("Timer")
        .Field("duration", &Timer::duration)
        .Field("loop", &Timer::loop)
        .Field("onTimerEnd", &Timer::onTimerEnd)
        .Method("Stop", &Timer::Stop)
        .Method("StartTimer", &Timer::StartTimer);
}

}  // namespace game
