/*
 * Tests the preference store on the real disk: what it writes, what it reads back and what it does
 * with files it cannot use. Values live in memory until Save writes them to prefs.json in the data
 * directory, and Reload drops the memory copy and reads the file again, so most tests go through
 * Save and Reload or plant a file and then reload. The store is reached through static calls and
 * outlives a single test, so the fixture points it to a fresh directory first. Damaged files are
 * set aside and replaced, while unreadable ones are left untouched.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <functional>

#include "TempDir.h"
#include "engine/assets/Preferences.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct PreferencesTest : ::testing::Test {
    PreferencesTest() {
        App::SetDataDirectory(dir.path);
        // Drops whatever an earlier test left in the store's memory.
        Preferences::Reload();
    }
    test::TempDir dir;
    LogCapture log;
};

TEST_F(PreferencesTest, KeysKeepTheirTypeAcrossASave) {
    Preferences::SetString("Tamzo.SaveData", R"({"msaa":1})");
    Preferences::SetInt("levelIndex", 12);
    Preferences::SetFloat("volume", 0.1f);
    Preferences::SetInt("whole", 2);
    ASSERT_TRUE(Preferences::Save());
    EXPECT_FALSE(Preferences::Dirty());
    // The text is compared exactly. Keys stay in the order they were set, and JSON kept as a
    // string is escaped. The float is written as 0.1, not as its longer double form
    // 0.10000000149011612.
    EXPECT_EQ(dir.Read("prefs.json"),
              R"({"Tamzo.SaveData":"{\"msaa\":1}","levelIndex":12,"volume":0.1,"whole":2})");

    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("Tamzo.SaveData"), R"({"msaa":1})");
    EXPECT_EQ(Preferences::GetInt("levelIndex"), 12);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("volume"), 0.1f);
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
    // Reading the file again proves that the deletion was saved and not merely done in memory.
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("levelIndex"));
    EXPECT_EQ(Preferences::GetInt("killCount"), 40);
    Preferences::DeleteAll();
    EXPECT_FALSE(Preferences::HasKey("killCount"));
    ASSERT_TRUE(Preferences::Save());
    EXPECT_EQ(dir.Read("prefs.json"), "{}");
}

TEST_F(PreferencesTest, UnsavedChangesStayInMemoryOnly) {
    Preferences::SetInt("a", 1);
    EXPECT_TRUE(Preferences::Dirty());
    EXPECT_FALSE(std::filesystem::exists(dir.path / "prefs.json"));
    // Reload discards unsaved changes; with no file on disk the store is empty again.
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("a"));
}

TEST_F(PreferencesTest, ABrokenStoreIsSetAsideAndReplacedByAnEmptyOne) {
    // The last text starts with a zero byte, so its length is given: 3 bytes and the 8 of "
    // garbage" make 11. Without it the string would end before its first character. The second
    // text is valid JSON but not an object, and gets a reason of its own.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"levelIndex": 3, )", "not valid JSON"},
        {R"([1, 2, 3])", "not a JSON object"},
        {std::string("\x00\xff\xfe garbage", 11), "not valid JSON"},
    };
    for (auto& [text, why] : cases) {
        SCOPED_TRACE(why);
        dir.Write("prefs.json", text);
        log.Clear();
        Preferences::Reload();
        EXPECT_FALSE(Preferences::HasKey("levelIndex"));
        EXPECT_TRUE(log.Has(LogType::Error, "Preferences: " + (dir.path / "prefs.json").string() +
                                                " is damaged (" + why +
                                                "); starting with an empty store, the old file is kept as "
                                                "prefs.json.corrupt"));
        // The rounds share one directory, so this also shows that a later damaged file replaces
        // the .corrupt copy of the round before.
        EXPECT_EQ(dir.Read("prefs.json.corrupt"), text);
        Preferences::SetInt("levelIndex", 1);
        ASSERT_TRUE(Preferences::Save());
        Preferences::Reload();
        EXPECT_EQ(Preferences::GetInt("levelIndex"), 1);
    }
}

// A store that is there but cannot be read is not damaged: replacing it would lose every setting, the
// play time and the A/B groups. The run keeps its settings in memory and leaves the file alone.
TEST_F(PreferencesTest, AStoreThatCannotBeReadIsLeftAloneAndTheRunKeepsItsSettingsInMemory) {
    namespace fs = std::filesystem;
    const fs::path file = dir.path / "prefs.json";
    struct Case {
        const char* name;
        // Puts the unreadable thing at the store's path. The path must be free before it runs,
        // which the remove_all in the loop sees to.
        std::function<void()> make;
        const char* why;
    };
    const Case cases[] = {
        {"a folder", [&] { fs::create_directory(file); }, "it is a folder"},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "it is not a regular file"},
        {"no read permission",
         [&] {
             dir.Write("prefs.json", R"({"levelIndex": 3})");
             fs::permissions(file, fs::perms::none);
         },
         "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file);
        c.make();
        // Root can read a file whatever its permission bits say, so this case cannot be set up for
        // that user and is skipped.
        if (std::string(c.name) == "no read permission" && std::ifstream(file).good()) continue;  // root
        // Reads the type without opening the file, so it works on the pipe and on the file without
        // permissions.
        const fs::file_type before = fs::symlink_status(file).type();
        log.Clear();
        Preferences::Reload();
        EXPECT_TRUE(log.Has(LogType::Error, "Preferences: " + file.string() + " cannot be read (" + c.why +
                                                "); settings are kept in memory only this run and the "
                                                "file is left as it is. Check the file's permissions and "
                                                "the storage."));
        Preferences::SetInt("levelIndex", 5);
        EXPECT_FALSE(Preferences::Save());
        // The second failed save is there for the count below: the warning must not repeat at each
        // attempt.
        EXPECT_FALSE(Preferences::Save());
        EXPECT_EQ(log.Count(LogType::Warning), 1) << "the unsaved settings are reported once";
        EXPECT_EQ(Preferences::GetInt("levelIndex"), 5) << "the run goes on with its settings in memory";
        EXPECT_EQ(fs::symlink_status(file).type(), before);
        EXPECT_FALSE(fs::exists(dir.path / "prefs.json.corrupt"));
        std::error_code ec;
        // Gives the owner access again before the next round. The error_code overload does not
        // throw, and a failure is ignored.
        fs::permissions(file, fs::perms::owner_all, fs::perm_options::add, ec);
    }
    // A missing file is not an unreadable one: it counts as an empty store, so saving is allowed
    // again after the reload.
    fs::remove_all(file);
    Preferences::Reload();
    Preferences::SetInt("levelIndex", 6);
    EXPECT_TRUE(Preferences::Save()) << "a store that can be read again saves again";
}

// The kit keeps whole records as JSON text under one key: a number in its place is reported, not
// silently read as "no record".
TEST_F(PreferencesTest, AValueOfAnotherTypeThanTheOneReadIsReported) {
    // Covers both directions: a number where text is read, and text where a number is read. The
    // text "7" is not converted, so GetInt gives the default of -1.
    dir.Write("prefs.json", R"({"Tamzo.HyperCasual.SystemService.SaveData": 5, "levelIndex": "7"})");
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("Tamzo.HyperCasual.SystemService.SaveData"), "");
    EXPECT_EQ(Preferences::GetInt("levelIndex", -1), -1);
    EXPECT_TRUE(
        log.Has(LogType::Warning, "Preferences: the key 'Tamzo.HyperCasual.SystemService.SaveData' of " +
                                      (dir.path / "prefs.json").string() +
                                      " holds a number where text is read; it reads as the default, "
                                      "and a later save replaces it"));
    EXPECT_TRUE(log.HasContaining(LogType::Warning, "the key 'levelIndex' of "));
    EXPECT_EQ(Preferences::GetString("missing", "none"), "none");
    // One warning for each of the two mismatched reads, none for the missing key.
    EXPECT_EQ(log.Count(LogType::Warning), 2) << "an absent key is no fault";
}

TEST_F(PreferencesTest, ValuesOfOtherKindsAreDroppedOneByOne) {
    // An array and a boolean are kinds the store does not hold. Each is dropped with its own
    // warning, and the other entries of the same file survive.
    dir.Write("prefs.json", R"({"ok": 1, "list": [1], "flag": true, "name": "x"})");
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("ok"), 1);
    EXPECT_EQ(Preferences::GetString("name"), "x");
    EXPECT_FALSE(Preferences::HasKey("list"));
    EXPECT_FALSE(Preferences::HasKey("flag"));
    EXPECT_EQ(log.Count(LogType::Warning), 2);
}

TEST_F(PreferencesTest, RefusesNonFiniteFloats) {
    // A good value is stored first, to show that the refused one neither replaces nor removes it.
    Preferences::SetFloat("f", 2.0f);
    Preferences::SetFloat("f", std::nanf(""));
    EXPECT_FLOAT_EQ(Preferences::GetFloat("f"), 2.0f);
    EXPECT_TRUE(log.Has(LogType::Error, "Preferences.SetFloat: refused a NaN or infinite value for 'f'"));
}

TEST_F(PreferencesTest, RefusesKeysAndTextThatAreNotUtf8AndStillSaves) {
    // Such a value used to make Save throw out of the store (the file is JSON, which holds only UTF-8).
    const char* const notText[] = {"\x81", "abc\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"};
    for (const char* value : notText) {
        log.Clear();
        Preferences::SetString("name", value);
        EXPECT_FALSE(Preferences::HasKey("name")) << value;
        EXPECT_TRUE(log.HasContaining(LogType::Error, "Preferences.SetString: refused a value for 'name'"));
        Preferences::SetInt(value, 1);
        EXPECT_FALSE(Preferences::HasKey(value));
    }
    // Text outside ASCII is accepted when it is valid UTF-8. That Save succeeds also shows that
    // nothing from the refused calls stayed in the store.
    Preferences::SetString("name", "Grüße 👋");
    EXPECT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("name"), "Grüße 👋");
}

TEST_F(PreferencesTest, ANewDataDirectoryHasItsOwnStore) {
    Preferences::SetInt("a", 1);
    ASSERT_TRUE(Preferences::Save());
    test::TempDir other;
    // No Reload follows: changing the directory is enough for the next access to use the other
    // store.
    App::SetDataDirectory(other.path);
    EXPECT_FALSE(Preferences::HasKey("a"));
    // Going back reads the first store's saved value again, and it leaves the data directory valid
    // before `other` goes out of scope.
    App::SetDataDirectory(dir.path);
    EXPECT_EQ(Preferences::GetInt("a"), 1);
}

}  // namespace
}  // namespace engine
