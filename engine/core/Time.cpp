/*
 * Derives the frame and physics clocks from one real frame length. BeginFrame caps and scales it
 * and fills an accumulator, TakeFixedStep is then called until it returns false, and EndFixedSteps
 * switches DeltaTime and Seconds back to the frame clock. All state is static and shared by every
 * caller.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {
const auto kStart = std::chrono::steady_clock::now();
}

float Time::DeltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
float Time::UnscaledDeltaTime() { return unscaledDeltaTime_; }

void Time::SetFixedDeltaTime(float seconds) {
    // A step of 0 would never drain the accumulator, and TakeFixedStep would return true forever.
    if (!std::isfinite(seconds) || seconds <= 0) {
        Log::Error("Time.SetFixedDeltaTime: refused " + std::to_string(seconds) + "; use a positive step");
        return;
    }
    fixedDeltaTime_ = seconds;
}

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0) {
        Log::Error("Time.SetTimeScale: refused " + std::to_string(scale) + "; use a scale of 0 or more");
        return;
    }
    timeScale_ = scale;
}

void Time::SetMaximumDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return;
    maximumDeltaTime_ = seconds;
}

double Time::RealtimeSinceStartup() {
    if (deterministic_) return realTime_;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
}

// Leaves the deterministic flag and kStart as they are.
void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0;
    fixedDeltaTime_ = 0.02f;
    timeScale_ = 1;
    maximumDeltaTime_ = 1.0f / 3.0f;
    time_ = fixedTime_ = unscaledTime_ = realTime_ = accumulator_ = 0;
    frameCount_ = 0;
    inFixedStep_ = false;
}

void Time::BeginFrame(float realDeltaSeconds) {
    if (!std::isfinite(realDeltaSeconds) || realDeltaSeconds < 0) realDeltaSeconds = 0;
    // Added before the cap: by default a 2 s hitch moves this clock by 2 s but the unscaled one by
    // 1/3 s.
    realTime_ += realDeltaSeconds;
    unscaledDeltaTime_ = std::min(realDeltaSeconds, maximumDeltaTime_);
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    unscaledTime_ += unscaledDeltaTime_;
    time_ += deltaTime_;
    accumulator_ += deltaTime_;
    ++frameCount_;
}

bool Time::TakeFixedStep() {
    // A small tolerance keeps a 1/60 frame from dropping a 1/60 step to rounding.
    if (accumulator_ + 1e-7 < fixedDeltaTime_) return false;
    // The rest carries over: with a 0.02 step, a 0.05 frame gives two steps and leaves 0.01.
    accumulator_ -= fixedDeltaTime_;
    fixedTime_ += fixedDeltaTime_;
    inFixedStep_ = true;
    return true;
}

void Time::EndFixedSteps() { inFixedStep_ = false; }

}  // namespace engine
