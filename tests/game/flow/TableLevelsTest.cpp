// Every level of both level tables loads without an error: the driver skips a level that fails to
// load, so a renamed material or template would otherwise drop a level from the game unnoticed.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "game/GameTypes.h"
#include "game/flow/CompletionCheck.h"

namespace game {
namespace {

// Reads one path per line and skips blank lines. A bare name belongs to the "Levels/" folder,
// while a line that already holds a slash stays as it is: "Level05" becomes "Levels/Level05",
// "Timed/Timed01" is kept. A table that can't be opened gives an empty list, not an error.
std::vector<std::string> TableLevels(const std::string& table) {
    std::ifstream in(std::string(FISTFUL_SOURCE_ASSETS) + "/LevelTables/" + table + ".txt");
    std::vector<std::string> paths;
    for (std::string line; std::getline(in, line);) {
        // getline removes only the '\n', so a table with Windows line ends would leave '\r' at the
        // end of each path. This has to come before the second emptiness test, because a blank
        // line then still reads "\r".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) paths.push_back(line.find('/') == std::string::npos ? "Levels/" + line : line);
    }
    return paths;
}

TEST(TableLevels, EveryLevelOfBothTablesLoadsWithoutAnError) {
    RegisterGameTypes();
    for (const char* table : {"TableA", "TableB"}) {
        std::vector<std::string> levels = TableLevels(table);
        // A missing table would give an empty list, and the loop below would pass without having
        // loaded anything.
        ASSERT_GT(levels.size(), 12u) << table;
        for (const std::string& path : levels) {
            // A fresh capture for each level, opened before the load, ties an error entry to the
            // path that caused it.
            engine::LogCapture log;
            EXPECT_TRUE(engine::Templates::CanInstantiate(path))
                << table << ": " << path << ": " << engine::Templates::LastError();
            // A load can return true and still have logged an error, so the entries are checked as
            // well. Warnings are let through.
            for (const auto& entry : log.Entries())
                EXPECT_NE(entry.type, engine::LogType::Error)
                    << table << ": " << path << ": " << entry.message;
        }
    }
}

// The load-time check must never refuse a level the game ships: every level of both tables passes.
TEST(TableLevels, EveryLevelOfBothTablesCanBeCompleted) {
    RegisterGameTypes();
    for (const char* table : {"TableA", "TableB"})
        for (const std::string& path : TableLevels(table)) {
            auto tmpl = engine::Resources::TryLoad<engine::Template>(path);
            // ASSERT, because the next line dereferences the template; the test ends at the first
            // level that does not load.
            ASSERT_TRUE(tmpl) << path;
            // An empty string means that no enemy is out of reach. Otherwise the text names the
            // enemies and shows up in the failure.
            EXPECT_EQ(FindUnreachableEnemies(*tmpl->root), "") << table << ": " << path;
        }
}

// The lift level with its one link cut (the lift's arrival no longer lets the riders out of the cabin):
// the level would wait for enemies that never appear.
TEST(CompletionCheck, FindsEnemiesThatNothingCanActivate) {
    RegisterGameTypes();
    auto shipped = engine::Resources::TryLoad<engine::Template>("Levels/EventElevator");
    ASSERT_TRUE(shipped);
    // A copy of the JSON, so that erasing the link leaves the loaded template as it was.
    nlohmann::json cut = *shipped->root;
    // Proves that the cut took place: erase by key returns 1 only if "target" was there. If the
    // node or component is renamed in the level, the ASSERT below stops the test instead of
    // judging an uncut level.
    bool removed = false;
    for (auto& child : cut["children"])
        if (child.value("name", "") == "RidersOut")
            for (auto& component : child["components"])
                if (component.value("type", "") == "ReactionActive") removed = component.erase("target") == 1;
    ASSERT_TRUE(removed);
    EXPECT_EQ(
        FindUnreachableEnemies(cut),
        "the enemies under 'Enemies/Riders' (Rider1, Rider2) start inactive and nothing in the level can "
        "activate them (no live script refers to that node), so the level can never be completed");

    auto level = [](nlohmann::json children, nlohmann::json rootComponents = nlohmann::json::array()) {
        return nlohmann::json{{"name", "L"}, {"components", rootComponents}, {"children", children}};
    };
    // The enemy E is not inactive itself; it is hidden by its parent Box.
    const nlohmann::json hidden = {
        {"name", "Box"}, {"active", false}, {"children", {{{"name", "E"}, {"template", "Templates/Enemy"}}}}};
    const nlohmann::json relay = {
        {"name", "Relay"}, {"components", {{{"type", "GimicEvents"}, {"targetObj", {{"ref", "Box"}}}}}}};
    struct Case {
        const char* name;
        nlohmann::json level;
        bool refused;
    };
    // The accepted event case is a chain: ButtonGimmick's "ue" plays Button, Squish's "onSquish"
    // calls ObjAppear on Relay, and Relay's targetObj is Box, which holds E. Without a caller the
    // same relay is refused, so a reference to Box alone is not enough. A relay under Box is
    // hidden along with the enemy it would have to reveal.
    const Case cases[] = {
        {"no link at all", level({hidden}), true},
        {"a relay nobody calls", level({hidden, relay}), true},
        {"a relay called by an event list",
         level({hidden,
                relay,
                {{"name", "Button"},
                 {"components",
                  {{{"type", "Squish"},
                    {"onSquish", {{{"target", {{"ref", "Relay"}}}, {"method", "ObjAppear"}}}}},
                   {{"type", "ButtonGimmick"},
                    {"ue", {{{"target", {{"ref", "Button"}}}, {"method", "Play"}}}}}}}}}),
         false},
        {"a relay called by a field of a script that acts on its own",
         level({hidden,
                relay,
                {{"name", "Car"},
                 {"components", {{{"type", "EnemyDeadCarEvent"}, {"gimicEvents", {{"ref", "Relay"}}}}}}}}),
         false},
        {"a relay inside the hidden group only",
         level({{{"name", "Box"},
                 {"active", false},
                 {"components", {{{"type", "GimicEvents"}, {"targetObj", {{"ref", "Box"}}}}}},
                 {"children", {{{"name", "E"}, {"template", "Templates/Enemy"}}}}}}),
         true},
        {"a script that acts on its own refers to a hidden enemy",
         level({hidden,
                {{"name", "Trigger"},
                 {"components", {{{"type", "EnemyDeadEvent"}, {"targetObj", {{"ref", "Box/E"}}}}}}}}),
         false},
        {"a time limit ends the level anyway", level({hidden}, {{{"type", "TimeLimitRule"}}}), false},
    };
    // The result is empty when a level is accepted, so refused = true expects empty() to be false.
    // The second call only supplies the text for a failure.
    for (const Case& c : cases)
        EXPECT_EQ(FindUnreachableEnemies(c.level).empty(), !c.refused)
            << c.name << ": " << FindUnreachableEnemies(c.level);
}

}  // namespace
}  // namespace game
