// Counts a level script reads from its template are bounded where they are read: a count past its
// limit refuses the template with the file, node, component and field named, instead of a level that
// allocates until the process dies (Rings.ringNumber 2147483647 ended in bad_alloc) or never ends.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "game/GameTypes.h"
#include "tests/game/levelscripts/ScriptScene.h"

namespace game {
namespace {

struct LimitsTest : test::ScriptScene {
    LimitsTest() { RegisterGameTypes(); }
    // A one-node template holding `type` with `field` = `value`.
    engine::SceneObject* Build(const std::string& type, const std::string& field,
                               const nlohmann::json& value) {
        engine::Template t;
        t.path = "Levels/LimitCase";
        *t.root = {{"name", "Case"}, {"components", {{{"type", type}, {field, value}}}}};
        return engine::Templates::Instantiate(t);
    }
};

TEST_F(LimitsTest, CountsPastTheirLimitRefuseTheTemplateNamingTheField) {
    struct Case {
        const char* type;
        const char* field;
        int lowest, highest;
    };
    const Case cases[] = {
        {"Rings", "ringNumber", 0, 100},        {"TemplateRowSpawner", "number", 0, 100},
        {"BreakGimmick", "numberOfCuts", 0, 6},  // each cut doubles the pieces
        {"Clicker", "initialCount", 1, 1000},    // contacts before the level can go on
        {"Circle", "enemyNum", 1, 100},         {"EnemySpawner", "enemyCountLimit", 0, 100},
    };
    engine::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.field);
        EXPECT_NE(Build(c.type, c.field, c.lowest), nullptr) << engine::Templates::LastError();
        EXPECT_NE(Build(c.type, c.field, c.highest), nullptr) << engine::Templates::LastError();
        for (long long bad :
             {static_cast<long long>(c.highest) + 1, static_cast<long long>(c.lowest) - 1, 2147483647LL}) {
            EXPECT_EQ(Build(c.type, c.field, bad), nullptr) << bad;
            const std::string& error = engine::Templates::LastError();
            EXPECT_NE(error.find("Levels/LimitCase"), std::string::npos) << error;
            EXPECT_NE(error.find(c.field), std::string::npos) << error;
            EXPECT_NE(error.find("expected a whole number from " + std::to_string(c.lowest) + " to " +
                                 std::to_string(c.highest) + ", not " + std::to_string(bad)),
                      std::string::npos)
                << error;
        }
    }
}

}  // namespace
}  // namespace game
