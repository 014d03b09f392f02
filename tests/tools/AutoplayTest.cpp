// The autoplay bot plays the first twelve levels through the real input path: every cycle completes,
// and the kills it reports are the kills stored in the progress file.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>

#include "engine/core/App.h"
#include "game/progression/UserData.h"
#include "tests/engine/assets/TempDir.h"

namespace {

// The frame cap (about 67 s of play; the twelve levels need about 25) turns a stall into a failure
// instead of a run that outlasts the test timeout.
TEST(Autoplay, ClearsTheFirstTwelveLevelsAndStoresTheKills) {
    engine::test::TempDir dir;
    std::string cmd = std::string(FISTFUL_BINARY) +
                      " --headless --autoplay --levels 12 --frames 4000 --dt 0.0166667 --seed 1 --size "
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

}  // namespace
