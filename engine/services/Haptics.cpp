/*
 * Checks, clamps, records and logs a haptic tap, keeping the last pattern and the count in static
 * members shared by the whole program.
 */
#include "engine/services/Haptics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"

namespace engine {

void Haptics::PlayEmphasis(float amplitude, float frequency) {
    if (!std::isfinite(amplitude) || !std::isfinite(frequency)) {
        Log::Error("Haptics.PlayEmphasis: refused a NaN or infinite amplitude or frequency");
        return;
    }
    // Comes after the check, so bad values are logged even while disabled; a disabled call leaves
    // the last pattern and the count unchanged.
    if (!enabled_) return;
    last_ = {"emphasis", std::clamp(amplitude, 0.0f, 1.0f), std::clamp(frequency, 0.0f, 1.0f)};
    ++played_;
    char line[96];
    std::snprintf(line, sizeof line, "Haptics: emphasis amplitude=%.2f frequency=%.2f", last_.amplitude,
                  last_.frequency);
    Log::Info(line);
}

}  // namespace engine
