/*
 * Checks the preferences store through its static calls, mostly by setting values, saving,
 * reloading and reading again, so that what is compared comes from prefs.json and not from memory.
 * The fixture gives each test an empty data folder and captures the log, because refused values
 * and damaged files are reported there and not by a return value. Several tests also write
 * prefs.json by hand or compare its exact text, which ties them to the file format.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TempDir.h"
#include "engine/assets/Preferences.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct PreferencesTest : ::testing::Test {
    // The folder member is built before this body runs, so its path is valid here. The reload
    // drops whatever an earlier test left in the shared store.
    PreferencesTest() {
        App::SetDataDirectory(dir.path);
        Preferences::Reload();
    }
    test::TempDir dir;
    LogCapture log;
};

TEST_F(PreferencesTest, KeysKeepTheirTypeAcrossASave) {
    // JSON inside a string stays a string: the file holds it with escaped quotes, not as a nested
    // object.
    Preferences::SetString("Tamzo.SaveData", R"({"msaa":1})");
    Preferences::SetInt("levelIndex", 12);
    // Must be written as 0.1, the short form that reads back to the same float, not with the
    // digits a widening to double would show.
    Preferences::SetFloat("volume", 0.1f);
    Preferences::SetInt("whole", 2);
    ASSERT_TRUE(Preferences::Save());
    EXPECT_FALSE(Preferences::Dirty());
    EXPECT_EQ(dir.Read("prefs.json"),
              R"({"Tamzo.SaveData":"{\"msaa\":1}","levelIndex":12,"volume":0.1,"whole":2})");

    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("Tamzo.SaveData"), R"({"msaa":1})");
    EXPECT_EQ(Preferences::GetInt("levelIndex"), 12);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("volume"), 0.1f);
    // The conversion goes one way: the int 2 reads as 2.0, while asking for the float 0.1 as an
    // int gives the default.
    EXPECT_FLOAT_EQ(Preferences::GetFloat("whole"), 2.0f);  // ints read as floats
    // Absent keys and other types give the default.
    EXPECT_EQ(Preferences::GetInt("volume", -1), -1);
    EXPECT_EQ(Preferences::GetString("levelIndex", "none"), "none");
    EXPECT_EQ(Preferences::GetInt("missing", 7), 7);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("missing", 1.5f), 1.5f);
    // Setting another type replaces the value.
    Preferences::SetString("levelIndex", "twelve");
    EXPECT_EQ(Preferences::GetInt("levelIndex", -1), -1);
    EXPECT_EQ(Preferences::GetString("levelIndex"), "twelve");
}

TEST_F(PreferencesTest, HasDeleteAndDeleteAll) {
    Preferences::SetInt("levelIndex", 3);
    Preferences::SetInt("killCount", 40);
    EXPECT_TRUE(Preferences::HasKey("levelIndex"));
    Preferences::DeleteKey("levelIndex");
    EXPECT_FALSE(Preferences::HasKey("levelIndex"));
    EXPECT_TRUE(Preferences::HasKey("killCount"));
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    // The deletion has to reach the file as well, or the key would come back with the reload.
    EXPECT_FALSE(Preferences::HasKey("levelIndex"));
    EXPECT_EQ(Preferences::GetInt("killCount"), 40);
    Preferences::DeleteAll();
    EXPECT_FALSE(Preferences::HasKey("killCount"));
    ASSERT_TRUE(Preferences::Save());
    // Saving an emptied store writes an empty object; it does not remove the file.
    EXPECT_EQ(dir.Read("prefs.json"), "{}");
}

TEST_F(PreferencesTest, UnsavedChangesStayInMemoryOnly) {
    Preferences::SetInt("a", 1);
    EXPECT_TRUE(Preferences::Dirty());
    EXPECT_FALSE(std::filesystem::exists(dir.path / "prefs.json"));
    // Reloading discards unsaved changes, and with no file on disk the store ends up empty.
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("a"));
}

TEST_F(PreferencesTest, ABrokenStoreIsSetAsideAndReplacedByAnEmptyOne) {
    // A text cut short, valid JSON of the wrong kind, and raw bytes. The last one begins with a
    // NUL, so its length of 11 is passed explicitly; without it the string would end up empty.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"levelIndex": 3, )", "not valid JSON"},
        {R"([1, 2, 3])", "not a JSON object"},
        {std::string("\x00\xff\xfe garbage", 11), "not valid JSON"},
    };
    // The passes share one folder, so from the second on a prefs.json.corrupt already exists and
    // must be replaced by the newer broken text.
    for (auto& [text, why] : cases) {
        SCOPED_TRACE(why);
        dir.Write("prefs.json", text);
        log.Clear();
        Preferences::Reload();
        EXPECT_FALSE(Preferences::HasKey("levelIndex"));
        EXPECT_TRUE(log.Has(LogType::Error, "Preferences: " + (dir.path / "prefs.json").string() +
                                                " is unreadable (" + why +
                                                "); starting with an empty store, the old file is kept as "
                                                "prefs.json.corrupt"));
        EXPECT_EQ(dir.Read("prefs.json.corrupt"), text);
        // After the broken file is set aside, the store must accept values and save them as usual.
        Preferences::SetInt("levelIndex", 1);
        ASSERT_TRUE(Preferences::Save());
        Preferences::Reload();
        EXPECT_EQ(Preferences::GetInt("levelIndex"), 1);
    }
}

TEST_F(PreferencesTest, ValuesOfOtherKindsAreDroppedOneByOne) {
    dir.Write("prefs.json", R"({"ok": 1, "list": [1], "flag": true, "name": "x"})");
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("ok"), 1);
    EXPECT_EQ(Preferences::GetString("name"), "x");
    EXPECT_FALSE(Preferences::HasKey("list"));
    EXPECT_FALSE(Preferences::HasKey("flag"));
    // One warning for the list and one for the flag; their valid neighbours are kept.
    EXPECT_EQ(log.Count(LogType::Warning), 2);
}

TEST_F(PreferencesTest, RefusesNonFiniteFloats) {
    Preferences::SetFloat("f", 2.0f);
    // The refused call must leave the earlier 2.0 alone, neither overwriting nor removing it.
    Preferences::SetFloat("f", std::nanf(""));
    EXPECT_FLOAT_EQ(Preferences::GetFloat("f"), 2.0f);
    EXPECT_TRUE(log.Has(LogType::Error, "Preferences.SetFloat: refused a NaN or infinite value for 'f'"));
}

TEST_F(PreferencesTest, RefusesKeysAndTextThatAreNotUtf8AndStillSaves) {
    // Such a value used to make Save throw out of the store (the file is JSON, which holds only UTF-8).
    const char* const notText[] = {"\x81", "abc\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"};
    // Each text is tried as a value and then as a key, since both end up in the JSON file.
    for (const char* value : notText) {
        log.Clear();
        Preferences::SetString("name", value);
        EXPECT_FALSE(Preferences::HasKey("name")) << value;
        EXPECT_TRUE(log.HasContaining(LogType::Error, "Preferences.SetString: refused a value for 'name'"));
        Preferences::SetInt(value, 1);
        EXPECT_FALSE(Preferences::HasKey(value));
    }
    // Valid text beyond ASCII must pass the same check and survive the round trip, and the earlier
    // refusals must not block the save.
    Preferences::SetString("name", "Grüße 👋");
    EXPECT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("name"), "Grüße 👋");
}

TEST_F(PreferencesTest, ANewDataDirectoryHasItsOwnStore) {
    Preferences::SetInt("a", 1);
    ASSERT_TRUE(Preferences::Save());
    test::TempDir other;
    // No reload follows either switch: the store itself has to notice that the data folder
    // changed. The 1 read at the end had been saved before the first switch.
    App::SetDataDirectory(other.path);
    EXPECT_FALSE(Preferences::HasKey("a"));
    App::SetDataDirectory(dir.path);
    EXPECT_EQ(Preferences::GetInt("a"), 1);
}

}  // namespace
}  // namespace engine
