/*
 * Ticks one scene in a plain blocking loop with a constant step, polling async loads before each
 * tick.
 */
#include "engine/platform/HeadlessDriver.h"

#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/core/Time.h"

namespace engine {

HeadlessDriver::HeadlessDriver(Scene& scene, float frameSeconds)
    : scene_(scene), frameSeconds_(frameSeconds) {
    Time::SetDeterministic(true);
}

void HeadlessDriver::Run(int frames, const std::function<bool()>& stop) {
    for (int i = 0; i < frames; ++i) {
        // Async loads finish between frames, on this thread.
        Resources::PollAsync();
        scene_.Tick(frameSeconds_);
        if (stop && stop()) return;
    }
}

// Rounds to the nearest whole frame: 0.99 s at 1/60 s is 59.4, so 59 frames run.
void HeadlessDriver::Simulate(float seconds) { Run(static_cast<int>(std::lround(seconds / frameSeconds_))); }

}  // namespace engine
