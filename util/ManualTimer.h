#pragma once
// ManualTimer: a progress timer its owner advances by hand, with an optional start delay and looping.
// Progress is elapsed / duration; it is negative while the delay runs.

#include <functional>
#include <limits>

#include "engine/core/Event.h"

namespace util {

class ManualTimer {
  public:
    engine::Event<> OnStarted;      ///< every Start
    engine::Event<float> OnUpdate;  ///< each advance that does not complete, with the ratio
    engine::Event<> OnCompleted;    ///< the advance that completes

    /// `duration` in seconds, the length of one run.
    explicit ManualTimer(float duration);

    float ElapsedTime() const { return _elapsedTime; }
    float Duration() const { return _duration; }
    float StartTime() const { return _startTime; }
    float RemainingTime() const { return _duration - _elapsedTime; }
    /// Progress clamped to 0..1.
    float Rate() const;
    bool IsStarted() const { return _startTime >= 0; }
    bool IsCompleted() const { return _rate >= 1; }
    bool IsDelaying() const { return _delay > 0 && _elapsedTime < 0; }

    void SetDuration(float duration) { _duration = duration; }
    void SetDelay(float delay) { _delay = delay; }
    void EnabledLoop(bool flag) { _enabledLoop = flag; }

    /// Starts a run at clock value `t` (seconds); t <= 0 takes the physics-step clock.
    void Start(float t = 0);
    void Stop();
    /// Moves the recorded start back by `t` seconds; progress is unaffected.
    void OffsetTime(float t) { _startTime -= t; }

    /// Advances by the frame clock; the callbacks are extra, optional listeners of this advance.
    void ManualUpdate(const std::function<void(float)>& onUpdate = {},
                      const std::function<void()>& onCompleted = {});
    /// Advances by the physics-step clock.
    void ManualFixedUpdate(const std::function<void(float)>& onUpdate = {},
                           const std::function<void()>& onCompleted = {});

  private:
    void Advance(float now, const std::function<void(float)>& onUpdate,
                 const std::function<void()>& onCompleted);

    float _startTime = -std::numeric_limits<float>::infinity();
    float _duration;
    bool _enabledLoop = false;
    float _prevTime = 0;
    float _elapsedTime = 0;
    float _delay = 0;
    float _rate = -1;
};

}  // namespace util
