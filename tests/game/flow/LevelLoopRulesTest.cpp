// The driver's pure rules: level tables, numbering, outcomes, celebrations and reward offers.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "game/flow/Main.h"
#include "game/progression/MasterData.h"
#include "game/progression/UserData.h"

namespace game {
namespace {

using Steps = std::vector<CelebrationStep>;
using K = CelebrationStep::Kind;

// The expected paths follow from trimming the whole text, splitting it at newlines and trimming
// each line. Blank lines at either end therefore vanish, while one in the middle stays as the bare
// prefix "Levels/" and keeps later levels at their positions. Empty text still yields one entry.
TEST(LevelTableTest, ParsesTrimmedLinesIntoLevelPaths) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {"plain", "Level1\nLevel2\nLevel3", {"Levels/Level1", "Levels/Level2", "Levels/Level3"}},
        {"crlf and blanks",
         "  Level1 \r\n\tLevel2\r\nLevel3\r\n\r\n",
         {"Levels/Level1", "Levels/Level2", "Levels/Level3"}},
        {"empty middle line kept", "Level1\n\nLevel3", {"Levels/Level1", "Levels/", "Levels/Level3"}},
        {"whitespace middle line", "Level1\n \r\nLevel3", {"Levels/Level1", "Levels/", "Levels/Level3"}},
        {"leading blank lines trimmed", "\n\n Level1\nLevel2", {"Levels/Level1", "Levels/Level2"}},
        {"single line", "Only", {"Levels/Only"}},
        {"empty text", "", {"Levels/"}},
        {"subfolders", "Forest/A\nForest/B", {"Levels/Forest/A", "Levels/Forest/B"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Main::ParseLevelTable(c.text), c.paths) << c.name;
}

// The path index is the level modulo the table size. With three paths, level 7 gives 7 % 3 = 1, so
// Levels/B, and 2147483647 also leaves 1, so the largest counter value still maps to a valid
// entry.
TEST(LevelTableTest, NumberingRepeatsTheTableWhileTheCounterGrows) {
    std::vector<std::string> paths{"Levels/A", "Levels/B", "Levels/C"};
    struct Case {
        int level;
        const char* path;
    };
    for (Case c : {Case{0, "Levels/A"}, Case{1, "Levels/B"}, Case{2, "Levels/C"}, Case{3, "Levels/A"},
                   Case{7, "Levels/B"}, Case{3000002, "Levels/C"}, Case{2147483647, "Levels/B"}})
        EXPECT_EQ(Main::LevelPathFor(paths, c.level), c.path) << c.level;
    // An empty table has no size to divide by and must give an empty path.
    EXPECT_EQ(Main::LevelPathFor({}, 4), "");
}

// Only TableB exists as a file under the temporary root, and TableA only as an asset in memory.
// The name and text of the result thus tell whether a table was loaded or taken from the list.
class LevelTableChoiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() / ("fistful-tables-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "LevelTables");
        std::ofstream(root / "LevelTables" / "TableB.txt") << "B1\nB2";
        engine::RegisterAssetTypes();
        engine::Resources::SetRoot(root);
        first = std::make_shared<engine::TextAsset>(engine::TextAsset{"TableA", "LevelTables/TableA", "A1"});
    }
    void TearDown() override {
        // The resource root is shared by the whole process, so it goes back to the source assets
        // before the temporary directory is deleted.
        engine::Resources::SetRoot(FISTFUL_SOURCE_ASSETS);
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;
    std::shared_ptr<engine::TextAsset> first;
};

TEST_F(LevelTableChoiceTest, AssignedTableLoadsByNameAndAMissingOneFallsBackToTheFirst) {
    auto assigned = Main::ChooseLevelTable("TableB", {first});
    ASSERT_TRUE(assigned);
    EXPECT_EQ(assigned->text, "B1\nB2");
    // A missing file, an empty name, a path leading out of the folder and an absolute path must
    // all end in the fallback, not in a null table.
    for (const char* name : {"NoSuchTable", "", "../TableB", "/etc/passwd"}) {
        auto table = Main::ChooseLevelTable(name, {first});
        ASSERT_TRUE(table) << name;
        EXPECT_EQ(table->name, "TableA") << name;
    }
    // With nothing to fall back on, the result is null, so a caller has to check it.
    EXPECT_FALSE(Main::ChooseLevelTable("NoSuchTable", {}));
}

// Completed is decided before dead: a level won in the same frame as the player's death counts as
// a win. Retry is what remains when no flag is set.
TEST(CycleOutcomeTest, CompletedWinsOverDeadAndNeitherIsARetry) {
    struct Case {
        bool completed, dead, showcase;
        CycleOutcome outcome;
    };
    const Case cases[] = {
        {true, false, false, CycleOutcome::Completed}, {true, true, false, CycleOutcome::Completed},
        {false, true, false, CycleOutcome::Failed},    {false, false, false, CycleOutcome::Retry},
        {false, false, true, CycleOutcome::Showcase},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Main::OutcomeOf(c.completed, c.dead, c.showcase), c.outcome)
            << c.completed << c.dead << c.showcase;
    EXPECT_STREQ(CycleOutcomeName(CycleOutcome::Failed), "failed");
}

TEST(CelebrationTest, StepsPerLevelCompleteVersion) {
    // The waits of the full sequence add up to 0.03 + 0.2 + 1.15 = 1.38 s, those of the short one
    // below to 0.7 s.
    const Steps full3{{K::Particle},   {K::Wait, 0.03f}, {K::Banner},
                      {K::Wait, 0.2f}, {K::Jingle},      {K::Wait, 1.15f}};
    const Steps short3{{K::Wait, 0.2f}, {K::Jingle}, {K::Wait, 0.5f}};
    struct Case {
        int version;
        bool ready;
        float timer;
        Steps steps;
    };
    // Only version 3 is tried on both sides of its condition: it plays the full sequence when
    // ready is set and the timer is 28.63, but the short one at 28.62 or when not ready. Step
    // order and wait times are compared too. Versions 4 and -1 give no steps.
    const Case cases[] = {
        {0,
         false,
         0,
         {{K::Particle},
          {K::WaitRealtime, 0.2f},
          {K::Banner},
          {K::Wait, 0.03f},
          {K::Jingle},
          {K::Wait, 1.15f}}},
        {1, true, 100, {{K::Jingle}, {K::Wait, 0.5f}}},
        {2, false, 0, {{K::Banner}, {K::Particle}, {K::Jingle}, {K::Wait, 0.6f}}},
        {3, true, 28.63f, full3},
        {3, true, 28.62f, short3},
        {3, true, 10, short3},
        {3, false, 100, short3},
        {4, true, 100, {}},
        {-1, true, 100, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Main::CelebrationSteps(c.version, c.ready, c.timer), c.steps)
            << "version " << c.version << " timer " << c.timer;
}

TEST(RewardOfferTest, LowestAdLevelBelowTheNewCounterNeitherOwnedNorSkipped) {
    MasterData master("v022_On");  // Robot 30, Cat 60, Shark 90, ...
    struct Case {
        const char* name;
        int level;
        std::vector<std::string> owned, skipped;
        const char* offered;
    };
    // The counter must be strictly above a hand's ad level: 30 offers nothing, 31 offers
    // HandRobot. At 61 both Robot (30) and Cat (60) qualify, and the lower one wins unless it is
    // owned or declined.
    const Case cases[] = {
        {"counter equal to adLevel", 30, {"HandPunch"}, {}, nullptr},
        {"counter above", 31, {"HandPunch"}, {}, "HandRobot"},
        {"owned is skipped over", 61, {"HandPunch", "HandRobot"}, {}, "HandCat"},
        {"declined is skipped over", 61, {"HandPunch"}, {"HandRobot"}, "HandCat"},
        {"all taken", 100, {"HandPunch", "HandRobot", "HandCat"}, {"HandShark"}, nullptr},
        {"first level", 1, {"HandPunch"}, {}, nullptr},
    };
    for (const Case& c : cases) {
        UserData user;
        user.level = c.level;
        user.handNames = c.owned;
        user.skippedHandNames = c.skipped;
        const HandMaster* hand = Main::RewardCandidate(master, user);
        if (!c.offered) {
            EXPECT_EQ(hand, nullptr) << c.name;
        } else {
            // ASSERT stops the test here on a null result, because the next line dereferences it.
            ASSERT_NE(hand, nullptr) << c.name;
            EXPECT_EQ(hand->name, c.offered) << c.name;
        }
    }
    UserData user;
    user.level = 1000;
    EXPECT_EQ(Main::RewardCandidate(MasterData("v022_Off"), user), nullptr) << "HandPunch is never offered";
}

}  // namespace
}  // namespace game
