#pragma once
// Easing curves: the standard set (sine to bounce, in/out/in-out) plus Flash.

#include <array>
#include <limits>
#include <utility>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

/// Ease parameter left to the curve's own default: Back overshoot 1.70158 (about 10% past the end),
/// Elastic amplitude 1 and period 0.3 (0.45 in-out), Flash 2 flashes settling evenly.
inline constexpr float kEaseDefault = std::numeric_limits<float>::quiet_NaN();

/// Eased progress for linear progress `t` in [0, 1]. Exactly 0 at t <= 0 and 1 at t >= 1.
/// `overshoot`: Back overshoot, Elastic amplitude (>= 1), Flash count of flashes (rounded, >= 1).
/// `period`: Elastic period; for Flash how fast the flashes settle onto the eased curve (1 = they
/// shrink evenly, above 1 = sooner, below 1 = later). kEaseDefault (or 0 for period) picks the default.
float Evaluate(Ease ease, float t, float overshoot = kEaseDefault, float period = kEaseDefault);

/// Every ease with its name, in declaration order (tables, templates).
extern const std::array<std::pair<Ease, const char*>, 35> kEaseNames;

}  // namespace engine
