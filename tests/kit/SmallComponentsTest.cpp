/*
 * Tests the small parts of the kit one by one: attribution events, ad keys, the first-launch logic
 * of CpiTestKit, the hidden tap code, debug text layout and the frame time display. Tests that
 * need a scene share SceneFixture, which resets the process-wide state they touch. Attribution is
 * checked through the lines written to attribution.jsonl in a temporary directory. The other parts
 * are plain objects, called directly with chosen input.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Log.h"
#include "kit/AdKeysPrototype.h"
#include "kit/AdjustWrapper.h"
#include "kit/Analytics.h"
#include "kit/DebugText.h"
#include "kit/FpsView.h"
#include "kit/HiddenCommand.h"
#include "tests/kit/KitTestSupport.h"

namespace {

using engine::LogCapture;
using engine::LogType;
using kit::test::TempDataDir;

// Time, the attribution SDK and the key registry are process-wide, so they are reset before and
// after each test. The scene is created last and destroyed first, so its components are gone
// before the state they use is cleared.
struct SceneFixture : ::testing::Test {
    SceneFixture() {
        engine::Time::Reset();
        engine::Time::SetDeterministic(true);
        kit::KitPlatform::SetPreferences(prefs);
        kit::AttributionSdk::SetInstance(nullptr);
        kit::AdKeys::ClearRegistry();
        scene = std::make_unique<engine::Scene>("Small");
    }
    ~SceneFixture() override {
        scene.reset();
        kit::AdKeys::ClearRegistry();
        kit::AttributionSdk::SetInstance(nullptr);
        engine::Time::Reset();
    }
    TempDataDir dir;
    std::shared_ptr<kit::MemoryKeyValueStore> prefs = std::make_shared<kit::MemoryKeyValueStore>();
    std::unique_ptr<engine::Scene> scene;
};

using AdjustWrapperTest = SceneFixture;

// The file holds one JSON object per line. Start and revenue records are skipped, and the tokens
// keep the order of sending.
std::vector<std::string> Tokens(const TempDataDir& dir) {
    std::vector<std::string> tokens;
    for (auto& line : dir.Lines("attribution.jsonl")) {
        auto j = nlohmann::json::parse(line);
        if (j["kind"] == "event") tokens.push_back(j["token"]);
    }
    return tokens;
}

// The expected list shows which call sends what: the start sends sess01 once, each level end sends
// end001, a level end with true adds loop01, and OnLevelLoop sends the second loop01. An empty
// token means the event is off, so SendEvent with it writes nothing.
TEST_F(AdjustWrapperTest, StartsOnceAndSendsTokenEvents) {
    kit::AdKeys::Register<kit::test::TestAdKeys>("TestAdKeys");
    auto* adjust = scene->CreateObject("Adjust")->AddComponent<kit::AdjustWrapper>();
    adjust->ManualStart();
    adjust->ManualStart();  // a second start does nothing
    EXPECT_EQ(adjust->GetState(), kit::AdjustWrapper::State::SdkInitializing);
    adjust->OnLevelEnd(false);
    adjust->OnLevelEnd(true);
    adjust->OnLevelLoop();
    adjust->OnLevelStart();
    adjust->SendEvent("");
    EXPECT_EQ(Tokens(dir),
              (std::vector<std::string>{"sess01", "end001", "end001", "loop01", "loop01", "start1"}));
    auto start = nlohmann::json::parse(dir.Lines("attribution.jsonl").front());
    EXPECT_EQ(start["kind"], "start");
    EXPECT_EQ(start["environment"], "production");
    EXPECT_EQ(start.dump().find("abcdefgh1234"), std::string::npos);  // the app token is not written out
}

// An engagement event is due for each 30 seconds, but a single update sends at most one. After 70
// seconds one event goes out and 40 remain; the next update sends another even though no time has
// passed, leaving 10. The first token counted is the session start.
TEST_F(AdjustWrapperTest, EngagementEventOncePerFrameCarriesTheRest) {
    kit::AdKeys::Register<kit::test::TestAdKeys>("TestAdKeys");
    auto* adjust = scene->CreateObject("Adjust")->AddComponent<kit::AdjustWrapper>();
    adjust->ManualStart();
    adjust->ManualUpdate(70);
    EXPECT_EQ(Tokens(dir).size(), 2u);
    EXPECT_FLOAT_EQ(adjust->EngagementTime(), 40);
    adjust->ManualUpdate(0);
    EXPECT_EQ(Tokens(dir).size(), 3u);
    EXPECT_FLOAT_EQ(adjust->EngagementTime(), 10);
    EXPECT_EQ(Tokens(dir).back(), "eng001");
}

// The fixture leaves the registry empty, so the base class with its empty keys is used. This is
// reported as an error, yet starting and ending a level still work.
TEST_F(AdjustWrapperTest, PlainKeysLogTheMissingSubclassAndSendNothing) {
    LogCapture log;
    auto* adjust = scene->CreateObject("Adjust")->AddComponent<kit::AdjustWrapper>();
    adjust->ManualStart();
    adjust->OnLevelEnd(true);
    EXPECT_TRUE(log.Has(
        LogType::Error,
        "AdKeys: no game ad keys are registered (AdKeys::RegisterSubclass); the empty keys are used"));
    EXPECT_TRUE(Tokens(dir).empty());
}

// The answer is not there right after the start; 70 frames of 1/60 s give it about 1.17 seconds to
// arrive. The revenue record is compared as raw text, so the order of its members counts too.
TEST_F(AdjustWrapperTest, AttributionArrivesThroughTheObjectAndRevenueIsRecorded) {
    kit::AdKeys::Register<kit::test::TestAdKeys>("TestAdKeys");
    auto* adjust = scene->CreateObject("Adjust")->AddComponent<kit::AdjustWrapper>();
    adjust->ManualStart();
    EXPECT_EQ(adjust->Attribution(), nullptr);
    for (int i = 0; i < 70; ++i) scene->Tick(1.0f / 60);
    ASSERT_NE(adjust->Attribution(), nullptr);
    EXPECT_EQ(adjust->Attribution()->Network, "Organic");
    adjust->SendMaxRevenueEvent(0.25, "Net", "0123456789abcdef", "banner");
    EXPECT_EQ(dir.Lines("attribution.jsonl").back(),
              R"({"kind":"ad_revenue","source":"applovin_max_sdk","revenue":0.25,"currency":"USD",)"
              R"("network":"Net","adUnit":"0123456789abcdef","placement":"banner"})");
}

// Compared character for character, so field order, tabs and the final line break count. Empty
// fields still get their line, and the amount is printed without padding: 0, 1.5.
TEST(AttributionInfo, TextForm) {
    kit::AttributionInfo a;
    a.AdId = "id";
    a.Network = "Organic";
    EXPECT_EQ(a.ToString(),
              "[AttributeionInfo]\n\tAdId: id\n\tNetwork: Organic\n\tAdGroup: \n\tCampaign: \n\tCreative: \n"
              "\tClickLabel: \n\tTrackerName: \n\tTrackerToken: \n\tCostType: \n\tCostAmount: 0\n"
              "\tCostCurrency: \n\tFbInstallReferrer: \n");
    a.CostAmount = 1.5;
    EXPECT_NE(a.ToString().find("\tCostAmount: 1.5\n"), std::string::npos);
}

// A malformed key is read as empty, which turns its feature off, and costs one error. Three are
// refused here: capital letters in the rewarded id, a number for the banner id and a level end
// token of five characters. A missing key is also empty but logs nothing.
TEST(AdKeysPrototype, ReadsKeysAndRefusesMalformedOnes) {
    LogCapture log;
    kit::AdKeysPrototype keys(R"({"maxInterstitialAdUnitId": "0123456789abcdef",
                                  "maxRewardedAdUnitId": "0123456789ABCDEF",
                                  "maxBannerAdUnitId": 42,
                                  "adjustAppToken": "abcdefgh1234",
                                  "adjustLevelEndEventToken": "end01"})",
                              "AdKeys.json");
    EXPECT_EQ(keys.MaxInterstitialAdUnitId(), "0123456789abcdef");
    EXPECT_EQ(keys.MaxRewardedAdUnitId(), "");
    EXPECT_EQ(keys.MaxBannerAdUnitId(), "");
    EXPECT_EQ(keys.AdjustAppToken(), "abcdefgh1234");
    EXPECT_EQ(keys.AdjustLevelEndEventToken(), "");
    EXPECT_EQ(keys.AdjustSessionStartEventToken(), "");  // missing: off, silently
    EXPECT_EQ(log.Count(LogType::Error), 3);
    EXPECT_TRUE(
        log.Has(LogType::Error,
                "AdKeys.json: maxRewardedAdUnitId must be 16 lowercase hexadecimal characters; the key is "
                "ignored"));
    for (auto& e : log.Entries())
        EXPECT_EQ(e.message.find("ABCDEF"), std::string::npos);  // values stay unlogged

    // Text that does not parse gives one error for the whole file, and the keys stay empty.
    LogCapture broken;
    kit::AdKeysPrototype none("[1, 2", "AdKeys.json");
    EXPECT_EQ(none.AdjustAppToken(), "");
    EXPECT_EQ(broken.Count(LogType::Error), 1);
}

TEST(AdKeysPrototype, TheShippedSettingsFileIsWellFormed) {
    std::ifstream in(std::string(FISTFUL_SOURCE_ASSETS) + "/Settings/AdKeys.json");
    ASSERT_TRUE(in) << "assets/Settings/AdKeys.json is missing";
    std::string text((std::istreambuf_iterator<char>(in)), {});
    LogCapture log;
    kit::AdKeysPrototype keys(text, "AdKeys.json");
    EXPECT_EQ(log.Count(LogType::Error), 0);
    // A missing key is not logged, so the absence of errors alone would not show it; each value
    // must also be non-empty.
    for (const std::string& key :
         {keys.MaxInterstitialAdUnitId(), keys.MaxRewardedAdUnitId(), keys.MaxBannerAdUnitId(),
          keys.AdjustAppToken(), keys.AdjustEngagementEventToken(), keys.AdjustLevelEndEventToken(),
          keys.AdjustLevelLoopEventToken(), keys.AdjustLevelStartEventToken(),
          keys.AdjustSessionStartEventToken()})
        EXPECT_FALSE(key.empty());
}

// Order of registration decides, not the name. There is no fixture here, so the test clears the
// registry itself on both sides.
TEST(AdKeys, InstantiateTakesTheFirstRegisteredSubclass) {
    struct Other : kit::AdKeys {
        std::string AdjustAppToken() const override { return "other0000000"; }
    };
    kit::AdKeys::ClearRegistry();
    kit::AdKeys::Register<kit::test::TestAdKeys>("First");
    kit::AdKeys::Register<Other>("Second");
    EXPECT_EQ(kit::AdKeys::Instantiate()->AdjustAppToken(), "abcdefgh1234");
    kit::AdKeys::ClearRegistry();
}

using CpiTestKitTest = SceneFixture;

// Both rounds use the same preferences, so the second plays a later launch: the saved record is
// found and vq_first_open is no longer queued. ReleaseInnerServices can be called without a
// separate start and hands analytics and adjust to the caller, which leaves the kit without
// either.
TEST_F(CpiTestKitTest, FirstLaunchQueuesFirstOpenAndSavesARecord) {
    engine::App::SetVersion("2.0");
    for (bool first : {true, false}) {
        auto* kitObject = scene->CreateObject("CpiKit");
        auto* cpi = kitObject->AddComponent<kit::CpiTestKit>();
        std::unique_ptr<kit::Analytics> analytics;
        engine::Ref<kit::AdjustWrapper> adjust;
        cpi->ReleaseInnerServices(analytics, adjust);
        ASSERT_TRUE(analytics);
        ASSERT_TRUE(adjust);
        EXPECT_EQ(cpi->GetState(), kit::CpiTestKit::State::Released);
        EXPECT_EQ(cpi->GetAnalytics(), nullptr);
        EXPECT_FALSE(cpi->adjust);
        std::vector<std::string> names;
        for (auto& e : analytics->Queue()) names.push_back(e.customName);
        std::vector<std::string> expected = {"vq_session_start"};
        if (first) expected.insert(expected.begin(), "vq_first_open");
        EXPECT_EQ(names, expected);
        EXPECT_EQ(prefs->GetString(kit::CpiTestKit::playerPrefsSaveDataKey),
                  R"({"totalPlayTime":0.0,"levelIndex":0})");
        scene->DestroyImmediate(kitObject);
    }
}

// The level start moves by the length of the pause, so paused time does not count as play time.
// The 3 seconds before the pause are not included. If the repeated pause restarted the
// measurement, the shift would be 0 instead of 10 seconds; a second resume must add nothing.
TEST_F(CpiTestKitTest, APauseMovesTheLevelStartLater) {
    auto* cpi = scene->CreateObject("CpiKit")->AddComponent<kit::CpiTestKit>();
    auto now = std::chrono::system_clock::time_point{} + std::chrono::hours(1000);
    // The clock is replaced before the start, because the level start time is taken from it.
    cpi->now = [&now] { return now; };
    cpi->EnsureStarted();
    auto start = cpi->LevelStartTime();
    now += std::chrono::seconds(3);
    engine::App::OnPause().Invoke(true);
    now += std::chrono::seconds(10);
    engine::App::OnPause().Invoke(true);  // a repeated pause changes nothing
    engine::App::OnPause().Invoke(false);
    EXPECT_EQ(cpi->LevelStartTime() - start, std::chrono::seconds(10));
    engine::App::OnPause().Invoke(false);
    EXPECT_EQ(cpi->LevelStartTime() - start, std::chrono::seconds(10));
}

// Digits lie as on a numeric keypad: row * 3 + column + 1, with row 0 at the bottom. On 300x600 a
// cell is 100x200, so (150, 300) is column 1, row 1, digit 5. Word keeps the latest digits up to
// the code's length, so 5 after 7193 gives 1935.
TEST(HiddenCommand, MatchesTheCodeOnTheThreeByThreeGrid) {
    kit::HiddenCommand command;
    command.accessCode = "7193";
    command.Awake();
    int matches = 0;
    command.onMatch = [&] { ++matches; };
    const float w = 300, h = 600;
    auto tap = [&](float x, float y) { command.OnPress(x, y, w, h); };
    tap(10, 590);   // 7: left column, top row (y from the bottom)
    tap(10, 10);    // 1
    tap(290, 590);  // 9
    EXPECT_EQ(matches, 0);
    tap(290, 10);  // 3
    EXPECT_EQ(matches, 1);
    EXPECT_EQ(command.Word(), "7193");
    tap(-5, 10);            // off screen: ignored
    tap(150, 600);          // y == height gives row 3: ignored
    tap(std::nanf(""), 0);  // ignored
    EXPECT_EQ(command.Word(), "7193");
    tap(150, 300);  // 5
    EXPECT_EQ(command.Word(), "1935");

    // Without a code Awake fills in nine spaces. Taps produce digits, so the word cannot match and
    // the command stays shut.
    kit::HiddenCommand unset;
    unset.Awake();
    EXPECT_EQ(unset.accessCode, std::string(9, ' '));
    int never = 0;
    unset.onMatch = [&] { ++never; };
    for (int i = 0; i < 20; ++i) unset.OnPress(10, 10, w, h);
    EXPECT_EQ(never, 0);
}

TEST(DebugText, LayoutSkipsControlAndSpaceButAdvances) {
    auto quads = kit::DebugText::Layout(
        "A B\n\x01"
        "C",
        10, 2, 30, 5);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].min, glm::vec2(5, 5));
    EXPECT_EQ(quads[0].max, glm::vec2(15, 25));         // twice as high as wide
    EXPECT_EQ(quads[1].min, glm::vec2(5 + 2 * 12, 5));  // the space advanced
    EXPECT_EQ(quads[2].min, glm::vec2(5 + 12, 35));     // new line; the control character advanced
    // 'A' = 65: column 1, row 4 of the 16 x 16 cells.
    EXPECT_FLOAT_EQ(quads[0].uvMin.x, 1 / 16.0f);
    EXPECT_FLOAT_EQ(quads[0].uvMin.y, 4 / 16.0f);
    EXPECT_FLOAT_EQ(quads[0].uvMax.y, 5 / 16.0f);
}

// Interpolation is the weight of the newest frame, starting from 1/60 s. With 1, history has no
// influence, so the average and the spike value both show 1 / 0.04 = 25 fps. The eighth power of
// 0.04 is about 6.6e-12, so it is compared as a ratio; an absolute tolerance would accept nearly
// anything.
TEST(FpsView, InterpolationZeroFreezesOneShowsTheLastFrame) {
    kit::FpsView frozen;
    frozen.interpolation = 0;
    frozen.Awake();
    for (float dt : {0.1f, 0.5f}) frozen.Step(dt);
    EXPECT_FLOAT_EQ(frozen.FrameTime(), 1 / 60.0f);
    kit::FpsView last;
    last.interpolation = 1;
    last.Awake();
    last.Step(0.1f);
    last.Step(0.04f);
    EXPECT_FLOAT_EQ(last.FrameTime(), 0.04f);
    EXPECT_NEAR(last.FrameTimePowered() / std::pow(0.04f, 8.0f), 1.0f, 1e-3f);
    EXPECT_EQ(last.Format().substr(0, 20), "AVG: 25.0\nSPK: 25.0\n");
    kit::FpsView outOfRange;
    outOfRange.interpolation = 7;  // clamped to 1
    outOfRange.Awake();
    outOfRange.Step(0.02f);
    EXPECT_FLOAT_EQ(outOfRange.FrameTime(), 0.02f);
}

}  // namespace
