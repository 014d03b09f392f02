// Every gimmick component is used by a level of a level table, so none ships untried.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/TypeInfo.h"
#include "game/gimmicks/GimmickTypes.h"

namespace game::test {
namespace {

// Abstract bases (ForceField, TweenBase, TweenSetter) are used through their subclasses.
constexpr const char* kGimmickTypes[] = {"Explosion",
                                         "Explosive",
                                         "ExplosionTrigger",
                                         "ForceFieldRegistrator",
                                         "TornadoForceField",
                                         "PullInFan",
                                         "BlackHole",
                                         "BlackHoleRange",
                                         "Gimic",
                                         "CommonGimmick",
                                         "DeathTrigger",
                                         "RemoveObject",
                                         "FireBallGimmick",
                                         "HeartSteal",
                                         "SingleSpawnGimmick",
                                         "RandomAreaSpawnGimmick",
                                         "EnemyRemoveTrigger",
                                         "WashingMachineInside",
                                         "Breakable",
                                         "BreakGimmick",
                                         "DismantleGimmick",
                                         "ExprodeBreakable",
                                         "SimpleMove",
                                         "SimpleRotate",
                                         "SimpleShake",
                                         "SimplePathFollowTween",
                                         "TweensHandler",
                                         "CupTweensHandler",
                                         "PathFollowTween",
                                         "SlowDownTween",
                                         "WingFlyingTween",
                                         "EnemyTweener",
                                         "PathMover",
                                         "SimpleMoveLoop",
                                         "SimpleRotation",
                                         "ScaleAnimation",
                                         "RotateTween",
                                         "ConeWalkTween",
                                         "MandaraMover",
                                         "EnemyRotator"};

// Returns the whole file as one string. A path that cannot be opened gives an empty string and no
// error, so failure only shows when the caller parses the text and gets a discarded value.
std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Adds the component types of `node`, its children and the templates it nests.
void CollectTypes(const nlohmann::json& node, std::set<std::string>& types, std::set<std::string>& seen) {
    // A nested template that could not be read or parsed arrives here as a discarded value, which
    // is not an object, so it adds no types and the walk goes on.
    if (!node.is_object()) return;
    if (node.contains("template") && node["template"].is_string()) {
        std::string path = node["template"].get<std::string>();
        // The insert succeeds only the first time a path is met. That saves parsing a shared
        // template again, and it ends the recursion when templates nest each other in a circle.
        if (seen.insert(path).second) {
            // With no callback and exceptions switched off, bad JSON comes back as a discarded
            // value instead of throwing out of the test.
            nlohmann::json nested = nlohmann::json::parse(
                Read(std::string(FISTFUL_SOURCE_ASSETS) + "/" + path + ".json"), nullptr, false);
            CollectTypes(nested, types, seen);
        }
    }
    // An entry without a string type is passed over. The set keeps one copy of a name however many
    // nodes carry it.
    if (node.contains("components"))
        for (const auto& c : node["components"])
            if (c.contains("type") && c["type"].is_string()) types.insert(c["type"].get<std::string>());
    // Children share both sets with their parent, so a type found at any depth counts for the
    // level.
    if (node.contains("children"))
        for (const auto& child : node["children"]) CollectTypes(child, types, seen);
}

// Gathers the component types reachable from the levels of both tables, then checks the list of
// names against the type registry and against that set.
TEST(GimmickContent, EveryGimmickTypeIsRegisteredAndUsedByATableLevel) {
    // Registration comes first because the lookups at the end ask the registry for these names.
    RegisterGimmickTypes();
    // Both sets live across the two tables: one use in either table is enough, and a template
    // already walked for one level is not walked again for the next.
    std::set<std::string> types, seen;
    for (const char* table : {"TableA", "TableB"}) {
        std::istringstream lines(Read(std::string(FISTFUL_SOURCE_ASSETS) + "/LevelTables/" + table + ".txt"));
        for (std::string line; std::getline(lines, line);) {
            if (line.empty()) continue;
            // A bare name is taken from the Levels folder and a name with a slash is used as it
            // stands: "Cave" becomes "Levels/Cave", while "Extra/Cave" is left alone.
            std::string path = line.find('/') == std::string::npos ? "Levels/" + line : line;
            nlohmann::json level = nlohmann::json::parse(
                Read(std::string(FISTFUL_SOURCE_ASSETS) + "/" + path + ".json"), nullptr, false);
            // Stops at an unreadable level and prints its path. Without this the level would add
            // nothing, and its types would be reported below as unused.
            ASSERT_FALSE(level.is_discarded()) << path;
            CollectTypes(level, types, seen);
        }
    }
    // Expectations rather than assertions, so one run lists all the unregistered and unused names
    // together.
    for (const char* name : kGimmickTypes) {
        EXPECT_TRUE(engine::TypeRegistry::Instance().Find(name)) << name << " is not registered";
        EXPECT_TRUE(types.count(name)) << name << " is in no level of the tables";
    }
}

}  // namespace
}  // namespace game::test
