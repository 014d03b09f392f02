// The autoplay bot plays the first twelve levels through the real input path: every cycle completes,
// and the kills it reports are the kills stored in the progress file.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <vector>

#include "engine/core/App.h"
#include "game/progression/UserData.h"
#include "tests/engine/assets/TempDir.h"

namespace {

// The frame cap (100 s of play; the twelve levels, with their buttons and traps to watch, need about
// 60) turns a stall into a failure instead of a run that outlasts the test timeout.
TEST(Autoplay, ClearsTheFirstTwelveLevelsAndStoresTheKills) {
    engine::test::TempDir dir;
    std::string cmd = std::string(FISTFUL_BINARY) +
                      " --headless --autoplay --levels 12 --frames 6000 --dt 0.0166667 --seed 1 --size "
                      "180x320 --data-dir " +
                      (dir.path / "data").string() + " >" + (dir.path / "out").string() + " 2>" +
                      (dir.path / "err").string();
    auto start = std::chrono::steady_clock::now();
    int status = std::system(cmd.c_str());
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << dir.Read("err");
    // Wall time is reported, not asserted: speed goals live in the benchmarks.
    ::testing::Test::RecordProperty("wall_seconds", std::to_string(seconds));
    std::printf("12 autoplay levels in %.1f s of wall time\n", seconds);

    std::istringstream out(dir.Read("out"));
    std::regex line(R"(^level (\d+) (\w+) kills=(\d+) t=([0-9.]+)$)");
    int cycles = 0, kills = 0;
    for (std::string l; std::getline(out, l);) {
        std::smatch m;
        if (!std::regex_match(l, m, line)) continue;
        EXPECT_EQ(std::stoi(m[1]), cycles) << l;
        EXPECT_EQ(m[2], "completed") << l;
        EXPECT_GT(std::stoi(m[3]), 0) << l;
        kills += std::stoi(m[3]);
        ++cycles;
    }
    EXPECT_EQ(cycles, 12) << dir.Read("out");

    engine::App::SetDataDirectory(dir.path / "data");
    game::UserData user = game::UserData::Load();
    EXPECT_EQ(user.level, 12);
    EXPECT_EQ(user.killCount, kills);
}

// Level seconds of each finished cycle of a headless autoplay run at `skill`.
std::vector<double> LevelSeconds(const char* skill) {
    engine::test::TempDir dir;
    std::string cmd = std::string(FISTFUL_BINARY) +
                      " --headless --autoplay --levels 3 --frames 6000 --dt 0.0166667 --seed 2 --size 180x320"
                      " --bot-skill " +
                      skill + " --data-dir " + (dir.path / "data").string() + " >" +
                      (dir.path / "out").string() + " 2>&1";
    int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << dir.Read("out");
    std::istringstream out(dir.Read("out"));
    std::regex line(R"(^level \d+ completed kills=\d+ t=([0-9.]+)$)");
    std::vector<double> seconds;
    for (std::string l; std::getline(out, l);)
        if (std::smatch m; std::regex_match(l, m, line)) seconds.push_back(std::stod(m[1]));
    return seconds;
}

// The population's beginners miss, react late and tap slowly, but still clear the first levels through
// the pointer (a skill path that broke the bot would stall the population's funnel at level 0).
TEST(Autoplay, ABeginnerStillClearsTheFirstLevels) {
    EXPECT_EQ(LevelSeconds("0").size(), 3u);
    EXPECT_EQ(LevelSeconds("0.5").size(), 3u);
}

}  // namespace
