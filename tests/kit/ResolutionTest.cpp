/*
 * Checks how SystemService turns a wanted DPI, MSAA count and cascade switch into a back buffer
 * size and a quality asset, and how it moves that triple with the measured frame rate. The fixture
 * replaces the platform's render quality hook, so applied, appliedWidth and appliedHeight hold
 * what the service sent last. Tests that adapt to a frame rate first write a record through
 * MutableSaveData, where the service keeps its current and previous quality, and replace
 * randomRange to steer the draw.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "kit/SystemService.h"

namespace {

using kit::SystemService;

// The phone is 1080x2340 at 400 dpi. Member initializers run before the constructor body, so
// previous holds the hook from before the replacement. The new hook captures this and must be put
// back, or a later call would write into a destroyed fixture.
struct ResolutionFixture : ::testing::Test {
    ResolutionFixture() {
        kit::KitPlatform::SetPreferences(store);
        service.resolutionSettings.urpAssets = kit::ResolutionSettings::StockQualityAssets();
        service.SetPhysicalScreen(1080, 2340, 400);
        kit::KitPlatform::applyRenderQuality = [this](const kit::UrpAsset& asset, int w, int h) {
            applied = asset;
            appliedWidth = w;
            appliedHeight = h;
        };
    }
    ~ResolutionFixture() override { kit::KitPlatform::applyRenderQuality = previous; }
    std::function<void(const kit::UrpAsset&, int, int)> previous = kit::KitPlatform::applyRenderQuality;
    std::shared_ptr<kit::MemoryKeyValueStore> store = std::make_shared<kit::MemoryKeyValueStore>();
    SystemService service;
    kit::UrpAsset applied;
    int appliedWidth = 0, appliedHeight = 0;
};

// The first case in numbers: 1080 * 250 / 400 = 675 and 2340 * 250 / 400 = 1462.5 are rounded up
// to multiples of 4, giving 676x1464, and 2048 is the smallest stock shadow map above that. At 150
// dpi the short side would be 405, so the scale rises to 480 / 1080 and the returned DPI to 177.8.
TEST_F(ResolutionFixture, ApplyResolutionCases) {
    struct Case {
        const char* what;
        int w, h;
        float dpi;
        int msaa;
        bool cascade;
        int expectW, expectH;
        float expectDpi;
        int expectShadow, expectMsaa, expectCascades;
        float expectShadowDistance;
    };
    const Case cases[] = {
        {"250 dpi on a 400 dpi phone", 1080, 2340, 250, 1, false, 676, 1464, 250, 2048, 1, 1, 64},
        {"150 dpi is raised to the 480 px short side", 1080, 2340, 150, 2, false, 480, 1040,
         400.0f * 480 / 1080, 2048, 2, 1, 64},
        {"above native renders at native size", 1080, 2340, 500, 4, true, 1080, 2340, 400, 4096, 4, 2, 256},
        {"landscape raises the height to 480", 2340, 1080, 150, 1, false, 1040, 480, 400.0f * 480 / 1080,
         2048, 1, 1, 64},
        {"msaa 3 is applied as 1", 1080, 2340, 250, 3, false, 676, 1464, 250, 2048, 1, 1, 64},
        {"msaa 8 is applied as 1", 1080, 2340, 250, 8, false, 676, 1464, 250, 2048, 1, 1, 64},
        {"a screen below 480 px stays native", 320, 480, 400, 1, false, 320, 480, 400, 1024, 1, 1, 64},
        {"a long side below 512 picks the 512 map", 480, 500, 400, 1, false, 480, 500, 400, 512, 1, 1, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        service.SetPhysicalScreen(c.w, c.h, 400);
        float dpi = service.ApplyResolution(c.dpi, c.msaa, c.cascade);
        EXPECT_NEAR(dpi, c.expectDpi, 0.01f);
        EXPECT_EQ(appliedWidth, c.expectW);
        EXPECT_EQ(appliedHeight, c.expectH);
        EXPECT_EQ(applied.mainLightShadowmapResolution, c.expectShadow);
        EXPECT_EQ(applied.msaaSampleCount, c.expectMsaa);
        EXPECT_EQ(applied.shadowCascadeCount, c.expectCascades);
        EXPECT_FLOAT_EQ(applied.shadowDistance, c.expectShadowDistance);
        EXPECT_FLOAT_EQ(applied.renderScale, 1.0f);
    }
}

// 540x960 has half the pixels per side of the 1080x1920 phone at 400 dpi, hence 200 dpi. A wanted
// 250 dpi lies above that and the buffer stays native. When a side is zero, the reported DPI is
// dropped with the size: 300 becomes 400.
TEST_F(ResolutionFixture, ScreenWithoutDpiKeepsItsSize) {
    struct Case {
        const char* what;
        int w, h;
        float dpi;
        int expectW, expectH;
        float expectDpi;
        int bufferW, bufferH;  // the back buffer at 250 dpi
    };
    // Ordered comparisons with NaN are false, so a plain check for dpi <= 0 would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        // A size without DPI is a phone of the common 5.5" diagonal: 540x960 is 200 dpi, drawn native.
        {"DPI 0 keeps the size", 540, 960, 0, 540, 960, 200, 540, 960},
        {"a negative DPI keeps the size", 540, 960, -3, 540, 960, 200, 540, 960},
        {"an unreadable DPI keeps the size", 540, 960, nan, 540, 960, 200, 540, 960},
        {"1080x1920 without DPI is the 400 dpi phone", 1080, 1920, 0, 1080, 1920, 400, 676, 1200},
        {"no size: the common phone", 0, 960, 300, 1080, 1920, 400, 676, 1200},
        {"a reported DPI is used as it is", 540, 960, 160, 540, 960, 160, 540, 960},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        service.SetPhysicalScreen(c.w, c.h, c.dpi);
        EXPECT_EQ(service.PhysicalWidth(), c.expectW);
        EXPECT_EQ(service.PhysicalHeight(), c.expectH);
        EXPECT_NEAR(service.PhysicalDpi(), c.expectDpi, 0.1f);
        service.ApplyResolution(250, 1, false);
        EXPECT_EQ(appliedWidth, c.bufferW);
        EXPECT_EQ(appliedHeight, c.bufferH);
    }
}

// The list need not be sorted, and the long side is compared unrounded. Above 1462.5 lie 4096 and
// twice 2048; the smaller size wins, and of its two assets the earlier one, c.
TEST_F(ResolutionFixture, QualityAssetIsTheSmallestShadowMapAboveTheLongSide) {
    // Out of order, with a duplicate: the first of equals wins.
    service.resolutionSettings.urpAssets = {{"a", 4096}, {"b", 1024}, {"c", 2048}, {"d", 2048}};
    service.ApplyResolution(250, 1, false);  // long side 1462.5
    EXPECT_EQ(applied.name, "c");
    service.resolutionSettings.urpAssets = {{"a", 512}, {"b", 1024}, {"c", 1024}};
    service.ApplyResolution(400, 1, false);  // long side 2340: none above, the largest (first)
    EXPECT_EQ(applied.name, "b");
    // The logged index is the position in the configured list, so b gives 1.
    engine::LogCapture log;
    service.ApplyResolution(250, 1, false);
    EXPECT_TRUE(log.HasContaining(engine::LogType::Log, " index=1 cascadeS=False"));
}

// With an empty list there is no largest asset to fall back on, so the call throws instead of
// applying something.
TEST_F(ResolutionFixture, NoQualityAssetThrowsWithTheLongSide) {
    service.resolutionSettings.urpAssets.clear();
    try {
        service.ApplyResolution(250, 1, false);
        FAIL() << "expected an exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "ResolutionSettings.urpAssets is empty: no render quality for the long side 1462.5");
    }
}

// Quality climbs in a fixed order: DPI by a factor of 1.1 up to native, then MSAA 1, 2, 4, then
// cascades. Stepping down undoes the last gain first, so at 400 dpi MSAA must be back at 1 before
// the DPI falls. From 390 dpi a step up would give 429 and is cut to 400.
TEST_F(ResolutionFixture, QualitySteps) {
    service.resolutionSettings.shadowCascadeEnabled = true;
    struct Step {
        float dpi;
        int msaa;
        bool cascade;
        float upDpi;
        int upMsaa;
        bool upCascade;
        float downDpi;
        int downMsaa;
        bool downCascade;
    };
    const Step steps[] = {
        {250, 1, false, 275, 1, false, 250 / 1.1f, 1, false},
        {390, 1, false, 400, 1, false, 390 / 1.1f, 1, false},  // up is capped at native
        {400, 1, false, 400, 2, false, 400 / 1.1f, 1, false},
        {400, 2, false, 400, 4, false, 400, 1, false},
        {400, 4, false, 400, 4, true, 400, 2, false},
        {400, 4, true, 400, 4, true, 400, 4, false},  // nothing above: up equals keep
    };
    for (const auto& s : steps) {
        float d = s.dpi;
        int m = s.msaa;
        bool c = s.cascade;
        service.UpResolution(d, m, c);
        EXPECT_FLOAT_EQ(d, s.upDpi);
        EXPECT_EQ(m, s.upMsaa);
        EXPECT_EQ(c, s.upCascade);
        // Both calls change their arguments in place, so the triple is restored before stepping
        // down.
        d = s.dpi, m = s.msaa, c = s.cascade;
        service.DownResolution(d, m, c);
        EXPECT_FLOAT_EQ(d, s.downDpi);
        EXPECT_EQ(m, s.downMsaa);
        EXPECT_EQ(c, s.downCascade);
    }
    service.resolutionSettings.shadowCascadeEnabled = false;
    float d = 400;
    int m = 4;
    bool c = false;
    service.UpResolution(d, m, c);
    EXPECT_FALSE(c);  // cascades only when the settings allow them
}

// MSAA and cascades count as extra DPI: 250 dpi with MSAA 4 and cascades scores 250 * 1.189 *
// 1.05, about 312. Native DPI at 30 of 60 fps scores 0.5.
TEST_F(ResolutionFixture, ScoresAndRounding) {
    EXPECT_FLOAT_EQ(service.CalcScoreDpi(250, 1, false), 250);
    EXPECT_FLOAT_EQ(service.CalcScoreDpi(250, 4, true), 250 * std::pow(4.0f, 0.125f) * 1.05f);
    EXPECT_FLOAT_EQ(service.CalcResoScore(30, 400, 1, false, 60), 0.5f);
    for (auto [x, up] : {std::pair{675, 676}, {676, 676}, {1463, 1464}, {0, 0}, {1, 4}})
        EXPECT_EQ(SystemService::RoundUp4(x), up);
}

// Drives TryChangeResolution with a chosen random value (as a fraction of the weights' sum).
struct ChangeCase {
    const char* what;
    float randomFraction;
    bool downOnly;
    float expectDpi;
    int expectMsaa;
};

// The down band lies at the low end of the draw and the up band at the high end. Frame times are
// in milliseconds, so 1000 / 30 means 30 fps. Whatever the outcome, the measured fps and the DPI
// used before the change are stored for the next comparison, so each case starts from a new
// record.
TEST_F(ResolutionFixture, TryChangeResolutionBands) {
    engine::App::SetRefreshRate(60);
    // At 30 fps of 60 the down band is heavy; the fractions pick each band explicitly.
    const ChangeCase cases[] = {
        {"random in the down band steps down", 0.0f, false, 250 / 1.1f, 1},
        {"random in the up band steps up", 1.0f, false, 275, 1},
        {"down-only keeps the triple for an up draw", 1.0f, true, 250, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kit::SaveData fresh(250, false);
        service.MutableSaveData() = fresh;
        float fraction = c.randomFraction;
        service.randomRange = [fraction](float max) { return fraction * max; };
        service.TryChangeResolution(1000.0 / 30.0, c.downOnly);
        EXPECT_NEAR(service.ScreenDpi(), c.expectDpi, 0.01f);
        EXPECT_EQ(service.MsaaSamples(), c.expectMsaa);
        EXPECT_NEAR(service.GetSaveData().prevFps, 30.0f, 1e-3f);
        EXPECT_FLOAT_EQ(service.GetSaveData().prevUrpDpi, 250);
    }
}

// dFpsPerReso relates a change of fps to a change of score. Without a rise in score there is
// nothing to learn from and the value is halved, 0.4 to 0.2; after a rise, half of the new ratio
// is added to the halved value.
TEST_F(ResolutionFixture, SensitivityDecaysWhenTheScoreDidNotRise) {
    engine::App::SetRefreshRate(60);
    auto& sd = service.MutableSaveData();
    sd = kit::SaveData(250, false);
    sd.prevFps = 50;
    sd.prevUrpDpi = 300;  // s(current) < s(previous)
    sd.prevMsaa = 1;
    sd.dFpsPerReso = 0.4f;
    service.randomRange = [](float max) { return max * 0.5f; };
    service.TryChangeResolution(1000.0 / 40.0, false);
    EXPECT_FLOAT_EQ(service.GetSaveData().dFpsPerReso, 0.2f);

    sd.prevFps = 40;
    sd.prevUrpDpi = 200;  // the score rose by 50 and fps by 20: 0.1 + 0.5 * 20 / 50
    sd.urpDpi = 250;
    sd.msaa = 1;
    sd.dFpsPerReso = 0.2f;
    service.TryChangeResolution(1000.0 / 60.0, false);
    EXPECT_NEAR(service.GetSaveData().dFpsPerReso, 0.3f, 1e-5f);
}

// A frame time of zero or less gives no frame rate, so the call must return before it draws or
// records one.
TEST_F(ResolutionFixture, ZeroFrameTimeSkips) {
    service.MutableSaveData() = kit::SaveData(250, false);
    service.randomRange = [](float) -> float {
        ADD_FAILURE() << "no draw expected";
        return 0;
    };
    service.TryChangeResolution(0, false);
    service.TryChangeResolution(-5, false);
    EXPECT_EQ(service.GetSaveData().prevFps, 0.0f);
}

// The wanted DPI is capped before it is logged: asking for 500 shows as 250 -> 400. An unchanged
// triple costs no write to the store.
TEST_F(ResolutionFixture, TryApplyLogsAndSavesOnlyAChange) {
    service.MutableSaveData() = kit::SaveData(250, false);
    engine::LogCapture log;
    service.TryApplyResolution(250, 1, false, 60);
    EXPECT_EQ(store->saves, 0);
    service.TryApplyResolution(500, 2, false, 59.5f);
    EXPECT_TRUE(log.Has(engine::LogType::Log,
                        "TryApplyResolution: fps=59.50 dpi: 250 -> 400 aa: 1 -> 2 shadow: False -> False"));
    EXPECT_FLOAT_EQ(service.ScreenDpi(), 400);  // capped at native
    EXPECT_TRUE(service.HasHighPerformance());
    EXPECT_EQ(store->saves, 1);
}

// The override reaches the renderer at once and survives a later resolution change. Clearing it
// restores the distance that goes with cascades, 256.
TEST_F(ResolutionFixture, ShadowDistanceOverride) {
    service.MutableSaveData() = kit::SaveData(250, true);
    service.ApplyResolution(250, 1, true);
    service.SetShadowDistanceOverride(30);
    EXPECT_FLOAT_EQ(applied.shadowDistance, 30);
    service.ApplyResolution(250, 1, true);
    EXPECT_FLOAT_EQ(applied.shadowDistance, 30);
    service.ClearShadowDistanceOverride();
    EXPECT_FLOAT_EQ(applied.shadowDistance, 256);
}

}  // namespace
