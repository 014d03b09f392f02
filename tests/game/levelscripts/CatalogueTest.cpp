// Every level script must be placed in at least one level of the two level tables (a script no level
// uses is dead code that nobody ever sees working), and be found by its name in the folder's INDEX.md.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TypeInfo.h"
#include "game/levelscripts/LevelScriptTypes.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Types registered from the level-script folder that are not level scripts of their own, each with
// why it needs no level. Every row must still name a registered type, so a stale row fails too.
struct Helper {
    const char* type;
    const char* why;
};
const Helper kHelpers[] = {
    {"HomingCamera", "player camera some level templates carry; not a level's own script"},
    {"CameraShaker", "a shake other scripts call; placed wherever one of them needs it"},
};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Component type names of a template and of every template it nests (each file read once).
class TypeCollector {
  public:
    explicit TypeCollector(fs::path root) : root_(std::move(root)) {}

    void AddTemplate(const std::string& resource, const std::string& usedBy) {
        if (!seen_.insert(resource).second) return;
        fs::path file = root_ / (resource + ".json");
        ASSERT_TRUE(fs::exists(file)) << resource << ", used by " << usedBy << ", is missing";
        nlohmann::json j = nlohmann::json::parse(ReadText(file), nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << resource << " is not valid JSON";
        Walk(j, usedBy);
    }

    const std::map<std::string, std::set<std::string>>& UsedBy() const { return usedBy_; }

  private:
    void Walk(const nlohmann::json& node, const std::string& usedBy) {
        if (node.is_array()) {
            for (const auto& child : node) Walk(child, usedBy);
            return;
        }
        if (!node.is_object()) return;
        if (auto t = node.find("template"); t != node.end() && t->is_string()) AddTemplate(*t, usedBy);
        if (auto c = node.find("components"); c != node.end() && c->is_array())
            for (const auto& component : *c) {
                if (auto type = component.find("type"); type != component.end() && type->is_string())
                    usedBy_[*type].insert(usedBy);
                WalkSpawned(component, usedBy);
            }
        if (auto c = node.find("children"); c != node.end()) Walk(*c, usedBy);
    }

    /// Templates a component spawns ({"asset": "Templates/..."} in its fields) belong to the level too.
    void WalkSpawned(const nlohmann::json& value, const std::string& usedBy) {
        if (value.is_array()) {
            for (const auto& v : value) WalkSpawned(v, usedBy);
            return;
        }
        if (!value.is_object()) return;
        if (auto a = value.find("asset"); a != value.end() && a->is_string()) {
            const std::string& path = *a;
            if (path.rfind("Templates/", 0) == 0 && fs::exists(root_ / (path + ".json")))
                AddTemplate(path, usedBy);
            return;
        }
        for (const auto& [key, v] : value.items()) WalkSpawned(v, usedBy);
    }

    fs::path root_;
    std::set<std::string> seen_;
    std::map<std::string, std::set<std::string>> usedBy_;
};

/// The level names of both player tables and, with `dev`, the development table (the demo scripts live
/// there).
std::set<std::string> TableLevels(const fs::path& root, bool dev = true) {
    std::set<std::string> names;
    for (const char* table : {"LevelTables/TableA.txt", "LevelTables/TableB.txt", "LevelTables/Dev.txt"}) {
        if (!dev && std::string_view(table).find("Dev") != std::string_view::npos) continue;
        std::istringstream lines(ReadText(root / table));
        for (std::string line; std::getline(lines, line);) {
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
            if (!line.empty()) names.insert(line);
        }
    }
    return names;
}

TEST(LevelScriptCatalogue, EveryScriptIsUsedByALevelOfTheTables) {
    // This process registers nothing else, so the registry holds exactly the level scripts' types.
    RegisterLevelScriptTypes();
    std::set<std::string> scripts;
    for (const engine::TypeInfo* t : engine::TypeRegistry::Instance().All()) scripts.insert(t->name);
    ASSERT_FALSE(scripts.empty());
    for (const auto& h : kHelpers) {
        EXPECT_TRUE(scripts.erase(h.type)) << h.type << " has a helper row but is not registered";
    }

    const fs::path root = FISTFUL_SOURCE_ASSETS;
    std::set<std::string> levels = TableLevels(root);
    ASSERT_GT(levels.size(), 10u);
    TypeCollector collector(root);
    for (const auto& level : levels) {
        collector.AddTemplate("Levels/" + level, level);
        if (HasFatalFailure()) return;
    }
    // The walk itself must see what every level has, or an empty result would pass.
    ASSERT_EQ(collector.UsedBy().count("Level"), 1u);
    EXPECT_EQ(collector.UsedBy().at("Level").size(), levels.size());

    for (const auto& script : scripts)
        EXPECT_TRUE(collector.UsedBy().count(script)) << script << " is used by no level of the tables";
}

TEST(LevelScriptCatalogue, DemoAndTestScriptsStayOutOfThePlayersTables) {
    const fs::path root = FISTFUL_SOURCE_ASSETS;
    TypeCollector collector(root);
    for (const auto& level : TableLevels(root, false)) {
        collector.AddTemplate("Levels/" + level, level);
        if (HasFatalFailure()) return;
    }
    ASSERT_EQ(collector.UsedBy().count("Level"), 1u);
    for (const char* demo : {"Ant", "DemoAnimationSelector", "SkinImageMaker", "TweenTest", "SlowTime"}) {
        auto used = collector.UsedBy().find(demo);
        EXPECT_TRUE(used == collector.UsedBy().end())
            << demo << " is in the player's level " << *used->second.begin();
    }
}

/// Rows `| `Name` | [file](file) |` of the generated index, by type name.
std::map<std::string, std::string> IndexRows(const std::string& text) {
    static const std::regex row(R"(^\| `([^`]+)` \| \[([^\]]+)\])");
    std::map<std::string, std::string> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, row)) rows[m[1]] = m[2];
    }
    return rows;
}

TEST(LevelScriptCatalogue, IndexNamesTheFileOfEveryScript) {
    RegisterLevelScriptTypes();
    const fs::path folder = fs::path(FISTFUL_SOURCE_ASSETS).parent_path() / "game" / "levelscripts";
    const std::string fix = "; run python3 tools/levelscript_index.py and commit game/levelscripts/INDEX.md";
    std::map<std::string, std::string> rows = IndexRows(ReadText(folder / "INDEX.md"));
    ASSERT_GT(rows.size(), 100u) << "game/levelscripts/INDEX.md is missing or has no rows" << fix;

    std::set<std::string> registered;
    for (const engine::TypeInfo* t : engine::TypeRegistry::Instance().All()) registered.insert(t->name);
    for (const auto& name : registered)
        EXPECT_TRUE(rows.count(name)) << name << " is registered but not in the index" << fix;
    for (const auto& [name, file] : rows) {
        EXPECT_TRUE(registered.count(name)) << name << " is in the index but not registered" << fix;
        const std::regex registration("TypeBuilder<\\s*\\w+\\s*>\\(\\s*\"" + name + "\"\\s*\\)");
        EXPECT_TRUE(std::regex_search(ReadText(folder / file), registration))
            << "the index places " << name << " in " << file << ", which does not register it" << fix;
    }
}

}  // namespace
}  // namespace game
