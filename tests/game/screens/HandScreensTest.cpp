// The hand selection overlay and the reward offer in the real main scene, driven through the pointer
// like a player: pausing, locked and unlockable items, unlocking only on a granted reward, the offer
// after an unlock level, skipping, and what is saved.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Preferences.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/core/AbTests.h"
#include "game/enemies/EnemyParent.h"
#include "game/flow/Level.h"
#include "game/flow/Main.h"
#include "game/flow/MainUi.h"
#include "game/flow/ScreenFade.h"
#include "game/player/Hand.h"
#include "game/player/InputManager.h"
#include "game/player/Player.h"
#include "game/progression/UiButton.h"
#include "game/screens/SelectHandItem.h"
#include "game/screens/SelectHandWindow.h"
#include "game/screens/TextOutline.h"
#include "game/screens/UiRewardHandWindow.h"
#include "kit/AdService.h"
#include "kit/LocalAdMediation.h"
#include "kit/LocalAdOverlay.h"
#include "kit/SystemService.h"
#include "tests/game/MainSceneFixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Drives the real main scene frame by frame and judges the hand list and the reward offer by what
// is on screen and what is saved. A scene test starts with StartGame, which writes a save, loads
// the scene and waits for a rewarded advertisement; Tap then feeds pointer input and Frame lets
// the scene react. Checks read the live scene objects, the static Main::user and Main::game, and a
// fresh UserData::Load() for what was persisted. The fixture's `results` gains an entry when a
// cycle ends, so its size tells whether a level ended and the outcome tells how. The outline test
// at the end stands apart and works on a bare scene.
bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

/// The main scene over a table of one level that waits for the player (the hand stage), with the
/// twelve-hand skin group and advertisements that always fill.
class HandScreensTest : public test::MainSceneFixture {
  protected:
    // The forced groups go in before any test calls StartGame, so they are already in place when
    // the main scene loads.
    void SetUp() override {
        SetUpMainScene("fistful-hands", "HandStage\n", kit::AdsMode::Always);
        kit::SystemService::ForcedTestGroups()["Skin"] = "v023_On_Add4";
        kit::SystemService::ForcedTestGroups()["LevelTable"] = "TableA";
    }
    // The groups, the time scale and the mouse button are static state that outlives the scene. A
    // test that stops early with the list open would otherwise leave time at 0 or the button held
    // for the next test.
    void TearDown() override {
        kit::SystemService::ForcedTestGroups().clear();
        TearDownMainScene();
        engine::Time::SetTimeScale(1);
        engine::Input::FeedMouseButton(0, false);
    }

    // Writes the save first and loads the scene afterwards, so the game starts from this state.
    // `owned` must hold at least one hand, because its first entry becomes the equipped one. A
    // failed ASSERT here leaves only this helper; the calling test runs on.
    void StartGame(int level, std::vector<std::string> owned = {"HandPunch"}) {
        UserData stored;
        stored.level = level;
        // Has to be read before the move below, which takes the contents of `owned` away.
        stored.handName = owned.front();
        stored.handNames = std::move(owned);
        stored.Save();
        LoadMainScene();
        // The rewarded advertisement asked for at start-up loads once the service is up.
        for (int i = 0; i < 300 && !Kit().RewardedReady(); ++i) Frame();
        ASSERT_TRUE(Kit().RewardedReady());
    }
    kit::SystemService& Kit() const { return *main->systemService; }
    // The cast is to a reference, so a window of another type throws instead of giving null.
    SelectHandWindow& List() const { return dynamic_cast<SelectHandWindow&>(*main->selectHandWindow); }
    // The cast is unchecked: it holds only while the service runs on the local mediation.
    kit::LocalAdMediation& Ads() const {
        return *static_cast<kit::LocalAdMediation*>(Kit().adService->Sdk());
    }
    /// A finger tap on the centre of a UI element: down one frame, up the next.
    void Tap(engine::SceneObject& element) {
        auto* rect = element.GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr) << element.Name();
        ASSERT_TRUE(element.ActiveInHierarchy()) << element.Name() << " is not shown";
        glm::vec3 corners[4];
        rect->GetWorldCorners(corners);
        // Corners 0 and 2 lie diagonally opposite, so half their sum is the centre: (100, 40) and
        // (300, 80) give (200, 60). The z part is dropped.
        engine::Input::FeedMousePosition(glm::vec2(corners[0] + corners[2]) * 0.5f);
        engine::Input::FeedMouseButton(0, true);
        Frame();
        engine::Input::FeedMouseButton(0, false);
        Frame();
    }
    // Looks an item up by the name of its hand and passes over items already being destroyed,
    // which a search can still find. Gives null when the list is closed or has no such hand.
    SelectHandItem* Item(const std::string& hand) const {
        for (SelectHandItem* item : scene->FindObjectsOfType<SelectHandItem>())
            if (!item->Object().IsDestroying() && item->handMaster.name == hand) return item;
        return nullptr;
    }
    void OpenList() {
        Tap(main->selectHandButton->Object());
        ASSERT_TRUE(List().Object().ActiveInHierarchy());
        Frame();  // a person sees the list before tapping in it
    }
    /// Plays the rewarded advertisement that is showing and taps its close button, as a player does:
    /// a second in, before the reward (`watch` false), or once the reward is granted.
    void FinishAd(bool watch) {
        ASSERT_EQ(Ads().CurrentShow(), kit::LocalAdMediation::Showing::Rewarded);
        if (watch)
            for (int i = 0; i < 60 * 10 && !Ads().RewardGranted(); ++i) Frame();
        else
            Frame(60);
        // Checks both ways: a watched advertisement must have granted its reward within 600
        // frames, and one left after 60 frames must not have.
        ASSERT_EQ(Ads().RewardGranted(), watch);
        auto* overlay = scene->FindObjectOfType<kit::LocalAdOverlay>();
        ASSERT_NE(overlay, nullptr) << "the scene carries the kit's ad overlay";
        ASSERT_TRUE(overlay->FullScreenShown());
        Tap(overlay->CloseButton()->Object());
        Frame(3);
        EXPECT_EQ(Ads().CurrentShow(), kit::LocalAdMediation::Showing::None);
    }
    /// Clears the level on screen and steps until the reward offer is open (null when none opens).
    UiRewardHandWindow* ClearLevelUntilOffer() {
        // Counted before the level is completed, so the loop sees the new result even if it
        // arrives during the call itself.
        size_t before = results.size();
        main->LevelComplete();
        for (int i = 0; i < 600 && results.size() == before; ++i) Frame();
        // The result marks the end of the cleared level; the next cycle needs these frames to open
        // its window, or to drop the offer again.
        Frame(2);
        return scene->FindObjectOfType<UiRewardHandWindow>();
    }
    // Reads the save anew instead of Main::user, so a change that was made in memory but never
    // saved shows up as a failure.
    UserData Stored() const { return UserData::Load(); }
};

TEST_F(HandScreensTest, ListPausesTheGameShowsLocksAndCloseResumesTheSameLevel) {
    StartGame(45);
    // Kept to compare at the end: the same pointer shows that the level was paused and not
    // rebuilt.
    Level* playing = main->level.Get();
    OpenList();
    Frame();
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    // The list shows one item for each hand in the master data, owned or not.
    ASSERT_EQ(scene->FindObjectsOfType<SelectHandItem>().size(), Main::master->hands.size());

    // Level 45 lies between HandRobot's 30 and HandCat's 60, so one save yields all three states:
    // owned, obtainable and locked. A null `lockText` skips the text check, as no lock is shown
    // then.
    struct Case {
        const char* hand;
        bool lockShown, getShown;
        const char* lockText;
        glm::vec4 image;
    } cases[] = {
        {"HandPunch", false, false, nullptr, SelectHandItem::kBright},  // owned
        {"HandRobot", false, true, nullptr, SelectHandItem::kBright},   // adLevel 30 < 45: get button
        {"HandCat", true, false, "Lv.60", SelectHandItem::kDark},       // adLevel 60: locked
        {"HandElephantNose", true, false, "Lv.330", SelectHandItem::kDark},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hand);
        SelectHandItem* item = Item(c.hand);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->unlockLevelObject->ActiveSelf(), c.lockShown);
        EXPECT_EQ(item->getButtonImage->Object().ActiveSelf(), c.getShown);
        if (c.lockText) {
            EXPECT_EQ(item->unlockLevelText->GetText(), c.lockText);
        }
        EXPECT_EQ(item->handImage->color, c.image);
        EXPECT_NE(item->handImage->sprite, nullptr) << "the picture rendered from the model";
    }

    Tap(Item("HandCat")->Object());  // not owned: nothing happens
    EXPECT_TRUE(List().Object().ActiveInHierarchy());
    EXPECT_EQ(Main::user.handName, "HandPunch");
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);

    Tap(List().closeButton->Object());
    EXPECT_FALSE(List().Object().ActiveInHierarchy());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // Closed items may linger in the search while they are being destroyed, so either an empty
    // search or a lookup that skips dying items counts as cleared.
    EXPECT_TRUE(scene->FindObjectsOfType<SelectHandItem>().empty() || Item("HandPunch") == nullptr);
    Frame(2);
    EXPECT_TRUE(results.empty()) << "no change of hand: the same level goes on";
    EXPECT_EQ(main->level.Get(), playing);
}

TEST_F(HandScreensTest, LockedHandUnlocksOnlyWhenTheAdvertisementGrantsItsReward) {
    StartGame(45);
    OpenList();
    // The tap goes to the get button inside the item; a tap on the item itself is how an owned
    // hand is chosen.
    Tap(Item("HandRobot")->getButtonImage->Object());
    FinishAd(false);  // closed before the reward
    EXPECT_FALSE(Kit().LastRewardedReceived());
    EXPECT_FALSE(Has(Main::user.handNames, "HandRobot"));
    EXPECT_TRUE(Item("HandRobot")->getButtonImage->Object().ActiveSelf()) << "still locked behind its button";
    EXPECT_FALSE(Has(Stored().handNames, "HandRobot"));
    EXPECT_TRUE(List().Object().ActiveInHierarchy()) << "the list stays open";

    for (int i = 0; i < 300 && !Kit().RewardedReady(); ++i) Frame();  // reloaded at once
    ASSERT_TRUE(Kit().RewardedReady());
    Tap(Item("HandRobot")->getButtonImage->Object());
    FinishAd(true);
    EXPECT_TRUE(Has(Main::user.handNames, "HandRobot"));
    UserData stored = Stored();
    EXPECT_TRUE(Has(stored.handNames, "HandRobot"));
    EXPECT_EQ(stored.handName, "HandRobot");
    EXPECT_FALSE(List().Object().ActiveInHierarchy());
    // Exactly one result: the advertisement closed early ended no cycle, and only the granted one
    // restarted the level.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].outcome, CycleOutcome::Retry) << "the level restarts with the new hand";
    Frame();
    ASSERT_TRUE(main->level && main->level->player && main->level->player->hand);
    // An instantiated object carries its template's name plus "(Clone)", so the name tells which
    // hand the player really holds.
    EXPECT_EQ(main->level->player->hand->Object().Name(), "HandRobot(Clone)");
}

// HandPunch comes first and is therefore equipped at the start, which makes the switch to
// HandShark visible. Choosing an owned hand needs no advertisement and closes the list.
TEST_F(HandScreensTest, OwnedHandIsEquippedFromTheList) {
    StartGame(45, {"HandPunch", "HandShark"});
    OpenList();
    Tap(Item("HandShark")->Object());
    EXPECT_FALSE(List().Object().ActiveInHierarchy());
    EXPECT_EQ(Main::user.handName, "HandShark");
    Frame();
    EXPECT_EQ(main->level->player->hand->Object().Name(), "HandShark(Clone)");
}

// Clearing level 30 moves the player to 31, and an offer needs a level above the hand's own: 31 is
// past 30 for HandRobot, while HandCat at 60 has to wait for 61.
TEST_F(HandScreensTest, OfferFollowsTheFirstLevelPastAnUnlockLevelAndASkippedHandIsNotOfferedAgain) {
    StartGame(30);
    main->LevelComplete();
    for (int i = 0; i < 600 && results.empty(); ++i) Frame();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].outcome, CycleOutcome::Completed);
    Frame(2);
    auto* window = scene->FindObjectOfType<UiRewardHandWindow>();
    ASSERT_NE(window, nullptr) << "level 31 is past HandRobot's 30";
    // The offer runs in a level of its own, outside the level table, and ends with its own
    // Showcase result.
    EXPECT_EQ(main->level->Object().Name(), "RewardLevel(Clone)");
    EXPECT_TRUE(window->playAdButton->Object().ActiveInHierarchy());
    EXPECT_FALSE(main->mainUi->levelText->Object().ActiveSelf()) << "the HUD makes room for the offer";
    EXPECT_EQ(main->level->player->hand->Object().Name(), "HandRobot(Clone)") << "the offered hand is shown";

    // At 60 frames a second this is about one second after opening, below the two-second wait; the
    // 70 frames that follow bring it to roughly 130, past the 120 needed.
    Frame(60);
    EXPECT_FALSE(window->skipAdButton->Object().ActiveInHierarchy()) << "no skip in the first two seconds";
    Frame(70);
    ASSERT_TRUE(window->skipAdButton->Object().ActiveInHierarchy());
    Tap(window->skipAdButton->Object());
    Frame(2);
    EXPECT_EQ(scene->FindObjectOfType<UiRewardHandWindow>(), nullptr);
    EXPECT_TRUE(Has(Stored().skippedHandNames, "HandRobot"));
    EXPECT_FALSE(Has(Main::user.handNames, "HandRobot"));
    ASSERT_GE(results.size(), 2u);
    EXPECT_EQ(results[1].outcome, CycleOutcome::Showcase);
    EXPECT_TRUE(main->mainUi->levelText->Object().ActiveSelf()) << "the HUD is back";

    // The next cleared level offers nothing: HandRobot was declined, HandCat needs level 61.
    Frame(2);
    main->LevelComplete();
    // Waits for the third result: the first level, the showcase, then this level.
    for (int i = 0; i < 600 && results.size() < 3; ++i) Frame();
    Frame(3);
    EXPECT_EQ(scene->FindObjectOfType<UiRewardHandWindow>(), nullptr);
    EXPECT_EQ(main->level->Object().Name(), "HandStage(Clone)");

    // The declined hand stays obtainable from the list.
    OpenList();
    // Skipping only stops further offers; it does not change the state of the hand in the list.
    EXPECT_TRUE(Item("HandRobot")->getButtonImage->Object().ActiveSelf());
}

TEST_F(HandScreensTest, OfferTakenWithTheAdvertisementUnlocksAndEquipsTheHand) {
    StartGame(30);
    main->LevelComplete();
    for (int i = 0; i < 600 && results.empty(); ++i) Frame();
    Frame(2);
    auto* window = scene->FindObjectOfType<UiRewardHandWindow>();
    ASSERT_NE(window, nullptr);
    Tap(window->playAdButton->Object());
    FinishAd(true);
    EXPECT_EQ(scene->FindObjectOfType<UiRewardHandWindow>(), nullptr);
    UserData stored = Stored();
    EXPECT_TRUE(Has(stored.handNames, "HandRobot"));
    EXPECT_EQ(stored.handName, "HandRobot");
    // Taking the offer must not also record the hand as skipped.
    EXPECT_FALSE(Has(stored.skippedHandNames, "HandRobot"));
    Frame(2);
    EXPECT_EQ(main->level->player->hand->Object().Name(), "HandRobot(Clone)");
}

TEST_F(HandScreensTest, OfferIsSeenOverItsShowcaseWhichAddsNoKillsToTheSavedTotal) {
    StartGame(30);
    // Set after StartGame, which writes a save of its own and would replace the number.
    Main::user.killCount = 100;
    Main::user.Save();
    UiRewardHandWindow* window = ClearLevelUntilOffer();
    ASSERT_NE(window, nullptr);
    int showcaseKills = 0;
    main->level->OnIncrementKillCount.Add([&] { ++showcaseKills; });
    Frame(30);
    EXPECT_EQ(main->screenFade->Cover(), 0.0f) << "the fade has lifted while the offer waits";
    // Waits up to 1800 frames, about 30 seconds, and stops early if the window goes away, which
    // the next check then reports.
    for (int i = 0; i < 60 * 30 && scene->FindObjectOfType<UiRewardHandWindow>(); ++i) Frame();
    ASSERT_NE(scene->FindObjectOfType<UiRewardHandWindow>(), nullptr) << "the offer waits for the player";
    // Without kills in the showcase, the unchanged total of 100 below would prove nothing.
    EXPECT_GT(showcaseKills, 0) << "the showcase plays itself";
    EXPECT_EQ(Main::user.killCount, 100);
    Tap(window->skipAdButton->Object());
    Frame(2);
    EXPECT_EQ(Stored().killCount, 100);
}

TEST_F(HandScreensTest, OfferWhoseAdvertisementIsNotReadyAtOpeningClosesAndComesBackLater) {
    StartGame(30);
    // Between the cleared level and the offer's window the loaded ad expires.
    bool expired = false;
    // Acts when the level has completed and the offer is already chosen, but its window is not
    // open yet. The `expired` flag limits this to one time, so the second offer further down finds
    // its advertisement intact.
    main->OnCycleEnded.Add([this, &expired](const CycleResult& r) {
        if (expired || r.outcome != CycleOutcome::Completed || !Main::game.rewardData) return;
        Ads().ExpireRewarded();
        expired = true;
    });
    EXPECT_EQ(ClearLevelUntilOffer(), nullptr);
    EXPECT_FALSE(Main::game.rewardData) << "the offer is dropped";
    EXPECT_FALSE(Has(Main::user.handNames, "HandRobot"));
    // Being in neither list is what lets the same hand be offered again.
    EXPECT_FALSE(Has(Main::user.skippedHandNames, "HandRobot")) << "neither owned nor skipped";
    ASSERT_GE(results.size(), 2u);
    EXPECT_EQ(results[1].outcome, CycleOutcome::Showcase);
    EXPECT_TRUE(main->input->inputEnabled);

    // Reloaded by the back-off, the ad is there after the next cleared level: the offer comes back.
    for (int i = 0; i < 600 && !Kit().RewardedReady(); ++i) Frame();
    ASSERT_TRUE(Kit().RewardedReady());
    UiRewardHandWindow* window = ClearLevelUntilOffer();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(main->level->player->hand->Object().Name(), "HandRobot(Clone)");
}

// Unlike an advertisement that expires before the window opens, this one is ready, so the offer
// appears and the failure comes only after the tap. That counts as a skip and leaves HandPunch
// equipped.
TEST_F(HandScreensTest, OfferWhoseAdvertisementFailsToShowCountsAsDeclined) {
    StartGame(30);
    UiRewardHandWindow* window = ClearLevelUntilOffer();
    ASSERT_NE(window, nullptr);
    // Set once the window is open, so that only the showing fails and not the offer itself.
    Ads().GetSettings().displayFails = true;
    Tap(window->playAdButton->Object());
    Frame(3);
    EXPECT_EQ(scene->FindObjectOfType<UiRewardHandWindow>(), nullptr);
    EXPECT_FALSE(Kit().LastRewardedReceived());
    UserData stored = Stored();
    EXPECT_FALSE(Has(stored.handNames, "HandRobot"));
    EXPECT_TRUE(Has(stored.skippedHandNames, "HandRobot"));
    EXPECT_EQ(stored.handName, "HandPunch");
    EXPECT_TRUE(main->input->inputEnabled);
    Ads().GetSettings().displayFails = false;
    for (int i = 0; i < 300 && !Kit().RewardedReady(); ++i) Frame();
    EXPECT_TRUE(Kit().RewardedReady()) << "reloaded at once";
}

// Eight copies plus the original turn 6 vertices into 54. The copies are 45 degrees apart, so copy
// 0 is shifted by (2, 0) and copy 2, at vertices 12 to 17, by (0, 2); the original fills 48 to 53.
TEST(TextOutlineTest, DrawsEightShiftedCopiesUnderTheText) {
    engine::Scene scene("Outline");
    auto* outline = scene.CreateObject("Text")->AddComponent<TextOutline>();
    outline->offset = 2;
    outline->color = {0, 0, 0, 1};
    std::vector<engine::UIVertex> stream(6);  // two triangles
    for (size_t i = 0; i < stream.size(); ++i) stream[i].position = glm::vec3(float(i), 0, 0);
    // ModifyMesh changes the stream in place, so the untouched vertices are kept here for
    // comparison.
    std::vector<engine::UIVertex> source = stream;
    outline->ModifyMesh(stream);
    ASSERT_EQ(stream.size(), 9 * source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        EXPECT_EQ(stream[8 * source.size() + i].position, source[i].position) << "the text last, on top";
        EXPECT_NEAR(stream[i].position.x, source[i].position.x + 2, 1e-5f) << "first copy at 0 degrees";
        EXPECT_EQ(stream[i].color, glm::vec4(0, 0, 0, 1));
        // The source lies at y = 0, so the height of the copy is the shift itself.
        EXPECT_NEAR(stream[2 * source.size() + i].position.y, 2, 1e-5f) << "third copy at 90 degrees";
    }
}

}  // namespace
}  // namespace game
