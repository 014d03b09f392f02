/*
 * Runs SystemService inside a KitWorld, together with analytics, ads, a scene and stored
 * preferences, and checks what it saves, logs and sends. Two worlds made one after the other over
 * the same directory and store play two launches of one installation. A test normally prepares the
 * store or the service's settings first, then calls Start, then advances frames. Analytics go out
 * over several frames, so events are counted after RunUntilAnalyticsFlushed. Hooks set on
 * KitPlatform are shared by the whole process and are put back by the tests that replace them.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "kit/AdjustWrapper.h"
#include "kit/DebugMenu.h"
#include "kit/DebugText.h"
#include "kit/FpsView.h"
#include "kit/HiddenCommand.h"
#include "tests/kit/KitTestSupport.h"

namespace {

using engine::LogCapture;
using engine::LogType;
using kit::AbTestEntry;
using kit::test::KitWorld;
using kit::test::TempDataDir;

// Slot 1 is left empty on purpose: an entry's index is its place in the saved values and in the
// property name, so a gap must stay a gap instead of moving Crosshair to slot 1.
std::vector<std::optional<AbTestEntry>> TwoTests() {
    return {AbTestEntry(0, "Skin", {"v022_On", "v022_Off"}), std::nullopt,
            AbTestEntry::CreateBool(2, "Crosshair")};
}

// The first launch draws a group for each test, calls the callback once and saves the values; the
// second must find them and draw nothing. The store and the directory live outside both scopes,
// while each world is destroyed before the next one starts.
TEST(SystemService, FirstAndSecondStart) {
    TempDataDir dir;
    auto prefs = std::make_shared<kit::MemoryKeyValueStore>();
    std::vector<std::string> firstGroups;
    {
        KitWorld world(dir, prefs);
        int assigned = 0;
        world.service->ManualStart(world.cpi, TwoTests(), [&] { ++assigned; });
        EXPECT_EQ(assigned, 1);
        world.RunUntilAnalyticsFlushed();
        const auto& save = world.service->GetSaveData();
        EXPECT_TRUE(save.testGroupAssigned);
        ASSERT_EQ(save.testGroupValues.size(), 3u);
        EXPECT_EQ(save.testGroupValues[1], "");
        EXPECT_TRUE(save.testGroupValues[0] == "Skin_v022_On" || save.testGroupValues[0] == "Skin_v022_Off");
        EXPECT_TRUE(save.testGroupValues[2] == "Crosshair_on" || save.testGroupValues[2] == "Crosshair_off");
        EXPECT_FALSE(save.firstOpenTime.empty());
        firstGroups = save.testGroupValues;

        // The user property goes first once the sender is up, then the queue in order.
        auto traffic = world.Traffic();
        ASSERT_GE(traffic.size(), 6u);
        EXPECT_EQ(traffic[0], "test_group_0=" + firstGroups[0]);
        EXPECT_EQ(traffic[1], "test_group_1=");
        // Two vq_first_open events are expected. The first, with a version, was queued by the
        // analytics before the service started; the second, with install_time, comes from the
        // service itself.
        EXPECT_EQ(traffic[2], "test_group_2=" + firstGroups[2]);
        EXPECT_EQ(std::vector<std::string>(traffic.begin() + 3, traffic.begin() + 6),
                  (std::vector<std::string>{"vq_first_open", "vq_session_start", "vq_first_open"}));
        auto firstOpens = world.Events("vq_first_open");
        ASSERT_EQ(firstOpens.size(), 2u);
        EXPECT_TRUE(firstOpens[0]["params"].contains("version"));
        EXPECT_TRUE(firstOpens[1]["params"]["install_time"].is_number_integer());
        EXPECT_GT(firstOpens[1]["params"]["install_time"].get<int64_t>(), 0);
    }
    {
        KitWorld world(dir, prefs);
        int assigned = 0;
        world.service->ManualStart(world.cpi, TwoTests(), [&] { ++assigned; });
        world.RunUntilAnalyticsFlushed();
        EXPECT_EQ(assigned, 0);  // drawn once per installation
        EXPECT_EQ(world.service->GetSaveData().testGroupValues, firstGroups);
        // Events are read from the shared directory, so the counts cover both launches: first
        // opens stay at 2, and each launch adds one session start.
        EXPECT_EQ(world.Events("vq_first_open").size(), 2u);  // none from this run
        EXPECT_EQ(world.Events("vq_session_start").size(), 2u);
    }
}

// Forcing works by test name and group name. A valid pair replaces the draw; an unknown group is
// reported and that test keeps its drawn value, and an unknown test name is reported and skipped.
// The list is process-wide and must be filled before the start, when the groups are assigned.
TEST(SystemService, ForcedGroupsReplaceTheDrawnOnes) {
    TempDataDir dir;
    auto prefs = std::make_shared<kit::MemoryKeyValueStore>();
    auto& forced = kit::SystemService::ForcedTestGroups();
    forced = {{"Skin", "v022_Off"}, {"Crosshair", "maybe"}, {"Nothing", "on"}};
    std::vector<std::string> stored;
    {
        KitWorld world(dir, prefs);
        LogCapture log;
        world.service->ManualStart(world.cpi, TwoTests());
        const auto& values = world.service->GetSaveData().testGroupValues;
        ASSERT_EQ(values.size(), 3u);
        EXPECT_EQ(values[0], "Skin_v022_Off");
        EXPECT_TRUE(values[2] == "Crosshair_on" || values[2] == "Crosshair_off");  // unknown group ignored
        EXPECT_TRUE(
            log.Has(LogType::Error,
                    "SystemService: A/B test 'Crosshair' has no group 'maybe'; the forced group is ignored"));
        EXPECT_TRUE(log.Has(LogType::Error,
                            "SystemService: no A/B test named 'Nothing'; the forced group is ignored"));
        world.RunUntilAnalyticsFlushed();
    }
    // Cleared so that the second launch can get the group from the saved record alone, and so that
    // later tests draw freely.
    forced.clear();
    {
        // The installation stays in the forced group.
        KitWorld world(dir, prefs);
        world.service->ManualStart(world.cpi, TwoTests());
        const auto& values = world.service->GetSaveData().testGroupValues;
        ASSERT_EQ(values.size(), 3u);
        EXPECT_EQ(values[0], "Skin_v022_Off");
        world.RunUntilAnalyticsFlushed();
    }
}

// Zero DPI and zero samples cannot be rendered, so they become 250 and 1 before the first SetReso,
// as its log line shows. Other members are kept as stored: the groups count as assigned, so the
// list with one value is not extended to the three tests passed in.
TEST(SystemService, LoadedRecordIsRepairedBeforeTheResolutionIsApplied) {
    TempDataDir dir;
    auto prefs = std::make_shared<kit::MemoryKeyValueStore>();
    prefs->SetString(kit::SystemService::playerPrefsSaveDataKey,
                     R"({"totalPlayTime":12.5,"testGroupAssigned":true,"testGroupValues":["Skin_v022_Off"],)"
                     R"("urpDpi":0,"msaa":0})");
    KitWorld world(dir, prefs);
    LogCapture log;
    world.Start(TwoTests());
    const auto& save = world.service->GetSaveData();
    EXPECT_EQ(save.msaa, 1);
    EXPECT_FLOAT_EQ(save.urpDpi, 250.0f);
    EXPECT_DOUBLE_EQ(save.totalPlayTime, 12.5);
    EXPECT_EQ(save.testGroupValues, std::vector<std::string>{"Skin_v022_Off"});
    // The scale is 250 / 400 = 0.625, and index 2 is the position of the 2048 map in the quality
    // list.
    EXPECT_TRUE(log.Has(LogType::Log,
                        "SetReso: 676x1464 physicalDpi=400 settingDpi=250 1080x2340 scale=0.625 shadow=2048 "
                        "msaa=1 index=2 cascadeS=False"));
}

// DPI and sample count are repaired independently: -120 dpi becomes 250 while a valid MSAA of 2
// beside it is kept.
TEST(SystemService, NegativeOrZeroDpiAndSampleCountsAreRepaired) {
    struct Case {
        const char* stored;
        int msaa;
    };
    const Case cases[] = {
        {R"({"urpDpi":-120,"msaa":2})", 2},
        {R"({"urpDpi":-0.5,"msaa":-2})", 1},
        {R"({"urpDpi":0,"msaa":0})", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TempDataDir dir;
        auto prefs = std::make_shared<kit::MemoryKeyValueStore>();
        prefs->SetString(kit::SystemService::playerPrefsSaveDataKey, c.stored);
        KitWorld world(dir, prefs);
        LogCapture log;
        world.Start(TwoTests());
        EXPECT_FLOAT_EQ(world.service->GetSaveData().urpDpi, 250.0f);
        EXPECT_EQ(world.service->GetSaveData().msaa, c.msaa);
        EXPECT_TRUE(log.HasContaining(LogType::Log, "SetReso: 676x1464 "))
            << "the 480-pixel minimum side holds";
    }
}

// Members are read one at a time, so the text in soundEnabled costs only that member. Losing the
// whole record would reset the play time and draw new test groups for an existing installation.
// The single vq_first_open confirms that the service did not treat this as a first start.
TEST(SystemService, OneWrongTypedMemberKeepsTheRestOfTheRecord) {
    TempDataDir dir;
    auto prefs = std::make_shared<kit::MemoryKeyValueStore>();
    prefs->SetString(kit::SystemService::playerPrefsSaveDataKey,
                     R"({"totalPlayTime":900,"soundEnabled":"yes","testGroupAssigned":true,)"
                     R"("reviewRequested":true,"testGroupValues":["Skin_v022_Off"],"msaa":2})");
    KitWorld world(dir, prefs);
    LogCapture log;
    world.Start(TwoTests());
    const auto& save = world.service->GetSaveData();
    EXPECT_DOUBLE_EQ(save.totalPlayTime, 900);
    EXPECT_TRUE(save.reviewRequested);
    EXPECT_TRUE(save.soundEnabled) << "the bad member keeps its default";
    EXPECT_EQ(save.msaa, 2);
    EXPECT_EQ(save.testGroupValues, std::vector<std::string>{"Skin_v022_Off"});
    EXPECT_TRUE(log.Has(LogType::Warning,
                        "SaveData: member 'soundEnabled': expected true or false; it keeps its default, the "
                        "rest is kept"));
    world.RunUntilAnalyticsFlushed();
    EXPECT_EQ(world.Events("vq_first_open").size(), 1u)
        << "only the analytics queue's own; not a first start";
}

// Here the whole text fails to parse, so the service starts from defaults, draws groups and sends
// its own first open beside the one from the analytics queue. The failure is logged as an
// exception during the start, before the sender is up, and must still arrive later as one
// vq_exception.
TEST(SystemService, UnreadableRecordCountsAsAFirstStart) {
    TempDataDir dir;
    auto prefs = std::make_shared<kit::MemoryKeyValueStore>();
    prefs->SetString(kit::SystemService::playerPrefsSaveDataKey, "{not json");
    KitWorld world(dir, prefs);
    LogCapture log;
    world.Start(TwoTests());
    EXPECT_TRUE(log.HasContaining(LogType::Exception, "SaveData could not be read"));
    EXPECT_TRUE(world.service->GetSaveData().testGroupAssigned);
    world.RunUntilAnalyticsFlushed();
    EXPECT_EQ(world.Events("vq_first_open").size(), 2u);
    EXPECT_EQ(world.Events("vq_exception").size(), 1u);
}

// The hour is taken modulo 12, with 0 written as 12. 46861 seconds is 13:01:01, so the text reads
// 1:01:01 PM: the hour has no leading zero, but minutes and seconds do.
TEST(SaveData, UtcTextIsUnpaddedTwelveHourUtc) {
    struct Case {
        std::time_t t;
        const char* text;
    };
    const Case cases[] = {
        {0, "1/1/1970 12:00:00 AM"},             // midnight is 12 AM
        {43200, "1/1/1970 12:00:00 PM"},         // noon is 12 PM
        {46800 + 61, "1/1/1970 1:01:01 PM"},     // unpadded hour
        {1798761599, "12/31/2026 11:59:59 PM"},  // two-digit month and day
    };
    for (const Case& c : cases) EXPECT_EQ(kit::UtcText(c.t), c.text) << c.t;
}

// Stored records are read back by member name, so renaming one would lose its value for existing
// installations. ordered_json keeps the order of the text, while the plain json type would sort
// the names and hide a change of order.
TEST(SystemService, StoredRecordKeepsMemberNamesAndOrder) {
    TempDataDir dir;
    auto prefs = std::make_shared<kit::MemoryKeyValueStore>();
    KitWorld world(dir, prefs);
    world.Start({});
    auto text = prefs->GetString(kit::SystemService::playerPrefsSaveDataKey);
    auto j = nlohmann::ordered_json::parse(text);
    std::vector<std::string> names;
    for (auto& [k, v] : j.items()) names.push_back(k);
    EXPECT_EQ(names,
              (std::vector<std::string>{
                  "totalPlayTime", "vibrationEnabled", "soundEnabled", "testGroupAssigned", "reviewRequested",
                  "testGroupValues", "urpDpi", "msaa", "shadowCascadeEnabled", "firstOpenTime", "userData",
                  "prevFps", "prevUrpDpi", "prevMsaa", "prevShadowCascadeEnabled", "dFpsPerReso"}));
    EXPECT_EQ(j["urpDpi"], 250);
    EXPECT_EQ(j["vibrationEnabled"], true);
}

// Frames of 0.1 s make the numbers exact: 10 fps, or 100 ms on average. Within a level the quality
// is adapted once, when level time passes the threshold of 1 second. The next level start adapts
// again from the whole level, 0.9 + 0.3 + 2.0 = 3.2 seconds, and then resets time and frame count.
// With the draw fixed at 0 both steps go down, 250 to about 227 and then about 207 dpi.
TEST(SystemService, LevelTimingAdaptsOnceInsideALevelAndAgainAtTheNextStart) {
    TempDataDir dir;
    KitWorld world(dir, std::make_shared<kit::MemoryKeyValueStore>());
    world.service->resolutionSettings.resolutionUpdateTimeThreshold = 1.0f;
    world.Start({});
    world.service->randomRange = [](float) { return 0.0f; };  // always the "down" band

    LogCapture log;
    world.service->OnLevelStart(false);
    EXPECT_FALSE(log.HasContaining(LogType::Log, "LevelStart: t="));  // below the threshold: nothing
    world.Simulate(0.9f, 0.1f);
    EXPECT_FALSE(log.HasContaining(LogType::Log, "TryApplyResolution"));
    EXPECT_EQ(world.service->GetSaveData().prevFps, 0.0f);  // not measured yet
    world.Simulate(0.3f, 0.1f);                             // crosses 1 s once
    EXPECT_NEAR(world.service->GetSaveData().prevFps, 10.0f, 1e-3f);
    float dpiAfterDown = world.service->ScreenDpi();
    EXPECT_LT(dpiAfterDown, 250.0f);
    EXPECT_TRUE(log.HasContaining(LogType::Log, "TryApplyResolution: fps=10.00 dpi: 250 -> "));
    world.Simulate(2.0f, 0.1f);  // no second adaptation in the same level
    EXPECT_FLOAT_EQ(world.service->ScreenDpi(), dpiAfterDown);

    log.Clear();
    world.service->OnLevelStart(true);
    EXPECT_TRUE(log.HasContaining(LogType::Log, "LevelStart: t=3.200 avgFrameTime=100.00"));
    EXPECT_LT(world.service->ScreenDpi(), dpiAfterDown);
    EXPECT_EQ(world.service->LevelTime(), 0.0f);
    EXPECT_EQ(world.service->LevelFrames(), 0);
}

// With enough play time, the first due interstitial is replaced by the store review.
// reviewRequested is set in the record, so the next request shows an ad again. The review does not
// count as a shown interstitial.
TEST(SystemService, ReviewTakesThePlaceOfTheInterstitialOnce) {
    TempDataDir dir;
    KitWorld world(dir, std::make_shared<kit::MemoryKeyValueStore>());
    int reviews = 0;
    auto previousReview = kit::KitPlatform::requestStoreReview;
    // The co_return makes this a coroutine that ends at once, as if the review dialog had closed
    // immediately.
    kit::KitPlatform::requestStoreReview = [&reviews]() -> engine::Routine {
        ++reviews;
        co_return;
    };
    world.Start({});
    world.RunUntilAnalyticsFlushed();
    world.Simulate(1.0f);  // the first interstitial loads
    ASSERT_TRUE(world.service->InterstitialReady());
    world.service->MutableSaveData().totalPlayTime = 1200;
    ASSERT_GE(world.service->InterstitialTimer(), 0.0f);

    // Runs one interstitial request to its end and closes the ad as soon as the mediation allows
    // it, as a player would. The limit of 600 frames turns a request that hangs into a failed
    // assertion instead of an endless loop.
    auto run = [&](float interval) {
        bool done = false;
        // The inner lambda captures nothing and gets its data as parameters, because the closure
        // is a temporary that is gone when the coroutine resumes, while parameters are kept in the
        // coroutine's frame.
        world.service->StartCoroutine(
            [](kit::SystemService& s, float interval, bool& done) -> engine::Routine {
                co_yield s.CoTryShowInterstitial(interval, "");
                done = true;
            }(*world.service, interval, done));
        for (int i = 0; i < 600 && !done; ++i) {
            world.Frame();
            if (world.mediation->CanClose()) world.mediation->Close();
        }
        return done;
    };
    ASSERT_TRUE(run(0));
    EXPECT_EQ(reviews, 1);
    EXPECT_FALSE(world.service->LastInterstitialShown());
    EXPECT_TRUE(world.service->GetSaveData().reviewRequested);
    world.RunUntilAnalyticsFlushed();
    EXPECT_EQ(world.Events("vq_store_review").size(), 1u);

    ASSERT_TRUE(run(0));  // interstitials resume
    EXPECT_EQ(reviews, 1);
    EXPECT_TRUE(world.service->LastInterstitialShown());
    EXPECT_LT(world.service->InterstitialTimer(), 0.1f);  // restarted from 0

    float before = world.service->InterstitialTimer();
    // The timer was restarted moments ago, so an interval of 30 seconds has not passed. A refused
    // request must not reset the timer, or frequent requests would push the next ad away forever.
    ASSERT_TRUE(run(30));  // too early: nothing, the timer keeps running
    EXPECT_FALSE(world.service->LastInterstitialShown());
    EXPECT_GE(world.service->InterstitialTimer(), before);
    kit::KitPlatform::requestStoreReview = previousReview;
}

// The message and the non-empty lines of the stack trace become the parameters, numbered from
// trace1; the blank line uses up no number, and an empty trace adds none. The service reports each
// sending as an error in the log. As errors are not turned into events, the report does not
// trigger another one.
TEST(SystemService, ExceptionsBecomeEventsOtherLogTypesDoNot) {
    TempDataDir dir;
    KitWorld world(dir, std::make_shared<kit::MemoryKeyValueStore>());
    world.Start({});
    world.RunUntilAnalyticsFlushed();
    LogCapture log;
    engine::Log::Exception("boom", "");
    engine::Log::Exception("bang", "a.cpp:1 f\n\nb.cpp:2 g\n");
    engine::Log::Error("plain error");
    engine::Log::Warning("plain warning");
    world.RunUntilAnalyticsFlushed();
    auto events = world.Events("vq_exception");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["params"], (nlohmann::json{{"message", "boom"}}));
    EXPECT_EQ(events[1]["params"].dump(), R"({"message":"bang","trace1":"a.cpp:1 f","trace2":"b.cpp:2 g"})");
    EXPECT_TRUE(
        log.Has(LogType::Error, "Send Error to Firebase: bang\n\ttrace1: a.cpp:1 f\n\ttrace2: b.cpp:2 g\n"));
}

// Within the service the failed resolution is logged as an exception and the start continues, so
// groups are still assigned. The later TryApplyResolution fails in the same way and must leave the
// saved MSAA at 1 instead of recording a quality that was not applied. Each failure becomes one
// event, two in total.
TEST(SystemService, EmptyQualityListIsReportedAndTheStartGoesOn) {
    TempDataDir dir;
    KitWorld world(dir, std::make_shared<kit::MemoryKeyValueStore>());
    world.service->resolutionSettings.urpAssets.clear();
    LogCapture log;
    world.Start(TwoTests());
    EXPECT_TRUE(log.HasContaining(LogType::Exception, "ResolutionSettings.urpAssets is empty: "));
    EXPECT_TRUE(world.service->GetSaveData().testGroupAssigned);  // later steps still ran
    world.service->TryApplyResolution(100, 2, false, 30);         // a later change is refused the same way
    EXPECT_EQ(world.service->MsaaSamples(), 1);
    world.RunUntilAnalyticsFlushed();
    EXPECT_EQ(world.Events("vq_exception").size(), 2u);
}

// The switch is checked at each call, so turning it back on works without a restart. The device
// still has a vibrator whatever the setting says.
TEST(SystemService, VibrationFollowsTheSwitch) {
    TempDataDir dir;
    KitWorld world(dir, std::make_shared<kit::MemoryKeyValueStore>());
    auto vibrator = std::make_shared<kit::test::CountingVibrator>();
    kit::KitPlatform::SetVibrator(vibrator);
    world.Start({});
    world.service->SetEnableVibration(false);
    world.service->VibrateWeak();
    world.service->VibrateStrong();
    EXPECT_EQ(vibrator->weak + vibrator->strong, 0);
    world.service->SetEnableVibration(true);
    world.service->VibrateWeak();
    world.service->VibrateStrong();
    EXPECT_EQ(vibrator->weak, 1);
    EXPECT_EQ(vibrator->strong, 1);
    EXPECT_TRUE(world.service->HasVibrator());
    kit::KitPlatform::SetVibrator(nullptr);
}

// Resetting needs the test entries, because the fresh record gets newly drawn groups at once;
// before Start there are none and the call is refused. After a reset, saving is blocked until the
// application restarts, since the running session could otherwise write its old state over the
// fresh record.
TEST(SystemService, ResetSaveDataDrawsAnewThenRefusesSaves) {
    TempDataDir dir;
    auto prefs = std::make_shared<kit::MemoryKeyValueStore>();
    KitWorld world(dir, prefs);
    {
        LogCapture log;
        world.service->ResetSaveData();
        EXPECT_TRUE(log.Has(LogType::Error, "No AB TestEntries Set. ResetSaveData() is ignored."));
    }
    world.Start(TwoTests());
    world.service->MutableSaveData().totalPlayTime = 99;
    world.service->Save();
    LogCapture log;
    world.service->ResetSaveData();
    EXPECT_TRUE(log.Has(LogType::Warning, "SaveData has been reseted. REBOOT APPLICATION."));
    auto stored = kit::SaveData::FromJson(prefs->GetString(kit::SystemService::playerPrefsSaveDataKey));
    EXPECT_EQ(stored.totalPlayTime, 0);
    EXPECT_TRUE(stored.testGroupAssigned);
    EXPECT_EQ(stored.testGroupValues.size(), 3u);
    // The switch changes in memory and tries to save. The stored record must still say that
    // vibration is enabled, the default written by the reset.
    world.service->SetEnableVibration(false);
    EXPECT_TRUE(log.Has(LogType::Error, "SaveData has been reseted. REBOOT APPLICATION. Save() is ignored."));
    EXPECT_TRUE(kit::SaveData::FromJson(prefs->GetString(kit::SystemService::playerPrefsSaveDataKey))
                    .vibrationEnabled);
}

class CanvasProbe : public engine::Component {};

// The canvas has to stay on while at least one thing on it shows: the banner, the level buttons or
// an interstitial in progress. Each is switched on and off alone here, so a missing condition
// shows up as a canvas that is off too early or stays on. The service updates the flag as frames
// run, which is why a Frame comes before each check after a change.
TEST(SystemService, CanvasIsEnabledOnlyWhileSomethingOnItShows) {
    TempDataDir dir;
    KitWorld world(dir, std::make_shared<kit::MemoryKeyValueStore>());
    auto* canvasObject = world.scene->CreateObject("KitCanvas");
    auto* canvas = canvasObject->AddComponent<CanvasProbe>();  // the service only switches it
    auto* buttons = world.scene->CreateObject("LevelButtons", &canvasObject->GetTransform());
    world.service->canvas = canvas;
    world.service->levelButtonsRoot = buttons;
    world.Start({});
    EXPECT_FALSE(buttons->ActiveSelf());
    world.RunUntilAnalyticsFlushed();
    world.Simulate(1.0f);
    EXPECT_TRUE(world.mediation->BannerVisible());
    EXPECT_TRUE(canvas->Enabled());
    world.service->HideBanner();
    world.Frame();
    world.Frame();
    EXPECT_FALSE(canvas->Enabled());

    world.service->SetEnableLevelMoveDebug(true);
    world.Frame();
    EXPECT_TRUE(canvas->Enabled());
    world.service->SetEnableLevelMoveDebug(false);
    world.Frame();
    EXPECT_FALSE(canvas->Enabled());

    ASSERT_TRUE(world.service->InterstitialReady());
    // The canvas must be on in the first frame after the request, and off again in the frame after
    // the ad is closed.
    world.service->StartCoroutine(world.ads->CoShowInterstitial(""));
    world.Frame();
    EXPECT_TRUE(canvas->Enabled());
    world.Simulate(1.1f);
    world.mediation->Close();
    world.Frame();
    EXPECT_FALSE(canvas->Enabled());
}

}  // namespace

namespace {

// Taps the code, then uses the menu as a tester would. The menu and the FPS view are built from
// templates when first needed and afterwards just shown or hidden, which the list of built paths
// proves. The command, the canvas and the template path must be set before Start.
TEST(SystemService, DebugMenuOpensOnTheAccessCodeAndDrivesTheDebugSwitches) {
    TempDataDir dir;
    KitWorld world(dir, std::make_shared<kit::MemoryKeyValueStore>());
    auto* canvasObject = world.scene->CreateObject("KitCanvas");
    auto* command = canvasObject->AddComponent<kit::HiddenCommand>();
    command->accessCode = "159";
    command->Awake();
    auto* buttons = world.scene->CreateObject("LevelButtons", &canvasObject->GetTransform());
    world.service->hiddenCommand = command;
    world.service->canvasTransform = canvasObject;
    world.service->levelButtonsRoot = buttons;
    world.service->debugMenuTemplate = "Tamzo/Templates/DebugMenu";
    std::vector<std::string> built;
    auto previous = kit::KitPlatform::instantiateTemplate;
    // Stands in for the engine's template loading: it records the path and returns an object with
    // the components the service looks for. The FPS view needs its text component assigned, so
    // that is created first.
    kit::KitPlatform::instantiateTemplate = [&](const std::string& path, engine::SceneObject* parent) {
        built.push_back(path);
        auto* object = world.scene->CreateObject(path, parent ? &parent->GetTransform() : nullptr);
        if (path == "Tamzo/Templates/DebugMenu") object->AddComponent<kit::DebugMenu>();
        if (path == kit::FpsView::kTemplatePath) {
            auto* text = object->AddComponent<kit::DebugText>();
            object->AddComponent<kit::FpsView>()->text = text;
        }
        return object;
    };
    int userDataDeleted = 0;
    kit::DebugMenu::deleteUserData = [&] { ++userDataDeleted; };
    world.Start(TwoTests());

    for (auto [x, y] : {std::pair{10.f, 10.f}, {150.f, 300.f}}) command->OnPress(x, y, 300, 600);
    EXPECT_EQ(world.service->DebugMenu(), nullptr);
    command->OnPress(290, 590, 300, 600);  // 1, 5, 9
    auto* menu = dynamic_cast<kit::DebugMenu*>(world.service->DebugMenu());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->Visible());
    // Setting the initial state of the toggles must not run their handlers; if it did, the FPS
    // template would already be in the built list.
    EXPECT_FALSE(menu->FpsToggle());  // both toggles start off without firing
    EXPECT_FALSE(menu->LevelMoveToggle());
    EXPECT_EQ(built, std::vector<std::string>{"Tamzo/Templates/DebugMenu"});

    ASSERT_TRUE(menu->Press("Level move"));
    EXPECT_TRUE(buttons->ActiveSelf());
    ASSERT_TRUE(menu->Press("FPS"));
    ASSERT_NE(world.service->GetFpsView(), nullptr);
    EXPECT_TRUE(world.service->GetFpsView()->Visible());
    ASSERT_TRUE(menu->Press("FPS"));
    EXPECT_FALSE(world.service->GetFpsView()->Visible());  // hidden, never destroyed
    ASSERT_TRUE(menu->Press("FPS"));
    EXPECT_EQ(built.size(), 2u);  // made once

    // The text has one line per slot. Slot 1 has no test and keeps an empty line, so the numbers
    // stay equal to the test indices. Reset draws the groups again, so just the fixed parts of the
    // names can be compared.
    std::string before = menu->TestGroupText();
    EXPECT_EQ(before.rfind("0: Skin_v022_", 0), 0u);
    ASSERT_TRUE(menu->Press("Reset"));
    EXPECT_EQ(userDataDeleted, 1);
    EXPECT_NE(menu->TestGroupText().find("1: \n2: Crosshair_"), std::string::npos);
    EXPECT_EQ(menu->ResolutionText(), "676 x 1464 250dpi");
    ASSERT_TRUE(menu->Press("Close"));
    EXPECT_FALSE(menu->Visible());
    world.service->ShowDebugMenu();  // opened again, not built again
    EXPECT_TRUE(menu->Visible());
    EXPECT_EQ(built.size(), 2u);

    // The replacement refers to local variables of this test, so it must not outlive it.
    kit::KitPlatform::instantiateTemplate = previous;
    kit::DebugMenu::deleteUserData = nullptr;
}

}  // namespace

namespace {

// A game's own record as SystemService stores it. RecordMembers pairs each JSON name with a
// member, and the order of the tuple is the order in the text. The member initializers are the
// values a failed or empty load returns.
struct GameRecord {
    int level = 0;
    std::string hand = "Default";
    static constexpr auto RecordMembers() {
        return std::tuple{engine::RecordMember{"level", &GameRecord::level},
                          engine::RecordMember{"hand", &GameRecord::hand}};
    }
};

// User data is kept as JSON text inside the userData member of the save record, so one store entry
// holds both. A world without user data answers HasUserData with false, and loading then gives the
// defaults instead of an error.
TEST(SystemService, UserDataRoundTripAndUnreadableTextGivesADefault) {
    TempDataDir dir;
    auto prefs = std::make_shared<kit::MemoryKeyValueStore>();
    KitWorld world(dir, prefs);
    world.Start({});
    EXPECT_FALSE(world.service->HasUserData());
    EXPECT_EQ(world.service->LoadUserData<GameRecord>().hand, "Default");
    EXPECT_TRUE(world.service->SaveUserData(GameRecord{7, "Gold"}));
    EXPECT_TRUE(world.service->HasUserData());
    auto stored = kit::SaveData::FromJson(prefs->GetString(kit::SystemService::playerPrefsSaveDataKey));
    EXPECT_EQ(stored.userData, R"({"level":7,"hand":"Gold"})");
    EXPECT_EQ(world.service->LoadUserData<GameRecord>().level, 7);

    {
        // The store accepts values but reports that writing failed, and SaveUserData must pass
        // this on, so that the game knows its progress was not kept.
        struct FailingStore : kit::MemoryKeyValueStore {
            bool Save() override { return false; }
        };
        TempDataDir failingDir;
        KitWorld failing(failingDir, std::make_shared<FailingStore>());
        LogCapture quiet;
        failing.Start(TwoTests());
        EXPECT_FALSE(failing.service->SaveUserData(GameRecord{8, "Gold"})) << "the store was not written";
        failing.service->ResetSaveData();
        EXPECT_FALSE(failing.service->SaveUserData(GameRecord{9, "Gold"}))
            << "saves are refused after a reset";
    }

    // Broken text logs one exception and yields a default record; the caller does not have to
    // catch anything.
    world.service->MutableSaveData().userData = "{broken";
    engine::LogCapture log;
    GameRecord fallback = world.service->LoadUserData<GameRecord>();
    EXPECT_EQ(fallback.level, 0);
    EXPECT_EQ(log.Count(engine::LogType::Exception), 1);
}

}  // namespace
