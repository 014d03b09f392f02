#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenReflection.h"

namespace engine {
namespace {

struct EaseCase {
    Ease ease;
    float atHalf;
};

// Reference values of the standard curves at 0.5 (Penner's formulas, default overshoot and period).
const EaseCase kCases[] = {
    {Ease::Linear, 0.5f},
    {Ease::InSine, 0.29289322f},
    {Ease::OutSine, 0.70710678f},
    {Ease::InOutSine, 0.5f},
    {Ease::InQuad, 0.25f},
    {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},
    {Ease::InCubic, 0.125f},
    {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},
    {Ease::InQuart, 0.0625f},
    {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},
    {Ease::InQuint, 0.03125f},
    {Ease::OutQuint, 0.96875f},
    {Ease::InOutQuint, 0.5f},
    {Ease::InExpo, 0.03125f},
    {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},
    {Ease::InCirc, 0.1339746f},
    {Ease::OutCirc, 0.8660254f},
    {Ease::InOutCirc, 0.5f},
    {Ease::InElastic, -0.015625f},
    {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f},
    {Ease::InBack, -0.0876975f},
    {Ease::OutBack, 1.0876975f},
    {Ease::InOutBack, 0.5f},
    {Ease::InBounce, 0.234375f},
    {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f},
    // Flash, two flashes by default: the first flash peaks at the middle, halfway settled onto its base.
    {Ease::Flash, 0.75f},
    {Ease::InFlash, 0.625f},
    {Ease::OutFlash, 0.875f},
    {Ease::InOutFlash, 0.75f},
};

TEST(Ease, EveryCurveIsExactAtTheEndsAndMatchesItsMiddle) {
    ASSERT_EQ(std::size(kCases), kEaseNames.size()) << "a curve has no reference row";
    for (const auto& c : kCases) {
        const char* name = kEaseNames[static_cast<int>(c.ease)].second;
        EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f) << name;
        EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f) << name;
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f) << name;
        EXPECT_EQ(Evaluate(c.ease, -0.5f), 0.0f) << name << " clamps before the start";
        EXPECT_EQ(Evaluate(c.ease, 1.5f), 1.0f) << name << " clamps past the end";
        EXPECT_EQ(Evaluate(c.ease, std::nanf("")), 0.0f) << name << " treats NaN as the start";
    }
}

TEST(Ease, ParametersShapeBackElasticAndFlash) {
    // Back without overshoot is the plain cubic.
    EXPECT_NEAR(Evaluate(Ease::OutBack, 0.3f, 0.0f), Evaluate(Ease::OutCubic, 0.3f), 1e-6f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f, 3.0f), Evaluate(Ease::OutBack, 0.7f));
    // A longer elastic period swings less often: different values at the same point.
    EXPECT_NE(Evaluate(Ease::OutElastic, 0.3f, 1, 0.3f), Evaluate(Ease::OutElastic, 0.3f, 1, 0.6f));
    // One flash with period 0: a linear climb that settles evenly on the line.
    EXPECT_NEAR(Evaluate(Ease::Flash, 0.5f, 1, 0), 0.5f, 1e-6f);
    // Three flashes: at 1/3 the first flash is at its top, at 2/3 the second is at its bottom.
    EXPECT_NEAR(Evaluate(Ease::Flash, 1.0f / 3, 3, 0), 1.0f / 3 + (1 - 1.0f / 3) * (2.0f / 3), 1e-5f);
    EXPECT_NEAR(Evaluate(Ease::Flash, 2.0f / 3, 3, 0), 2.0f / 3 - 2.0f / 3 / 3, 1e-5f);
    // A larger period settles sooner, closer to the line.
    EXPECT_LT(std::abs(Evaluate(Ease::Flash, 0.5f, 2, 4) - 0.5f),
              std::abs(Evaluate(Ease::Flash, 0.5f, 2, 1) - 0.5f));
}

TEST(Ease, TemplatesNameEveryEaseAndTweenEnum) {
    for (auto& [ease, name] : kEaseNames) EXPECT_STREQ(EnumName(ease), name);
    EXPECT_STREQ(EnumName(Ease::InOutCirc), "InOutCirc");
    EXPECT_STREQ(EnumName(LoopType::Yoyo), "Yoyo");
    EXPECT_STREQ(EnumName(UpdateType::Fixed), "Fixed");
}

}  // namespace
}  // namespace engine
