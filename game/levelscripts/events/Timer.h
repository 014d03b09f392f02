#pragma once
// Timer: raises its template event `duration` seconds (frame time) after it starts, once or on repeat.

#include "engine/assets/FieldTypes.h"
#include "engine/core/Component.h"

namespace game {

/// Starts counting when first enabled; after `duration` seconds raises `onTimerEnd`, and with `loop`
/// again every `duration` seconds. Stop() ends it; StartTimer() counts again from zero.
class Timer : public engine::Typed<Timer, engine::Component> {
  public:
    float duration = 1;
    bool loop = false;
    engine::EventList onTimerEnd;

    void Start() override;
    void Update() override;
    void Stop() { running_ = false; }
    void StartTimer();
    bool Running() const { return running_; }
    double Elapsed() const { return elapsed_; }

  private:
    bool running_ = false;
    bool started_ = false;
    double elapsed_ = 0;
};

}  // namespace game
