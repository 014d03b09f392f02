/*
 * Turns stored A/B group strings into the static settings of AbTests and checks the outcome. The
 * table names have to be set before CreateEntries declares the tests, and FetchAssigned then
 * matches each stored string to the entry at the same index and strips its prefix. The results
 * land in static members that every test in the process shares, so they are reset around each
 * test. MasterData reads the skin group from there, which links the last test to the list of
 * hands.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/core/AbTests.h"
#include "game/progression/MasterData.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogType;

class AbTestsTest : public ::testing::Test {
  protected:
    // Resetting before and after keeps values left by other tests out, and values set here from
    // leaking into later ones.
    void SetUp() override { AbTests::ResetValues(); }
    void TearDown() override { AbTests::ResetValues(); }
    // Declares the tests and reads `stored` as the saved value list.
    void Fetch(std::vector<std::string> tables, std::vector<std::string> stored) {
        tests.levelTableNames = std::move(tables);
        entries = tests.CreateEntries();
        values = std::move(stored);
        tests.FetchAssigned(kit::AbTestValueList(values));
    }
    AbTests tests;
    std::vector<std::optional<kit::AbTestEntry>> entries;
    std::vector<std::string> values;
};

TEST_F(AbTestsTest, DeclaresTheThreeLiveTestsAtTheirIndices) {
    Fetch({"TableA", "TableB"}, {});
    ASSERT_EQ(entries.size(), 4u);
    ASSERT_TRUE(entries[0]);
    EXPECT_EQ(entries[0]->prefix, "LevelTable");
    EXPECT_EQ(entries[0]->values, (std::vector<std::string>{"TableA", "TableB"}));
    ASSERT_TRUE(entries[1]);
    EXPECT_EQ(entries[1]->values, (std::vector<std::string>{"Original", "LotsOfColors", "Yellow65per"}));
    // The slot is kept empty so that the skin test stays at index 3. Stored lists need a filler
    // string in third place for the same reason.
    EXPECT_FALSE(entries[2]);
    ASSERT_TRUE(entries[3]);
    EXPECT_EQ(entries[3]->values,
              (std::vector<std::string>{"v022_Off", "v022_On", "v023_On_Add4", "v023_On_Add4_2"}));
}

TEST_F(AbTestsTest, AssignedGroupsAndFallbacks) {
    struct Case {
        const char* name;
        std::vector<std::string> tables;
        std::vector<std::string> stored;
        const char* table;
        AbTests::ColorTest color;
        const char* skin;
    };
    using C = AbTests::ColorTest;
    // A stored string is the prefix, an underscore and the value; "Skin_v022_On" gives "v022_On",
    // so later underscores belong to the value. A missing or mismatched string falls back to the
    // first declared value. An unknown colour becomes Original, while an unknown skin is passed
    // through as it is.
    const Case cases[] = {
        {"assigned",
         {"TableA", "TableB"},
         {"LevelTable_TableB", "ColorVariation_Yellow65per", "", "Skin_v022_On"},
         "TableB",
         C::Yellow65per,
         "v022_On"},
        {"nothing stored", {"TableA", "TableB"}, {}, "TableA", C::Original, "v022_Off"},
        {"one table only", {"TableA"}, {"LevelTable_TableA"}, "TableA", C::Original, "v022_Off"},
        {"unknown colour text", {"TableA"}, {"", "ColorVariation_Purple"}, "TableA", C::Original, "v022_Off"},
        {"skin outside the four", {"TableA"}, {"", "", "", "Skin_v099"}, "TableA", C::Original, "v099"},
        {"prefix must match",
         {"TableA", "TableB"},
         {"LevelTab_TableB", "", "", "Ski_v022_On"},
         "TableA",
         C::Original,
         "v022_Off"},
    };
    for (const Case& c : cases) {
        // The statics still hold the previous case's groups, so a fallback case could otherwise be
        // judged on old values.
        AbTests::ResetValues();
        AbTests fresh;
        fresh.levelTableNames = c.tables;
        // The returned list is not needed here, but the call is: it declares the entries that
        // FetchAssigned works from.
        fresh.CreateEntries();
        std::vector<std::string> stored = c.stored;
        fresh.FetchAssigned(kit::AbTestValueList(stored));
        EXPECT_EQ(AbTests::LevelTableName, c.table) << c.name;
        EXPECT_EQ(AbTests::Color, c.color) << c.name;
        EXPECT_EQ(AbTests::Skin, c.skin) << c.name;
    }
}

TEST_F(AbTestsTest, LogsTheAssignedValuesInOneMessage) {
    // Has to exist before Fetch, which is what writes the message.
    LogCapture log;
    Fetch({"TableA", "TableB"},
          {"LevelTable_TableB", "ColorVariation_LotsOfColors", "", "Skin_v023_On_Add4"});
    EXPECT_TRUE(log.Has(LogType::Log,
                        "[ABTests]\nLevelTableName: TableB\nShakeDuration :0.65\nShakePower :0.75\n"
                        "LevelCompleteVersion :3\nColor :LotsOfColors\nSkin :v023_On_Add4\n"));
}

// Nothing is fetched here, so these are the values ResetValues puts back.
TEST_F(AbTestsTest, FixedValuesHaveTheirDefaults) {
    EXPECT_EQ(AbTests::HitReaction, AbTests::HitReactionTest::HitReaction);
    EXPECT_EQ(AbTests::UI_KillCount, UI_KillCountType::None);
    EXPECT_FLOAT_EQ(AbTests::ShakeDuration, 0.65f);
    EXPECT_FLOAT_EQ(AbTests::ShakePower, 0.75f);
    EXPECT_EQ(AbTests::LevelCompleteVersion, 3);
    EXPECT_FALSE(AbTests::HoldAloft);
    EXPECT_TRUE(AbTests::ObjectGrab);
    EXPECT_EQ(AbTests::DeadPower, 13);
    EXPECT_TRUE(AbTests::AccuracyUp);
    EXPECT_FLOAT_EQ(AbTests::PullbackSpeed, 0.2f);
    EXPECT_FALSE(AbTests::CrosshairView);
    EXPECT_TRUE(AbTests::CrosshairEnabled);
    EXPECT_FLOAT_EQ(AbTests::CrosshairShowTime, 0);
    EXPECT_EQ(AbTests::Background, AbTests::BackgroundTest::Original);
}

// The second fetch runs without a reset in between, so MasterData has to look at the current group
// on every call. A known group gives eight hands, and the undeclared v099 gives one.
TEST_F(AbTestsTest, MasterDataFollowsTheFetchedSkinGroup) {
    Fetch({"TableA"}, {"", "", "", "Skin_v022_On"});
    EXPECT_EQ(MasterData().hands.size(), 8u);
    Fetch({"TableA"}, {"", "", "", "Skin_v099"});
    EXPECT_EQ(MasterData().hands.size(), 1u);
}

}  // namespace
}  // namespace game
