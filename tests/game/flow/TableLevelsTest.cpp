// Every level of both level tables loads without an error: the driver skips a level that fails to
// load, so a renamed material or template would otherwise drop a level from the game unnoticed.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "game/GameTypes.h"

namespace game {
namespace {

std::vector<std::string> TableLevels(const std::string& table) {
    std::ifstream in(std::string(FISTFUL_SOURCE_ASSETS) + "/LevelTables/" + table + ".txt");
    std::vector<std::string> paths;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) paths.push_back(line.find('/') == std::string::npos ? "Levels/" + line : line);
    }
    return paths;
}

TEST(TableLevels, EveryLevelOfBothTablesLoadsWithoutAnError) {
    RegisterGameTypes();
    for (const char* table : {"TableA", "TableB"}) {
        std::vector<std::string> levels = TableLevels(table);
        ASSERT_GT(levels.size(), 12u) << table;
        for (const std::string& path : levels) {
            engine::LogCapture log;
            EXPECT_TRUE(engine::Templates::CanInstantiate(path))
                << table << ": " << path << ": " << engine::Templates::LastError();
            for (const auto& entry : log.Entries())
                EXPECT_NE(entry.type, engine::LogType::Error)
                    << table << ": " << path << ": " << entry.message;
        }
    }
}

}  // namespace
}  // namespace game
