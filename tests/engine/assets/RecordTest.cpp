/*
 * Turns records into JSON and back through the member lists that the structs declare, and checks
 * the exact text, the round trip and the error messages. Reading returns an empty string on
 * success and otherwise a message that leads to the bad member. The big record combines the
 * supported kinds of member, nested records and lists included, so one comparison covers them
 * together.
 */
#include <gtest/gtest.h>

#include "engine/assets/Record.h"

namespace engine {
namespace {

struct Hand {
    std::string name;
    // Differs from the 0 of a plain int, so a test can tell a kept default from a value that was
    // merely zeroed.
    int adLevel = -1;
    static constexpr auto RecordMembers() {
        return std::tuple{RecordMember{"name", &Hand::name}, RecordMember{"adLevel", &Hand::adLevel}};
    }
};

enum class Group { A = 0, B = 1 };

struct Progress {
    std::string handName;
    int level = 0;
    int version = 1;
    int64_t killCount = 0;
    std::vector<std::string> handNames;
    float volume = 0.8f;
    double playTime = 0;
    bool vibration = true;
    // Written as its number, so B appears in the text as 1.
    Group group = Group::A;
    Hand current;
    std::vector<Hand> hands;
    // The order of this list is the order of the members in the JSON text; a member left out of it
    // would not be written or read.
    static constexpr auto RecordMembers() {
        return std::tuple{
            RecordMember{"handName", &Progress::handName},   RecordMember{"level", &Progress::level},
            RecordMember{"version", &Progress::version},     RecordMember{"killCount", &Progress::killCount},
            RecordMember{"handNames", &Progress::handNames}, RecordMember{"volume", &Progress::volume},
            RecordMember{"playTime", &Progress::playTime},   RecordMember{"vibration", &Progress::vibration},
            RecordMember{"group", &Progress::group},         RecordMember{"current", &Progress::current},
            RecordMember{"hands", &Progress::hands}};
    }
};

TEST(RecordTest, WritesCompactJsonInDeclaredOrder) {
    Progress p;
    p.handName = "HandPunch";
    p.level = 12;
    // Does not fit in 32 bits, so a detour through int would show in the text.
    p.killCount = 5000000000;
    p.handNames = {"HandPunch", "HandCat"};
    p.volume = 0.1f;
    p.playTime = 1234.5;
    p.group = Group::B;
    p.current = {"HandCat", 3};
    p.hands = {{"HandPunch", -1}};
    EXPECT_EQ(
        RecordToJson(p),
        R"({"handName":"HandPunch","level":12,"version":1,"killCount":5000000000,)"
        R"("handNames":["HandPunch","HandCat"],"volume":0.1,"playTime":1234.5,"vibration":true,"group":1,)"
        R"("current":{"name":"HandCat","adLevel":3},"hands":[{"name":"HandPunch","adLevel":-1}]})");
}

TEST(RecordTest, RoundTripsAndKeepsDefaultsForMissingMembers) {
    Progress written;
    written.handName = "HandCat";
    written.level = 7;
    written.volume = 0.35f;
    written.hands = {{"A", 1}, {"B", 2}};
    Progress read;
    ASSERT_EQ(RecordFromJson(RecordToJson(written), read), "");
    // The struct has no equality operator, so the two records are compared through their JSON.
    EXPECT_EQ(RecordToJson(read), RecordToJson(written));
    EXPECT_EQ(read.volume, 0.35f);

    Progress partial;
    partial.version = 3;  // a value set before reading stays when the text lacks it
    // The unknown member is skipped and null counts as missing. The nested object is merged the
    // same way: it sets a name, and adLevel keeps its -1.
    ASSERT_EQ(
        RecordFromJson(R"({"level":4,"current":{"name":"X"},"unknown":[1,2],"handName":null})", partial), "");
    EXPECT_EQ(partial.level, 4);
    EXPECT_EQ(partial.version, 3);
    EXPECT_EQ(partial.handName, "");
    EXPECT_FLOAT_EQ(partial.volume, 0.8f);
    EXPECT_TRUE(partial.vibration);
    EXPECT_EQ(partial.current.name, "X");
    EXPECT_EQ(partial.current.adLevel, -1);
}

TEST(RecordTest, BadTextIsRefusedAndLeavesTheRecordUnchanged) {
    // 4294967296 is 2^32, a whole number but too big for int, hence its own message. Errors in
    // lists name the element from 0 and then the member inside it.
    const std::pair<const char*, const char*> cases[] = {
        {"", "not valid JSON"},
        {R"({"level":)", "not valid JSON"},
        {"[1]", "expected an object"},
        {R"({"level":"12"})", "'level': expected a whole number"},
        {R"({"level":1.5})", "'level': expected a whole number"},
        {R"({"level":4294967296})", "'level': number out of range"},
        {R"({"handNames":"HandCat"})", "'handNames': expected an array"},
        {R"({"handNames":["a",2]})", "'handNames': element 1: expected a string"},
        {R"({"hands":[{"adLevel":true}]})", "'hands': element 0: 'adLevel': expected a whole number"},
        {R"({"vibration":1})", "'vibration': expected true or false"},
        {R"({"level":3,"volume":"loud"})", "'volume': expected a number"},
    };
    for (auto& [text, error] : cases) {
        Progress p;
        p.level = 9;
        EXPECT_EQ(RecordFromJson(text, p), error) << text;
        // The last case matters most: level 3 is valid and comes before the bad volume, yet the
        // record must still hold 9. Nothing may be stored until the whole text has been accepted.
        EXPECT_EQ(p.level, 9) << text;
    }
    // The brackets are never closed, so the text is also invalid, but the depth limit has to stop
    // the parser long before it reaches the end.
    std::string deep(100000, '[');
    Progress p;
    EXPECT_EQ(RecordFromJson(R"({"x":)" + deep, p), "nested deeper than 64 levels");
}

}  // namespace
}  // namespace engine
