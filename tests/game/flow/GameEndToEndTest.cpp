// The executable plays level cycles headless in a temporary data directory: printed lines, the decoded
// progress file, level events in analytics.jsonl, and a second run that continues from the saved level.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "game/progression/LocalSaveDataUtility.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Drives the built game as a separate process and judges it by what it leaves behind: exit status,
// printed lines, standard error and the files in its data directory. SetUp lays out a private copy
// of the assets, Run starts the process and turns its output into Cycle values, and the reader
// helpers open the files once it has ended. The directories live for the whole test, so a second
// Run continues from the progress of the first. Standard error is replaced by a new run, while the
// analytics events add up over the runs of one test.
struct Cycle {
    int level;
    std::string outcome;
    int kills;
};

class GameEndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs that run side by side apart. Tests of one process
        // share the path, so leftovers are removed before use.
        base = fs::temp_directory_path() / ("fistful-e2e-" + std::to_string(::getpid()));
        fs::remove_all(base);
        data = base / "data";
        assets = base / "assets";
        // Creates base as well, which the recursive copy needs: it makes the assets directory
        // itself but not its parent.
        fs::create_directories(data);
        // The shipped content, with tables of time-limit levels so cycles end without a player.
        fs::copy(FISTFUL_SOURCE_ASSETS, assets, fs::copy_options::recursive);
        // Both tables get the same lines, so the result does not depend on which of the two a run
        // uses.
        for (const char* table : {"TableA", "TableB"})
            std::ofstream(assets / "LevelTables" / (std::string(table) + ".txt"))
                << "Timed/Timed01\nTimed/Timed02\n";
    }
    void TearDown() override { fs::remove_all(base); }

    // Runs the game and returns the cycle lines it printed; `exitCode` gets the process status.
    std::vector<Cycle> Run(int levels, int& exitCode, const std::string& extra = "") {
        // The extra flags follow the defaults, so a caller can repeat one with another value, as
        // the offline test does with --ads and --frames. The single quotes keep paths with spaces
        // in one piece for the shell. Standard error goes to a file because the pipe carries
        // standard output alone.
        std::string command = std::string(FISTFUL_EXE) + " --headless --levels " + std::to_string(levels) +
                              " --dt 0.05 --size 90x160 --seed 7 --ads never " + extra + " --data-dir '" +
                              data.string() + "' --assets '" + assets.string() + "' 2>'" +
                              (base / "stderr.txt").string() + "'";
        FILE* pipe = ::popen(command.c_str(), "r");
        std::string out;
        // A line longer than 511 characters arrives in several reads; appending them to the output
        // joins it again.
        std::array<char, 512> buffer{};
        while (pipe && std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
        // pclose waits for the game to exit, so the files it wrote can be read as soon as Run
        // returns.
        int status = pipe ? ::pclose(pipe) : -1;
        // A failed popen and a process ended by a signal both give -1, which differs from the 0
        // and 3 the tests expect.
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::vector<Cycle> cycles;
        // The whole line has to match. "level 2 completed kills=0 t=3.05" becomes {2, "completed",
        // 0}; the time is checked for its two decimals but not kept.
        std::regex line(R"(level (\d+) (completed|failed|retry|showcase) kills=(\d+) t=\d+\.\d\d)");
        size_t start = 0;
        while (start < out.size()) {
            size_t end = out.find('\n', start);
            std::string text = out.substr(start, end == std::string::npos ? std::string::npos : end - start);
            std::smatch m;
            // Text that is neither a cycle line nor empty fails the test without stopping the
            // parsing, so standard output is held to cycle lines.
            if (std::regex_match(text, m, line))
                cycles.push_back({std::stoi(m[1]), m[2], std::stoi(m[3])});
            else if (!text.empty())
                ADD_FAILURE() << "unexpected output line: " << text;
            // Needed for a last line without a newline: npos + 1 wraps to 0 and the loop would
            // start over without end.
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return cycles;
    }
    // Decodes the saved progress with the key from the copied settings. The ordered JSON type
    // keeps the members in file order, which the first test compares.
    nlohmann::ordered_json ProgressFile() const {
        std::ifstream in(data / "user_data.txt", std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::ifstream keyFile(assets / "Settings" / "UserData.json");
        std::string key = nlohmann::json::parse(keyFile)["key"];
        auto text = LocalSaveDataUtility::Decode(bytes, std::vector<uint8_t>(key.begin(), key.end()));
        EXPECT_TRUE(text);
        // A failed decode has already been recorded as a failure; parsing "null" instead avoids
        // reading an empty optional.
        return nlohmann::ordered_json::parse(text.value_or("null"));
    }
    // Reads the file from its start, so the count covers the runs made so far in this test, not
    // just the last one.
    int CountEvents(const std::string& name) const {
        std::ifstream in(data / "analytics.jsonl");
        int count = 0;
        for (std::string line; std::getline(in, line);) {
            // With exceptions switched off, a malformed line gives a discarded value, which is no
            // object and is passed over.
            auto event = nlohmann::json::parse(line, nullptr, false);
            if (event.is_object() && event.value("kind", "") == "event" && event.value("name", "") == name)
                ++count;
        }
        return count;
    }
    std::string Stderr() const { return Text(base / "stderr.txt"); }
    // A file that cannot be opened gives an empty string.
    static std::string Text(const fs::path& file) {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path base, data, assets;
};

TEST_F(GameEndToEndTest, PlaysCyclesSavesProgressAndContinuesInTheNextRun) {
    int exitCode = -1;
    std::vector<Cycle> first = Run(3, exitCode);
    ASSERT_EQ(exitCode, 0) << Stderr();
    // Fatal, because the loop below indexes three entries.
    ASSERT_EQ(first.size(), 3u) << Stderr();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(first[i].level, i);
        EXPECT_EQ(first[i].outcome, "completed");
        EXPECT_EQ(first[i].kills, 0);
    }

    nlohmann::ordered_json saved = ProgressFile();
    std::vector<std::string> members;
    for (auto& [name, value] : saved.items()) members.push_back(name);
    EXPECT_EQ(members, (std::vector<std::string>{"handName", "level", "version", "killCount", "handNames",
                                                 "skippedHandNames"}));
    // The saved number is the level to play next: levels 0, 1 and 2 are done, so it is 3.
    EXPECT_EQ(saved["level"], 3);
    EXPECT_EQ(saved["version"], 1);
    EXPECT_EQ(saved["handName"], "HandPunch");
    // The loop starts the next level in the frame the last cycle ends, so each run sends one more start.
    EXPECT_EQ(CountEvents("level_start"), 4);
    EXPECT_EQ(CountEvents("level_end"), 3);
    EXPECT_EQ(CountEvents("vq_level_fail"), 0);

    std::vector<Cycle> second = Run(2, exitCode);
    ASSERT_EQ(exitCode, 0) << Stderr();
    ASSERT_EQ(second.size(), 2u) << Stderr();
    EXPECT_EQ(second[0].level, 3);
    EXPECT_EQ(second[1].level, 4);
    EXPECT_EQ(ProgressFile()["level"], 5);
    // The first run started levels 0 to 3, the second starts 3, 4 and 5: 4 + 3 = 7 starts, against
    // 3 + 2 = 5 ends.
    EXPECT_EQ(CountEvents("level_start"), 7);
    EXPECT_EQ(CountEvents("level_end"), 5);
}

TEST_F(GameEndToEndTest, TerminalShowsProblemsAndCycleLinesTheLogFileEverything) {
    // An info line of every level's end, and the kit's A/B summary.
    const std::string info = "LevelEnd: t=", summary = "[Active AB Tests]";
    int exitCode = -1;
    ASSERT_EQ(Run(1, exitCode).size(), 1u) << Stderr();
    std::string err = Stderr(), log = Text(data / "fistful.log");
    EXPECT_EQ(err.find(info), std::string::npos) << err;
    EXPECT_EQ(err.find(summary), std::string::npos) << err;
    EXPECT_EQ(err.find("device not closed"), std::string::npos) << "the audio output is closed at exit";
    EXPECT_NE(log.find(info), std::string::npos) << log;
    EXPECT_NE(log.find(summary), std::string::npos) << log;
    // The leading newline pins the text to the start of a line, so the cycle line is logged
    // without a prefix.
    EXPECT_NE(log.find("\nlevel 0 completed kills=0 t="), std::string::npos) << "cycle lines are logged too";

    // The run above completed level 0 and saved 1, so the two flag runs play levels 1 and 2.
    int level = 1;
    for (const char* flag : {"--verbose", "--dev"}) {
        ASSERT_EQ(Run(1, exitCode, flag).size(), 1u) << flag << Stderr();
        EXPECT_NE(Stderr().find(info), std::string::npos) << flag;
        std::string again = Text(data / "fistful.log");
        // The previous run's cycle line would still be found here if the log were appended to.
        EXPECT_EQ(again.find("level " + std::to_string(level - 1) + " "), std::string::npos)
            << "each run starts a new log file";
        EXPECT_NE(again.find("level " + std::to_string(level) + " completed"), std::string::npos) << again;
        ++level;
    }
}

// Offline, the advertisements fail to load and retry every 2 s without backing off, and the no-connection
// window holds the game after the level until the connection returns (never, here). Online, the same
// window never shows.
TEST_F(GameEndToEndTest, OfflineTheAdsRetryAndTheNoConnectionWindowHoldsTheGame) {
    // These flags come after Run's defaults and replace "--ads never". The frame cap bounds a run
    // that would otherwise be held for good.
    const std::string window = "--connection-window 1 --ads always --frames 2400";
    int exitCode = -1;
    EXPECT_EQ(Run(2, exitCode, window).size(), 2u) << Stderr();
    EXPECT_EQ(exitCode, 0) << Stderr();
    std::string log = Text(data / "fistful.log");
    EXPECT_EQ(log.find("NoConnectionWindow: shown"), std::string::npos) << log;
    EXPECT_EQ(log.find("Load Failed"), std::string::npos) << log;

    // The level ends, then the window holds the game before its cycle is done.
    EXPECT_TRUE(Run(2, exitCode, window + " --offline --frames 600").empty()) << Stderr();
    // The later --frames 600 replaces 2400. Reaching the cap gives status 3, where finished cycles
    // give 0.
    EXPECT_EQ(exitCode, 3) << "held until the frame cap";
    log = Text(data / "fistful.log");
    const size_t end = log.find("LevelEnd: t="), shown = log.find("NoConnectionWindow: shown after");
    EXPECT_NE(log.find("App: no internet connection"), std::string::npos) << log;
    EXPECT_NE(end, std::string::npos) << log;
    // Has to be checked before the comparison: npos is the largest size_t, so a missing window
    // line would pass as "after the level's end".
    EXPECT_NE(shown, std::string::npos) << log;
    EXPECT_LT(end, shown);
    EXPECT_NE(log.find("Rewarded Load Failed: 1 t=2"), std::string::npos) << log;
    EXPECT_EQ(log.find("Rewarded Load Failed: 2 "), std::string::npos) << "each offline try counts anew";
}

TEST_F(GameEndToEndTest, TableWithoutLoadableLevelsStopsWithAnError) {
    for (const char* table : {"TableA", "TableB"})
        std::ofstream(assets / "LevelTables" / (std::string(table) + ".txt"))
            << "NoSuchLevel\n\nAlsoMissing\n";
    int exitCode = -1;
    EXPECT_TRUE(Run(2, exitCode).empty());
    EXPECT_EQ(exitCode, 3);
    std::string err = Stderr();
    // The text stops before the table's last letter, since either table may be in use.
    EXPECT_NE(err.find("Main: the level 'Levels/NoSuchLevel' of LevelTables/Table"), std::string::npos)
        << err;
    EXPECT_NE(err.find("names no level; it is skipped"), std::string::npos) << err;
    EXPECT_NE(err.find("no level of the table"), std::string::npos) << err;
    EXPECT_EQ(ProgressFile()["level"], 0) << "the skipped numbers are not kept when nothing loads";
}

}  // namespace
}  // namespace game
