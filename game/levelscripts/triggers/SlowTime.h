#pragma once
// SlowTime: every release of the primary pointer button slows the game to a tenth for 0.2 s of game
// time (2 s of real time); then the time scale is 1 again. A release during the span starts it anew.

#include "engine/core/Component.h"

namespace game {

class SlowTime : public engine::Typed<SlowTime, engine::Component> {
  public:
    static constexpr float kSlowScale = 0.1f;
    /// Game (scaled) seconds the slow motion lasts.
    static constexpr float kSpan = 0.2f;

    bool Slowing() const { return remaining_ > 0; }
    /// Starts (or restarts) the span, as a release does.
    void Slow();
    void Update() override;
    void OnDisable() override;

  private:
    void Restore();
    float remaining_ = 0;
};

}  // namespace game
