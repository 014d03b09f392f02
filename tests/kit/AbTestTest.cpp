/*
 * Checks how declared A/B tests turn into numbered slots and how stored group strings are read
 * back as typed values. In the first half, small subclasses of AbTestsBase pass a table of
 * declarations to Set, which finds the name in an enumeration and takes the enumerator's value as
 * the slot index. CreateEntries returns the slots and reports bad declarations to the log, where
 * LogCapture picks them up. The second half reads strings such as Skin_v022_On through
 * AbTestValueList, where the position is the test index, and falls back to a default when a value
 * is absent or does not convert.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "kit/AbTestValueList.h"
#include "kit/AbTestsBase.h"

namespace {

// Edge and Over lie on either side of the index limit: 99 is the last slot allowed, 100 the first
// one refused.
enum class TestName { First = 0, Second = 1, Third = 2, Edge = 99, Over = 100 };

}  // namespace

// A specialization has to be written outside the unnamed namespace, which is therefore closed
// above and opened again below. The array size must match the number of entries: a larger one
// would add a zero-filled pair, which is First with a null name.
template <>
struct engine::EnumNames<TestName> {
    static constexpr std::array<std::pair<TestName, const char*>, 5> values{{{TestName::First, "First"},
                                                                             {TestName::Second, "Second"},
                                                                             {TestName::Third, "Third"},
                                                                             {TestName::Edge, "Edge"},
                                                                             {TestName::Over, "Over"}}};
};

namespace {

using engine::LogCapture;
using engine::LogType;
using kit::AbTestEntry;
using kit::AbTestValueList;

// The name is plain text and not an enumerator, so a table can also declare a test that the
// enumeration does not know.
struct Declaration {
    std::string name;
    std::vector<std::string> values;
};

class DeclaredTests : public kit::AbTestsBase {
  public:
    explicit DeclaredTests(std::vector<Declaration> d) : declarations(std::move(d)) {}
    void FetchAssigned(const AbTestValueList&) override {}
    std::vector<Declaration> declarations;

  protected:
    // CreateEntries calls this hook. The order of the declarations matters, since the first of two
    // with the same name wins.
    void OnCreateEntries() override {
        for (auto& d : declarations) Set<TestName>(d.name, d.values);
    }
};

// Which test holds each slot after CreateEntries ("" = empty slot).
std::vector<std::string> SlotNames(const std::vector<std::optional<AbTestEntry>>& slots) {
    std::vector<std::string> names;
    for (auto& s : slots) names.push_back(s ? s->prefix : "");
    return names;
}

struct SlotCase {
    const char* what;
    std::vector<Declaration> declarations;
    // The length counts as well: the list ends at the highest index in use, so First and Third
    // alone give three slots with an empty one between them.
    std::vector<std::string> expectedSlots;
    std::vector<std::string> expectedExceptions;
};

TEST(AbTestsBase, CreateEntriesResolvesSlots) {
    const std::vector<SlotCase> cases = {
        {"gaps stay empty", {{"First", {"a", "b"}}, {"Third", {"x", "y"}}}, {"First", "", "Third"}, {}},
        {"no tests", {}, {}, {}},
        {"a name declared twice keeps the first",
         {{"Second", {"a", "b"}}, {"Second", {"c", "d"}}},
         {"", "Second"},
         {"AB Test declared twice: Second (the second declaration is dropped)"}},
        {"largest index 99 is accepted",
         {{"First", {"a", "b"}}, {"Edge", {"a", "b"}}},
         [] {
             // Slots 0 to 99 make one hundred entries, and those between the two tests stay empty.
             std::vector<std::string> v(100);
             v[0] = "First";
             v[99] = "Edge";
             return v;
         }(),
         {}},
        {"index 100 disables every test",
         {{"First", {"a", "b"}}, {"Over", {"a", "b"}}},
         {},
         {"AB Test index over 100. BUG!"}},
        {"unknown name is dropped, the others stand",
         {{"Fourth", {"a", "b"}}, {"First", {"a", "b"}}},
         {"First"},
         {"AB Test name is no member of the test enumeration: Fourth"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        DeclaredTests tests(c.declarations);
        EXPECT_EQ(SlotNames(tests.CreateEntries()), c.expectedSlots);
        // Comparing the number of messages catches extra ones that the search for the expected
        // texts would miss.
        EXPECT_EQ(log.Count(LogType::Exception), static_cast<int>(c.expectedExceptions.size()));
        for (auto& e : c.expectedExceptions) EXPECT_TRUE(log.Has(LogType::Exception, e)) << e;
    }
}

// Index duplication needs two distinct names on one index: a second enum maps both to slot 0.
enum class Clash { A = 0, B = 0, Single = 1, Real = 1 };
}  // namespace

// A and B are the same value to the compiler, as are Single and Real, so a value cannot be turned
// back into one certain name. The slots are therefore compared by the prefix of their entry.
template <>
struct engine::EnumNames<Clash> {
    static constexpr std::array<std::pair<Clash, const char*>, 4> values{
        {{Clash::A, "A"}, {Clash::B, "B"}, {Clash::Single, "Single"}, {Clash::Real, "Real"}}};
};

namespace {

class ClashTests : public kit::AbTestsBase {
  public:
    std::vector<Declaration> declarations;
    void FetchAssigned(const AbTestValueList&) override {}

  protected:
    void OnCreateEntries() override {
        for (auto& d : declarations) Set<Clash>(d.name, d.values);
    }
};

TEST(AbTestsBase, IndexDuplicationKeepsTheFirstRealTest) {
    struct Case {
        std::vector<Declaration> declarations;
        std::vector<std::string> slots;
        bool duplicationLogged;
    };
    // With two or more values on both sides, the test declared first keeps the slot. A test with a
    // single value gives way to one with several, whichever comes first, and keeps the slot when
    // it is alone.
    const std::vector<Case> cases = {
        {{{"A", {"1", "2"}}, {"B", {"1", "2", "3"}}}, {"A"}, true},
        {{{"Real", {"1", "2"}}, {"Single", {"x"}}}, {"", "Real"}, false},
        {{{"Single", {"x"}}, {"Real", {"1", "2"}}}, {"", "Real"}, false},
        {{{"Single", {"x"}}}, {"", "Single"}, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        LogCapture log;
        ClashTests tests;
        tests.declarations = cases[i].declarations;
        EXPECT_EQ(SlotNames(tests.CreateEntries()), cases[i].slots);
        // The message gives the slot, the test that holds it, the one that was refused and how
        // many values the refused one has, here the three of B.
        EXPECT_EQ(log.Has(LogType::Exception, "AB Test Index Duplication: 0: A and B values:3"),
                  cases[i].duplicationLogged);
    }
}

TEST(AbTestsBase, LogsTheActiveTests) {
    LogCapture log;
    DeclaredTests tests({{"First", {"a", "b"}}, {"Third", {"x", "y"}}});
    tests.CreateEntries();
    // An empty slot still gets its line, with nothing after the tab, so the numbers in the log
    // match the indices.
    EXPECT_TRUE(log.Has(LogType::Log, "[Active AB Tests]\n0\tFirst\n1\t\n2\tThird"));
}

TEST(AbTestValueList, StringLookupsNeedThePrefixAndSeparator) {
    std::vector<std::string> stored = {"Skin_v022_On", "", "Color_Red"};
    AbTestValueList list(stored);
    struct Case {
        int index;
        const char* prefix;
        bool assigned;
        const char* value;
    };
    // The prefix must be followed directly by an underscore: Ski does not match Skin_v022_On. It
    // may contain underscores itself, so Skin_v022 leaves On. An index below zero or past the end
    // counts as unassigned.
    const Case cases[] = {
        {0, "Skin", true, "v022_On"}, {0, "Ski", false, ""},     {0, "Skin_v022", true, "On"},
        {1, "", false, ""},           {2, "Color", true, "Red"}, {3, "Color", false, ""},
        {-1, "Skin", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.prefix) + "@" + std::to_string(c.index));
        // Starts with other text to show that a failed lookup clears the output and does not leave
        // the old contents.
        std::string value = "stale";
        EXPECT_EQ(list.TryGetTestGroupStringValue(value, c.index, c.prefix), c.assigned);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(list.GetTestGroupStringValue(c.index, c.prefix, "default"),
                  c.assigned ? c.value : "default");
    }
    // The raw lookup tells an empty stored string from an index past the end, while the prefixed
    // lookups treat both as unassigned.
    EXPECT_EQ(list.GetTestGroupRawValue(1), std::optional<std::string>(""));
    EXPECT_EQ(list.GetTestGroupRawValue(3), std::nullopt);
}

TEST(AbTestValueList, UnassignedEntriesFallBack) {
    std::vector<std::string> stored = {"Other_on"};
    AbTestValueList list(stored);
    AbTestEntry flag = AbTestEntry::CreateBool(0, "Flag");
    AbTestEntry count(1, "Count", {"3", "5"});
    // The stored string at index 0 belongs to another prefix, so the flag counts as unassigned
    // although its position is filled.
    EXPECT_FALSE(list.HasTestGroupValue(flag));
    EXPECT_EQ(list.GetTestGroupStringValue(flag), "on");
    EXPECT_TRUE(list.GetTestGroupBoolValue(flag));  // "on" comes first
    // A default given by the caller goes before the first value of the entry, which would have
    // been on.
    EXPECT_FALSE(list.GetTestGroupBoolValue(&flag, false));
    // There is no stored string at index 1, so the first declared value, 3, is used.
    EXPECT_EQ(list.GetTestGroupIntValue(count), 3);
    // Without an entry there is no first value to fall back on, so the caller's default is
    // returned.
    EXPECT_EQ(list.GetTestGroupIntValue(nullptr, 7), 7);
    EXPECT_EQ(list.GetTestGroupStringValue(nullptr, "dflt"), "dflt");
    EXPECT_EQ(list.GetTestGroupEnumValue<TestName>(nullptr, TestName::Third), TestName::Third);
}

TEST(AbTestValueList, EnumValuesByMemberName) {
    std::vector<std::string> stored = {"Pick_Second", "Bad_Fifth"};
    AbTestValueList list(stored);
    AbTestEntry pick(0, "Pick", {"First", "Second"});
    AbTestEntry bad(1, "Bad", {"First"});
    AbTestEntry missing(5, "Missing", {"First"});
    // The defaults differ from the results that a mix-up would give. Fifth is no member, so the
    // second lookup returns Third and not First, the first value of its entry.
    EXPECT_EQ(list.GetTestGroupEnumValue(&pick, TestName::First), TestName::Second);
    EXPECT_EQ(list.GetTestGroupEnumValue(&bad, TestName::Third), TestName::Third);
    EXPECT_EQ(list.GetTestGroupEnumValue(&missing, TestName::Edge), TestName::Edge);
}

TEST(AbTestValueList, Conversions) {
    struct BoolCase {
        const char* text;
        bool def, expected;
    };
    // Upper and lower case do not matter, but spaces do: " on" is not recognised. Other text
    // returns the default, which is why yes is tried with both.
    for (auto c : {BoolCase{"on", false, true}, BoolCase{"ON", false, true}, BoolCase{"Off", true, false},
                   BoolCase{"yes", true, true}, BoolCase{"yes", false, false}, BoolCase{"", true, true},
                   BoolCase{" on", false, false}}) {
        EXPECT_EQ(AbTestValueList::ConvertToBool(c.text, c.def), c.expected) << "'" << c.text << "'";
    }
    struct IntCase {
        const char* text;
        int expected;
    };
    // Spaces around the number and one sign are accepted, but the rest of the text must be digits.
    // A number too large for an int gives the default and is not cut to the limit.
    for (auto c : {IntCase{"12", 12}, IntCase{"-4", -4}, IntCase{"+8", 8}, IntCase{" 7 ", 7},
                   IntCase{"1.5", -1}, IntCase{"abc", -1}, IntCase{"", -1}, IntCase{"99999999999", -1},
                   IntCase{"+-3", -1}, IntCase{"3x", -1}}) {
        EXPECT_EQ(AbTestValueList::ConvertToInt(c.text, -1), c.expected) << "'" << c.text << "'";
    }
    struct FloatCase {
        const char* text;
        float expected;
    };
    // An exponent is allowed. A comma does not count as a decimal point, and a trailing f spoils
    // the number, so 2.5f gives the default and not 2.5.
    for (auto c : {FloatCase{"1.5", 1.5f}, FloatCase{"-2", -2.0f}, FloatCase{"1e3", 1000.0f},
                   FloatCase{" 0.25", 0.25f}, FloatCase{"x", -1.0f}, FloatCase{"", -1.0f},
                   FloatCase{"1,5", -1.0f}, FloatCase{"2.5f", -1.0f}}) {
        EXPECT_FLOAT_EQ(AbTestValueList::ConvertToFloat(c.text, -1.0f), c.expected) << "'" << c.text << "'";
    }
    std::vector<std::string> stored = {"Speed_1.25", "Count_x"};
    AbTestValueList list(stored);
    EXPECT_FLOAT_EQ(list.GetTestGroupFloatValue(0, "Speed", 0), 1.25f);
    // The prefix matches here, but x is not a number, so a failed conversion ends in the same
    // default as a missing value.
    EXPECT_EQ(list.GetTestGroupIntValue(1, "Count", 9), 9);
}

}  // namespace
