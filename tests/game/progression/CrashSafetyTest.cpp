// A child process saves progress in a loop and is killed with SIGKILL at random moments. After each
// kill the file must hold a record at least as new as the last save the child reported complete, and
// the next start must carry on from there. Bounded to a few seconds.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/assets/Resources.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "game/progression/LocalSaveDataUtility.h"
#include "game/progression/UserData.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The child: starts as the game does (Load, which rewrites the file), then clears levels forever,
// reporting each level number once its save has returned. Never returns.
[[noreturn]] void SaveForever(int reportFd) {
    UserData data = UserData::Load();
    int32_t level = data.level;
    if (::write(reportFd, &level, sizeof level) != sizeof level) ::_exit(2);
    while (true) {
        data.ClearLevel();
        level = data.level;
        if (::write(reportFd, &level, sizeof level) != sizeof level) ::_exit(2);
    }
}

TEST(CrashSafetyTest, KilledWhileSavingNeverLosesACompletedSave) {
    fs::path dir = fs::temp_directory_path() / ("fistful-crash-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::App::SetDataDirectory(dir);
    engine::Resources::SetRoot(FISTFUL_SOURCE_ASSETS);
    ASSERT_EQ(UserData::_key().size(), 8u);  // read before forking, so the children need no resources

    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicros(0, 30000);
    int kills = 0, losses = 0, lastCompleted = -1, saves = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < deadline && kills < 400) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        std::fflush(nullptr);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            engine::LogCapture quiet;  // the child's logs would interleave with the parent's
            SaveForever(fds[1]);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ++kills;
        // Everything the child reported before it died: the first is where it started from.
        bool first = true;
        int32_t level;
        while (::read(fds[0], &level, sizeof level) == sizeof level) {
            if (first) {
                EXPECT_GE(level, lastCompleted) << "the restart went back behind a completed save";
                if (level < lastCompleted) ++losses;
                first = false;
            } else {
                ++saves;
            }
            lastCompleted = level;
        }
        ::close(fds[0]);
        UserData stored;
        bool readable = LocalSaveDataUtility::TryLoad(UserData::_fileName, UserData::_key(), stored);
        if (lastCompleted >= 0) {
            EXPECT_TRUE(readable) << "kill " << kills;
            EXPECT_GE(stored.level, lastCompleted) << "kill " << kills;
            if (!readable || stored.level < lastCompleted) ++losses;
        }
        if (losses > 0) break;
    }
    std::printf("crash safety: %d kills, %d completed saves, %d losses, last level %d\n", kills, saves,
                losses, lastCompleted);
    EXPECT_EQ(losses, 0);
    EXPECT_GE(kills, 20);
    EXPECT_FALSE(fs::exists(dir / "user_data.txt.corrupt")) << "a kill never leaves a corrupt file";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace game
