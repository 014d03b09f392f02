#pragma once
// Time: the frame clocks. One global clock set, advanced by the scene's frame loop.

#include <cstdint>

namespace engine {

class Time {
  public:
    /// Scaled seconds of the current frame; inside a physics step, the fixed step.
    static float DeltaTime();
    /// Unscaled seconds of the current frame (still capped by MaximumDeltaTime).
    static float UnscaledDeltaTime();
    /// Scaled seconds of one physics step (default 0.02 s).
    static float FixedDeltaTime() { return fixedDeltaTime_; }
    static void SetFixedDeltaTime(float seconds);
    /// Global time scale shared by the whole game: 1 normal, 0 paused, 0.1 hit stop.
    static float TimeScale() { return timeScale_; }
    static void SetTimeScale(float scale);
    /// Longest frame the clocks accept, in seconds (default 1/3 s).
    static float MaximumDeltaTime() { return maximumDeltaTime_; }
    static void SetMaximumDeltaTime(float seconds);

    /// Scaled seconds since start-up as seen by frame updates (the frame clock).
    static double Seconds() { return inFixedStep_ ? fixedTime_ : time_; }
    /// Scaled seconds at the current physics step (the physics-step clock).
    static double FixedSeconds() { return fixedTime_; }
    /// Unscaled seconds since start-up, frame-based.
    static double UnscaledSeconds() { return unscaledTime_; }
    /// Wall-clock seconds since start-up (or the fixed-step clock when deterministic).
    static double RealtimeSinceStartup();
    static int64_t FrameCount() { return frameCount_; }
    static bool InFixedStep() { return inFixedStep_; }

    /// When set, real time advances by frame steps only, so headless runs are repeatable.
    static void SetDeterministic(bool deterministic) { deterministic_ = deterministic; }
    /// Back to start-up values (tests, a new scene).
    static void Reset();

    // Driven by the frame loop.
    static void BeginFrame(float realDeltaSeconds);
    static bool TakeFixedStep();  // true while the accumulator holds another step
    static void EndFixedSteps();

  private:
    static inline float deltaTime_ = 0, unscaledDeltaTime_ = 0, fixedDeltaTime_ = 0.02f;
    static inline float timeScale_ = 1, maximumDeltaTime_ = 1.0f / 3.0f;
    static inline double time_ = 0, fixedTime_ = 0, unscaledTime_ = 0, realTime_ = 0, accumulator_ = 0;
    static inline int64_t frameCount_ = 0;
    static inline bool inFixedStep_ = false, deterministic_ = false;
};

}  // namespace engine
