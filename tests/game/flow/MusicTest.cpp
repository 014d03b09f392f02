// The background music plays from start-up and comes back with the next level after an interstitial
// advertisement has stopped every sound.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Log.h"
#include "game/flow/Level.h"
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
    engine::LogCapture log;
    LoadMainScene();
    Frame(10);
    // Named under the sound manager's root ("Sounds"), and found there.
    EXPECT_EQ(Sound().BgmName(), "Music");
    EXPECT_FALSE(log.HasContaining(engine::LogType::Error, "no AudioClip"));

    Sound().StopAll(true);  // what an interstitial leaves behind once its fade-out is over
    Frame();
    ASSERT_EQ(Sound().BgmName(), "") << "the music is stopped";
    main->LevelComplete();
    for (int i = 0; i < 600 && results.empty(); ++i) Frame();
    ASSERT_EQ(results.size(), 1u);
    Frame();
    EXPECT_EQ(Sound().BgmName(), "Music") << "the next level brings it back";
}

// Each look has its loop: every level plays the loop its template names, so the music changes as the
// table moves between looks, and a level that names none (the timed ones) plays the default loop.
class LookMusicTest : public test::MainSceneFixture {
  protected:
    void SetUp() override {
        SetUpMainScene("fistful-look-music", "Level01\nLevel05\nLevel07\nTimed/Timed01\n",
                       kit::AdsMode::Never);
    }
    void TearDown() override { TearDownMainScene(); }
};

TEST_F(LookMusicTest, EachLevelPlaysTheLoopOfItsLook) {
    engine::LogCapture log;
    LoadMainScene();
    kit::SoundManager& sound = *main->systemService->GetSoundManager();
    std::set<std::string> played;
    for (int cycle = 0; cycle < 4; ++cycle) {
        Frame(10);
        ASSERT_TRUE(main->level);
        std::string wanted = main->level->music.empty() ? "Sounds/Music" : main->level->music;
        wanted = wanted.substr(std::string("Sounds/").size());  // the sound manager's root
        EXPECT_EQ(sound.BgmName(), wanted) << main->level->Object().Name();
        if (cycle == 3) EXPECT_EQ(sound.BgmName(), "Music") << "a level without a loop: the default";
        played.insert(sound.BgmName());
        size_t before = results.size();
        main->LevelComplete();
        for (int i = 0; i < 600 && results.size() == before; ++i) Frame();
        ASSERT_EQ(results.size(), before + 1);
        Frame();
    }
    EXPECT_GE(played.size(), 3u) << "three looks, three loops";
    EXPECT_FALSE(log.HasContaining(engine::LogType::Error, "no AudioClip")) << "every loop was found";
}

}  // namespace
}  // namespace game
