/*
 * Steps AdService through fixed frames against LocalAdMediation and checks load back-off,
 * interstitial and rewarded shows, clicks, revenue and the emergency button. The fixture starts
 * the service with a coroutine, then each frame ticks the scene first and the service second.
 * Tests play the part of the ad network and the player by changing the mediation's settings,
 * clicking, closing or invoking its events. What the service reports passes through Analytics to
 * CountingSender, which keeps it as text lines to count. A setting has to be changed before the
 * load or show it should affect, and a frame has to follow a close before its result is checked.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "kit/Analytics.h"
#include "kit/FirebaseWrapper.h"
#include "tests/kit/KitTestSupport.h"

namespace {

using engine::LogCapture;
using engine::LogType;
using kit::AdService;
using kit::AdsMode;
using kit::LocalAdMediation;

/// Counts the events that reach the analytics service, by name.
class CountingSender : public kit::IFirebaseWrapper {
  public:
    bool Initializing() override { return false; }
    bool Ready() override { return true; }
    // Writes the name and then each parameter as key=value in the order given, such as "vq_revenue
    // placement=interstitial revenue=0.02". Tests match lines by their beginning, so the order of
    // parameters matters to them.
    void SendEvent(const kit::Event& e) override {
        std::string line = kit::FirebaseWrapper::EventName(e);
        for (auto& p : e.parameters) {
            char number[32];
            // %g keeps six significant digits and drops trailing zeros, so 0.02 reads as 0.02
            // despite float rounding. The buffer is filled for strings too, but used only for the
            // other types.
            std::snprintf(number, sizeof number, "%g", p.floatValue);
            line +=
                " " + p.customName + "=" + (p.valueType == kit::ValueType::String ? p.stringValue : number);
        }
        events.push_back(line);
    }
    void SendUserProperty(const kit::UserProperty&) override {}
    // rfind from position 0 can match only at the start of a line, so each comparison adds 0 or 1.
    // A prefix that ends after the placement counts events with whatever values follow.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (auto& e : events) n += e.rfind(prefix, 0) == 0;
        return n;
    }
    std::vector<std::string> events;
};

/// An AdService over the local mediation stand-in, stepped frame by frame with fixed steps.
struct AdFixture : ::testing::Test {
    AdFixture() {
        engine::Time::Reset();
        engine::Time::SetDeterministic(true);
        // A new in-memory store for each test, so values saved by one are not read by the next.
        kit::KitPlatform::SetPreferences(std::make_shared<kit::MemoryKeyValueStore>());
        kit::AttributionSdk::SetInstance(nullptr);
        scene = std::make_unique<engine::Scene>("Ads");
        auto* object = scene->CreateObject("Kit");
        service = object->AddComponent<kit::SystemService>();
        ads = object->AddComponent<AdService>();
        auto* buttonObject = scene->CreateObject("EmergencyNext");
        ads->emergencyNextButton = buttonObject;
        LocalAdMediation::Settings settings = kit::test::KitWorld::FastAds();
        mediation = std::make_shared<LocalAdMediation>(settings);
        // The fixture keeps its own share of the mediation so that tests can drive it while the
        // service uses it.
        ads->SetSdk(mediation);
        analytics = std::make_unique<kit::Analytics>(nullptr);
        sender = std::make_shared<CountingSender>();
        analytics->SetFirebase(sender);
    }
    // The scene goes first by hand. Left to the members' reverse order of destruction, it would go
    // last, after the analytics object that the ad service was given as a raw pointer.
    ~AdFixture() override {
        scene.reset();
        engine::Time::Reset();
    }
    // Steps at most 100 frames, 5 s at the default step, so a start-up that hangs fails instead of
    // looping forever. A failed ASSERT leaves only this helper, not the calling test.
    void StartAds(std::shared_ptr<const kit::AdKeys> keys = std::make_shared<kit::test::TestAdKeys>()) {
        service->StartCoroutine(ads->CoStart(*service, analytics.get(), std::move(keys)));
        for (int i = 0; i < 100 && !ads->Ready(); ++i) Frame();
        ASSERT_TRUE(ads->Ready());
    }
    void Frame(float dt = 0.05f) {
        scene->Tick(dt);
        ads->ManualUpdate(dt);
    }
    // Rounds to the nearest whole number of frames: 1.1 / 0.05 may come out just under 22, and
    // adding 0.5 before the cut still gives 22.
    void Simulate(float seconds, float dt = 0.05f) {
        for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) Frame(dt);
    }
    /// Starts `routine` on the service; the flag turns true when it ends.
    std::shared_ptr<bool> Run(engine::Routine routine) {
        auto done = std::make_shared<bool>(false);
        // The lambda captures nothing and takes the routine and flag as parameters, because
        // parameters are kept in the coroutine's frame while captures would die with the temporary
        // lambda. The shared flag stays valid for both the test and the coroutine.
        service->StartCoroutine([](engine::Routine r, std::shared_ptr<bool> d) -> engine::Routine {
            co_yield std::move(r);
            *d = true;
        }(std::move(routine), done));
        return done;
    }
    void WaitInterstitialReady() {
        for (int i = 0; i < 200 && !ads->InterstitialReady(); ++i) Frame();
        ASSERT_TRUE(ads->InterstitialReady());
    }

    std::unique_ptr<engine::Scene> scene;
    // Both components belong to the scene, so these pointers are valid only until it is reset.
    kit::SystemService* service = nullptr;
    AdService* ads = nullptr;
    std::shared_ptr<LocalAdMediation> mediation;
    std::unique_ptr<kit::Analytics> analytics;
    std::shared_ptr<CountingSender> sender;
};

TEST_F(AdFixture, LoadFailuresBackOff2Then4Then8AndASuccessResets) {
    mediation->GetSettings().mode = AdsMode::Never;
    LogCapture log;
    StartAds();
    std::vector<std::string> failures;
    auto collect = [&] {
        failures.clear();
        for (auto& e : log.Entries())
            if (e.message.rfind("Interstitial Load Failed: ", 0) == 0) failures.push_back(e.message);
    };
    // Counted from the first load, with about 0.2 s per load, failures fall near 0.2, 2.4 and 6.6
    // s. The sum is 14.11 s, which ends inside the 8 s wait, before a fourth load can fail.
    Simulate(0.2f + 0.01f + 2 + 0.2f + 4 + 0.2f + 8 - 0.5f);
    collect();
    EXPECT_EQ(failures,
              (std::vector<std::string>{"Interstitial Load Failed: 1 t=2", "Interstitial Load Failed: 2 t=4",
                                        "Interstitial Load Failed: 3 t=8"}));
    EXPECT_EQ(ads->InterstitialLoadFailCount(), 3);

    mediation->GetSettings().mode = AdsMode::Always;
    // The rest of the 8 s wait has to run out before the next load, which the helper's limit of 10
    // s covers.
    WaitInterstitialReady();
    EXPECT_EQ(ads->InterstitialLoadFailCount(), 0);

    // Show and close: the next load fails again and starts from 2 s.
    auto done = Run(ads->CoShowInterstitial(""));
    Simulate(1.1f);
    // The mode changes before the close, because closing starts the next load and that load has to
    // fail.
    mediation->GetSettings().mode = AdsMode::Never;
    mediation->Close();
    Simulate(0.5f);
    EXPECT_TRUE(*done);
    collect();
    // The log still holds the first three failures, so the new one is the fourth entry, yet its
    // own count is 1 again.
    ASSERT_EQ(failures.size(), 4u);
    EXPECT_EQ(failures.back(), "Interstitial Load Failed: 1 t=2");
}

TEST_F(AdFixture, BackOffIsCappedAt64Seconds) {
    mediation->GetSettings().mode = AdsMode::Never;
    mediation->GetSettings().loadSeconds = 0.05f;
    LogCapture log;
    StartAds();
    // The waits add up to 190 s. Failure 6 comes after 62 s of waiting and failure 7 after 126 s;
    // doubling without the cap would give failure 7 a wait of 128 s. The coarse 0.25 s step keeps
    // the number of frames low.
    Simulate(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1.0f, 0.25f);
    EXPECT_TRUE(log.Has(LogType::Log, "Interstitial Load Failed: 6 t=64"));
    EXPECT_TRUE(log.Has(LogType::Log, "Interstitial Load Failed: 7 t=64"));
}

TEST_F(AdFixture, NoConnectionRetriesAfterTwoSeconds) {
    kit::KitPlatform::internetReachable = [] { return false; };
    LogCapture log;
    StartAds();
    // Long enough for more than one retry at 2 s intervals, so a count that kept growing would
    // have logged a second failure with t=4.
    Simulate(5.0f);
    EXPECT_TRUE(log.Has(LogType::Log, "Interstitial Load Failed: 1 t=2"));
    EXPECT_FALSE(log.HasContaining(LogType::Log, "Interstitial Load Failed: 2"));  // count reset each time
    // The hook is static and would otherwise leave later tests offline.
    kit::KitPlatform::internetReachable = nullptr;
}

TEST_F(AdFixture, ClickIsReportedOncePerShowAndZeroRevenueSendsNothing) {
    mediation->GetSettings().interstitialRevenue = 0;
    kit::test::TempDataDir dir;
    StartAds();
    WaitInterstitialReady();
    // Two clicks in each of two shows must give 2 events: 4 would mean no limit, 1 a limit that is
    // not lifted for the next show.
    for (int show = 0; show < 2; ++show) {
        auto done = Run(ads->CoShowInterstitial("between_levels"));
        Frame();
        EXPECT_TRUE(ads->Playing());
        mediation->ClickAd();
        mediation->ClickAd();
        Simulate(1.1f);
        mediation->Close();
        Frame();
        EXPECT_TRUE(*done);
        EXPECT_TRUE(ads->LastAdShown());
        WaitInterstitialReady();
    }
    EXPECT_EQ(sender->Count("vq_ad_click placement=interstitial"), 2);
    EXPECT_EQ(sender->Count("vq_revenue placement=interstitial"), 0);

    // The advertisement shown next was already loaded while the revenue was 0, so this also checks
    // that the amount is taken at the show and not at the load.
    mediation->GetSettings().interstitialRevenue = 0.02;
    Run(ads->CoShowInterstitial(""));
    Frame();
    EXPECT_EQ(sender->Count("vq_revenue placement=interstitial revenue=0.02"), 1);
}

TEST_F(AdFixture, BannerClickOncePerRevenueReport) {
    StartAds();
    Simulate(0.5f);
    ASSERT_TRUE(mediation->BannerVisible());
    EXPECT_EQ(sender->Count("vq_revenue placement=banner"), 1);
    mediation->ClickBanner();
    mediation->ClickBanner();
    EXPECT_EQ(sender->Count("vq_ad_click placement=banner"), 1);
    // A second revenue report, raised by hand, allows one more click event for the same visible
    // banner.
    mediation->onBannerRevenuePaid.Invoke(kit::AdInfo{"00112233445566ff", "net", "", 0.001});
    mediation->ClickBanner();
    EXPECT_EQ(sender->Count("vq_ad_click placement=banner"), 2);
    ads->HideBanner();
    Frame();
    EXPECT_FALSE(mediation->BannerVisible());
}

TEST_F(AdFixture, ShowWhilePlayingDoesNothingAndNotReadyIsReported) {
    StartAds();
    auto first = Run(ads->CoShowInterstitial(""));  // not loaded yet
    // True without a single frame in between: a show that cannot start ends inside the call that
    // starts it.
    EXPECT_TRUE(*first);
    EXPECT_FALSE(ads->LastAdShown());
    EXPECT_EQ(sender->Count("vq_interstitial_not_ready"), 1);

    WaitInterstitialReady();
    Run(ads->CoShowInterstitial(""));
    Simulate(1.1f);
    mediation->Close();  // LastAdShown true from the first show
    Frame();
    ASSERT_TRUE(ads->LastAdShown());
    WaitInterstitialReady();
    Run(ads->CoShowInterstitial(""));
    Frame();
    ASSERT_TRUE(ads->Playing());
    auto again = Run(ads->CoShowInterstitial(""));
    EXPECT_TRUE(*again);
    EXPECT_TRUE(ads->Playing());  // the running show goes on
    EXPECT_EQ(sender->Count("vq_interstitial_not_ready"), 1);
}

TEST_F(AdFixture, EmergencyButtonEndsAStuckAdvertisement) {
    // A countdown far longer than the test, so only the emergency button can end this show.
    mediation->GetSettings().interstitialCountdown = 100;
    StartAds();
    WaitInterstitialReady();
    auto done = Run(ads->CoShowInterstitial(""));
    Simulate(4.9f);
    EXPECT_FALSE(ads->AnyVisible());
    // Brings the show from 4.9 to 5.1 s, across the 5 s mark at which the button appears.
    Simulate(0.2f);
    EXPECT_TRUE(ads->AnyVisible());
    EXPECT_TRUE(ads->emergencyNextButton->ActiveSelf());
    ads->OnEmergencyNextButton();
    Frame();
    EXPECT_TRUE(*done);
    EXPECT_TRUE(ads->LastAdShown());
    EXPECT_FALSE(ads->AnyVisible());
    EXPECT_FALSE(ads->emergencyNextButton->ActiveSelf());
}

TEST_F(AdFixture, WithoutAViewTheShowClosesItselfAfterTheCountdown) {
    StartAds();
    WaitInterstitialReady();
    auto done = Run(ads->CoShowInterstitial(""));
    // The show would close itself at 1.5 s: 1.3 s is still before that, and the 0.3 s below brings
    // it to 1.6 s.
    Simulate(1.3f);  // countdown 1 s, then 0.5 s
    EXPECT_FALSE(*done);
    Simulate(0.3f);
    EXPECT_TRUE(*done);
    EXPECT_TRUE(ads->LastAdShown());

    mediation->AttachView();  // a view that draws every frame: nobody closes for the player
    ads->ManualUpdate(0);
    WaitInterstitialReady();
    auto shown = Run(ads->CoShowInterstitial(""));
    // The view is attached again before each frame, as one that draws would do. 60 frames are 3 s,
    // twice the time after which the show above closed itself.
    for (int i = 0; i < 60; ++i) {
        mediation->AttachView();
        Frame();
    }
    EXPECT_FALSE(*shown);
    mediation->Close();
    Frame();
    EXPECT_TRUE(*shown);
}

TEST_F(AdFixture, RewardedLoadsOnRequestAndReloadsOnlyWithoutReward) {
    StartAds();
    // The timer also tells the state: at or below -kReadyBand nothing is wanted, and 0 means that
    // a load is under way.
    EXPECT_LE(ads->RewardedLoadTimer(), -AdService::kReadyBand);  // idle until asked
    ads->LoadRewarded();
    Frame();
    EXPECT_EQ(ads->RewardedLoadTimer(), 0.0f);  // request out
    ads->LoadRewarded();
    EXPECT_EQ(ads->RewardedLoadTimer(), 0.0f);  // unchanged while loading
    Simulate(1.5f);
    ASSERT_TRUE(ads->RewardedReady());
    ads->LoadRewarded();
    EXPECT_TRUE(ads->RewardedReady());  // unchanged while ready

    // Closed before the countdown ends: no reward, reloaded at once.
    mediation->GetSettings().rewardedCountdown = 2;
    auto forfeited = Run(ads->CoShowRewarded());
    // Only 0.5 s of the 2 s countdown, so the close comes too early for the reward.
    Simulate(0.5f);
    ASSERT_TRUE(mediation->CanClose()) << "a rewarded ad can be closed all along";
    mediation->Close();
    Frame();
    EXPECT_TRUE(*forfeited);
    EXPECT_FALSE(ads->LastRewardedReceived());
    EXPECT_TRUE(ads->RewardedLoadTimer() >= 0 && ads->RewardedLoadTimer() < AdService::kReadyBand)
        << "loading again at once";
    Simulate(1.5f);
    ASSERT_TRUE(ads->RewardedReady());

    // Watched to the end of its countdown: the reward, and no reload until asked.
    auto done = Run(ads->CoShowRewarded());
    Simulate(0.5f);
    mediation->GetSettings().rewardedCountdown = 0;
    // Polling with no time passed lets the mediation see the new setting alone, which must not
    // shorten the countdown of the current show.
    mediation->Poll(0.0f);
    EXPECT_FALSE(mediation->RewardGranted());  // the countdown already running keeps going
    // 0.5 + 1.6 = 2.1 s, just past the 2 s countdown that this show started with.
    Simulate(1.6f);
    EXPECT_TRUE(mediation->RewardGranted());
    EXPECT_TRUE(ads->LastRewardedReceived());  // the countdown ended: reward granted
    mediation->Close();
    Frame();
    EXPECT_TRUE(*done);
    EXPECT_LE(ads->RewardedLoadTimer(), -AdService::kReadyBand);  // rewarded: idle until asked again

    // A show that fails to display ends without reward: reloaded at once.
    ads->LoadRewarded();
    Simulate(1.5f);
    ASSERT_TRUE(ads->RewardedReady());
    auto failed = Run(ads->CoShowRewarded());
    Frame();
    // The failure is raised by hand in the middle of a show, and the waiting coroutine has to end
    // on the next frame.
    mediation->onRewardedDisplayFailed.Invoke(kit::AdInfo{});
    Frame();
    EXPECT_TRUE(*failed);
    EXPECT_FALSE(ads->LastRewardedReceived());
    EXPECT_EQ(sender->Count("vq_error arg=AddService.RewardedDisplayFailed"), 1);
    EXPECT_TRUE(ads->RewardedLoadTimer() >= 0 &&
                ads->RewardedLoadTimer() < AdService::kReadyBand);  // loading
}

TEST_F(AdFixture, RewardedRequestedBeforeStartUpLoadsOnceTheServiceIsUp) {
    service->StartCoroutine(
        ads->CoStart(*service, analytics.get(), std::make_shared<kit::test::TestAdKeys>()));
    ASSERT_FALSE(ads->Ready());
    // This one request has to be remembered through start-up, as nothing below asks again.
    ads->LoadRewarded();  // the game asks right after its own start-up, before the service is up
    for (int i = 0; i < 100 && !ads->Ready(); ++i) Frame();
    ASSERT_TRUE(ads->Ready());
    Simulate(1.5f);
    EXPECT_TRUE(ads->RewardedReady());
}

TEST_F(AdFixture, PlainKeysSwitchEverythingOff) {
    StartAds(std::make_shared<kit::AdKeys>());
    Simulate(2.0f);
    EXPECT_FALSE(ads->InterstitialReady());
    EXPECT_FALSE(mediation->BannerVisible());
    // With advertisements switched off the show ends at once, and it is not reported as an
    // advertisement that was not ready.
    auto done = Run(ads->CoShowInterstitial(""));
    EXPECT_TRUE(*done);
    EXPECT_EQ(sender->Count("vq_interstitial_not_ready"), 0);
}

TEST_F(AdFixture, CountryCodeInChina) {
    for (auto [code, china] :
         {std::pair{"cn", true}, {"CHN", true}, {"China", true}, {"US", false}, {"", false}}) {
        // Each code gets a new mediation and a new service, with the code set before start-up. The
        // fixture's pointers move to the new pair, so StartAds and Frame drive that one.
        mediation = std::make_shared<LocalAdMediation>(kit::test::KitWorld::FastAds());
        mediation->GetSettings().countryCode = code;
        auto* object = scene->CreateObject("More");
        ads = object->AddComponent<AdService>();
        ads->SetSdk(mediation);
        StartAds();
        EXPECT_EQ(ads->IsInChina(), china) << code;
    }
}

}  // namespace
