// The background music plays from start-up and comes back with the next level after an interstitial
// advertisement has stopped every sound.

#include <gtest/gtest.h>

#include "game/flow/Main.h"
#include "kit/LocalAdMediation.h"
#include "kit/SystemService.h"
#include "kit/sound/SoundManager.h"
#include "tests/game/MainSceneFixture.h"

namespace game {
namespace {

class MusicTest : public test::MainSceneFixture {
  protected:
    void SetUp() override { SetUpMainScene("fistful-music", "Timed/Timed01\n", kit::AdsMode::Never); }
    void TearDown() override { TearDownMainScene(); }
    kit::SoundManager& Sound() { return *main->systemService->GetSoundManager(); }
};

TEST_F(MusicTest, PlaysFromTheStartAndReturnsWithTheNextLevelAfterEverySoundWasStopped) {
    LoadMainScene();
    Frame(10);
    EXPECT_EQ(Sound().BgmName(), "Sounds/Music");

    Sound().StopAll(true);  // what an interstitial leaves behind once its fade-out is over
    Frame();
    ASSERT_EQ(Sound().BgmName(), "") << "the music is stopped";
    main->LevelComplete();
    for (int i = 0; i < 600 && results.empty(); ++i) Frame();
    ASSERT_EQ(results.size(), 1u);
    Frame();
    EXPECT_EQ(Sound().BgmName(), "Sounds/Music") << "the next level brings it back";
}

// Each look has its loop: a park level plays the default one, the street level after it the street's,
// and a level without a loop of its own (the timed ones) goes back to the default.
class LookMusicTest : public test::MainSceneFixture {
  protected:
    void SetUp() override {
        SetUpMainScene("fistful-look-music", "Level01\nLevel02\nTimed/Timed01\n", kit::AdsMode::Never);
    }
    void TearDown() override { TearDownMainScene(); }
};

TEST_F(LookMusicTest, TheMusicChangesWithTheLookOfTheLevel) {
    LoadMainScene();
    kit::SoundManager& sound = *main->systemService->GetSoundManager();
    for (const char* expected : {"Sounds/Music", "Sounds/Music_street", "Sounds/Music"}) {
        SCOPED_TRACE(expected);
        Frame(10);
        EXPECT_EQ(sound.BgmName(), expected);
        size_t before = results.size();
        main->LevelComplete();
        for (int i = 0; i < 600 && results.size() == before; ++i) Frame();
        ASSERT_EQ(results.size(), before + 1);
        Frame();
    }
}

}  // namespace
}  // namespace game
