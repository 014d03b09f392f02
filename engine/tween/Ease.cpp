/*
 * Maps linear progress to eased progress. Evaluate settles the end points and the default
 * parameters first, then picks a closed formula or one of the helpers for bounce, elastic and
 * flash. In-out curves run the in shape at double speed over the first half and the out shape over
 * the second, each scaled to half height so they meet at 0.5. The functions keep no state, so the
 * same input gives the same result.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas that touch 1 where they join, since n equals d squared: at t = 1/d the first
// gives n/d² = 1. The later ones bottom out at 0.75, 0.9375 and 0.984375, so each dip is a quarter
// of the one before. For t = 0.5 the second applies: 7.5625 * 0.04545² + 0.75 = 0.7656.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Penner's elastic with amplitude a (>= 1) and period p.
float InElastic(float t, float a, float p) {
    // The phase shift s makes the sine term equal 1/a at the end point, so the curve lands exactly
    // on 1. With a = 2 and p = 0.3, s is 0.025 and 2 * sin(30 degrees) = 1. Amplitudes up to 1
    // take the quarter period instead, as asin of a value above 1 is NaN.
    float s = a <= 1 ? p / 4 : p / (2 * kPi) * std::asin(1 / a);
    a = std::max(a, 1.0f);
    t -= 1;
    return -(a * std::pow(2.0f, 10 * t) * std::sin((t - s) * (2 * kPi) / p));
}
float OutElastic(float t, float a, float p) {
    // Same shift as in InElastic, here making the curve start at 0: the sine term is -1 at t = 0,
    // and the added 1 cancels it.
    float s = a <= 1 ? p / 4 : p / (2 * kPi) * std::asin(1 / a);
    a = std::max(a, 1.0f);
    return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / p) + 1;
}

// A triangle wave of `count` half-waves (0 -> 1 -> 0 ...) that settles onto `base` as t reaches 1.
float Flash(float t, float base, float count, float period) {
    // With count 2 and base t, t = 0.25 lies halfway up the first half-wave: wave 0.5, settle
    // 0.75, result 0.25 + 0.25 * 0.75 = 0.4375. At t = 0.5 the wave peaks at 1 and the result is
    // 0.75.
    int n = std::max(1, static_cast<int>(std::lround(count)));
    float s = t * n;
    // The last half-wave also takes a product that reaches n, so k stays in range.
    int k = std::min(static_cast<int>(s), n - 1);
    float f = s - k;
    float wave = (k % 2 == 0) ? f : 1 - f;
    float settle = period <= 0 ? 1 - t : std::pow(1 - t, period);
    return base + (wave - base) * settle;
}
}  // namespace

float Evaluate(Ease ease, float t, float overshoot, float period) {
    // The end points are fixed here because some formulas miss them: InExpo would give 2^-10,
    // about 0.001, at 0.
    if (!(t > 0)) return 0;  // also NaN
    if (t >= 1) return 1;
    // Remembered before the Back default replaces NaN, because elastic and flash have other
    // defaults for the same parameter.
    bool autoOvershoot = std::isnan(overshoot);
    if (std::isnan(period)) period = 0;
    if (autoOvershoot) overshoot = 1.70158f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // The second half is the first one turned about (0.5, 0.5): t = 0.75 gives 1 - 0.5² /
            // 2 = 0.875, and t = 0.25 gives 0.125.
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1 - std::pow(1 - t, 4.0f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8 * std::pow(t, 4.0f) : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
        case Ease::InQuint:
            return std::pow(t, 5.0f);
        case Ease::OutQuint:
            return 1 - std::pow(1 - t, 5.0f);
        case Ease::InOutQuint:
            return t < 0.5f ? 16 * std::pow(t, 5.0f) : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
        case Ease::InExpo:
            return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
        case Ease::InElastic:
            return InElastic(t, autoOvershoot ? 1 : overshoot, period > 0 ? period : 0.3f);
        case Ease::OutElastic:
            return OutElastic(t, autoOvershoot ? 1 : overshoot, period > 0 ? period : 0.3f);
        case Ease::InOutElastic: {
            float p = period > 0 ? period : 0.45f, a = autoOvershoot ? 1 : overshoot;
            return t < 0.5f ? InElastic(2 * t, a, p) / 2 : OutElastic(2 * t - 1, a, p) / 2 + 0.5f;
        }
        case Ease::InBack:
            // Negative at first, which is the pull back: with the default overshoot, t = 0.5 gives
            // 0.25 * (1.35079 - 1.70158), about -0.088.
            return t * t * ((overshoot + 1) * t - overshoot);
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + u * u * ((overshoot + 1) * u + overshoot);
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, which would halve the overshoot too; the factor
            // 1.525 restores it to about 10% for the default.
            float s = overshoot * 1.525f;
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((s + 1) * 2 * t - s)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((s + 1) * (t * 2 - 2) + s) + 2) / 2;
        }
        case Ease::InBounce:
            // An in-bounce is the out-bounce run backwards and upside down.
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash:
            break;
    }
    // Flash family.
    float count = autoOvershoot ? 2 : overshoot;
    // A value outside the enumerators passes both switches and comes back as linear progress.
    switch (ease) {
        case Ease::Flash:
            return Flash(t, t, count, period);
        case Ease::InFlash:
            return Flash(t, t * t, count, period);
        case Ease::OutFlash:
            return Flash(t, 1 - (1 - t) * (1 - t), count, period);
        case Ease::InOutFlash:
            return Flash(t, Evaluate(Ease::InOutQuad, t), count, period);
        default:
            break;
    }
    return t;
}

// The size 35 is also written in the header. A shorter list would still compile and leave trailing
// entries of Linear with a null name, so a new ease needs its row here and the count raised in
// both places.
const std::array<std::pair<Ease, const char*>, 35> kEaseNames{{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},
    {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
    {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
    {Ease::Flash, "Flash"},
    {Ease::InFlash, "InFlash"},
    {Ease::OutFlash, "OutFlash"},
    {Ease::InOutFlash, "InOutFlash"},
}};

}  // namespace engine
