// Kill header formatting, the countdown text and the sky cycle.

#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "game/flow/KillCount.h"
#include "game/flow/SceneSetting.h"
#include "game/flow/TimeLimitUi.h"
#include "tests/engine/core/SceneFixture.h"

namespace game {
namespace {

using Digits = std::vector<std::string>;

// The number is clamped, not cut to its last digits: 100000 shows 99999, not 00000. The largest
// int checks the far end of the range.
TEST(KillCountTest, CoinAndNaguraHeadersSaturateAtFiveDigits) {
    struct Case {
        int total;
        const char* shown;
    };
    for (Case c : {Case{0, "0"}, Case{42, "42"}, Case{99999, "99999"}, Case{100000, "99999"},
                   Case{123456, "99999"}, Case{2147483647, "99999"}})
        EXPECT_EQ(KillCount::HeaderText(c.total), c.shown) << c.total;
}

// One text per slot, most significant digit first. A total with more digits than slots turns every
// slot to 9, so 12345 in four slots gives 9999 and 10 in one slot gives 9. No slots give an empty
// list.
TEST(KillCountTest, SlotHeaderPadsWithZerosAndOverflowsToNines) {
    struct Case {
        int total;
        size_t slots;
        Digits shown;
    };
    const Case cases[] = {
        {42, 4, {"0", "0", "4", "2"}},
        {0, 4, {"0", "0", "0", "0"}},
        {9999, 4, {"9", "9", "9", "9"}},
        {12345, 4, {"9", "9", "9", "9"}},
        {7, 1, {"7"}},
        {10, 1, {"9"}},
        {5, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KillCount::SlotTexts(c.total, c.slots), c.shown) << c.total << "/" << c.slots;
}

TEST(TimeLimitUiTest, NegativeRemaindersShowZero) {
    EXPECT_EQ(TimeLimitUi::TimeText(-1), "0");
    EXPECT_EQ(TimeLimitUi::TimeText(0), "0");
    EXPECT_EQ(TimeLimitUi::TimeText(10), "10");
}

// The sky index is the level modulo the number of materials: with four of them, level 9 gives 9 %
// 4 = 1, so Sky1.
TEST(SceneSettingTest, SkyCyclesWithTheLevelNumber) {
    engine::test::SceneFixture fx;
    auto* setting = fx.scene->CreateObject("SceneSetting")->AddComponent<SceneSetting>();
    for (int i = 0; i < 4; ++i)
        setting->skyBoxMaterials.push_back(
            std::make_shared<engine::Material>("Sky", "Sky" + std::to_string(i)));
    struct Case {
        int level;
        const char* sky;
    };
    for (Case c : {Case{0, "Sky0"}, Case{3, "Sky3"}, Case{4, "Sky0"}, Case{7, "Sky3"}, Case{9, "Sky1"}}) {
        setting->ChangeColor(c.level);
        ASSERT_TRUE(setting->CurrentSky());
        EXPECT_EQ(setting->CurrentSky()->name, c.sky) << c.level;
        // ChangeColor must also install the chosen sky in the global render settings, not just
        // remember it in the component.
        EXPECT_EQ(engine::RenderSettings::Skybox(), setting->CurrentSky());
    }
    EXPECT_TRUE(setting->isABTestApplied);
    setting->skyBoxMaterials.clear();
    setting->ChangeColor(3);  // an empty list leaves the sky as it is
    // Sky1 is left over from level 9, the last case of the loop.
    EXPECT_EQ(setting->CurrentSky()->name, "Sky1");
    // The settings are global, so the test's sky is removed before other tests run.
    engine::RenderSettings::Reset();
}

}  // namespace
}  // namespace game
