// The completion moment in the real main scene: the banner's ribbon and stars come with it, the end of
// the celebration dips the screen and the next level comes up out of the dip, without making the
// celebration any longer.

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/core/AbTests.h"
#include "game/flow/Main.h"
#include "game/flow/MainUi.h"
#include "game/flow/ScreenFade.h"
#include "kit/LevelComplete.h"
#include "kit/LocalAdMediation.h"
#include "tests/game/MainSceneFixture.h"

namespace game {
namespace {

class CompletionMomentTest : public test::MainSceneFixture {
  protected:
    void SetUp() override {
        SetUpMainScene("fistful-complete", "Timed/Timed01\nTimed/Timed02\n", kit::AdsMode::Never);
    }
    void TearDown() override { TearDownMainScene(); }
};

TEST_F(CompletionMomentTest, BannerComesWholeTheEndDipsAndTheNextLevelRisesOutOfIt) {
    LoadMainScene();
    AbTests::LevelCompleteVersion = 0;  // particle, 0.2 s, banner, 0.03 s, jingle, 1.15 s
    ScreenFade& fade = *main->screenFade;
    kit::LevelComplete& banner = *main->mainUi->LevelComplete();
    Frame();
    ASSERT_TRUE(banner.content);
    EXPECT_FALSE(banner.content->ActiveSelf()) << "hidden while playing";
    EXPECT_EQ(fade.Cover(), 0);

    main->LevelComplete();
    double start = engine::Time::Seconds();
    bool contentShown = false;
    float coverAtCut = 0;
    while (results.empty() && engine::Time::Seconds() - start < 5) {
        Frame();
        contentShown |= banner.content->ActiveSelf();
        coverAtCut = fade.Cover();
    }
    ASSERT_EQ(results.size(), 1u);
    double celebration = engine::Time::Seconds() - start;
    EXPECT_TRUE(contentShown) << "ribbon and stars come with the title";
    EXPECT_GT(coverAtCut, 0.9f) << "the screen is covered when the level is swapped";
    EXPECT_NEAR(celebration, 0.2 + 0.03 + 1.15, 0.1) << "the dip fits inside the celebration";

    Frame();
    EXPECT_FALSE(banner.content->ActiveSelf());
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(fade.Cover(), 0) << "the next level is in full view within half a second";
}

}  // namespace
}  // namespace game
