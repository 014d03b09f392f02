#pragma once
// HeadlessDriver: steps a scene's frame loop with a fixed frame step, no window (tests, --headless).

#include <functional>

#include "engine/core/Scene.h"

namespace engine {

class HeadlessDriver {
  public:
    /// `frameSeconds` is the frame step each Tick reports (e.g. 1/60).
    explicit HeadlessDriver(Scene& scene, float frameSeconds = 1.0f / 60.0f);
    /// Runs `frames` frames; stops early when `stop` returns true after a frame.
    void Run(int frames, const std::function<bool()>& stop = {});
    /// Runs frames until `seconds` of frame time have passed.
    void Simulate(float seconds);
    float FrameSeconds() const { return frameSeconds_; }

  private:
    Scene& scene_;
    float frameSeconds_;
};

}  // namespace engine
