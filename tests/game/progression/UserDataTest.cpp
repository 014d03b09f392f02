/*
 * Checks how the player's progress is stored, loaded, repaired and migrated, and which hands each
 * skin group offers. Most tests put a file in place, either through the game's own Encode or as
 * raw bytes, call UserData::Load, and then look at the record, the log and what is left on disk.
 * The data directory, the resource root and the preferences are shared by the whole process, so
 * the fixture resets them around each test. The later tests work on the byte layout, the file name
 * rules and the hand tables directly, without that fixture.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/Preferences.h"
#include "engine/assets/Resources.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "game/progression/LocalSaveDataUtility.h"
#include "game/progression/MasterData.h"
#include "game/progression/UserData.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogType;

// A fresh data directory per test, with the shipped assets as the resource root.
class UserDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep test runs that happen side by side out of each
        // other's files.
        dir = fs::temp_directory_path() / ("fistful-userdata-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same name may have left, so each test starts
        // without a progress file.
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::App::SetDataDirectory(dir);
        engine::Resources::SetRoot(FISTFUL_SOURCE_ASSETS);
        engine::Preferences::DeleteAll();
        // Saved as well as cleared: an old key still in storage would be migrated by the first
        // Load and change its result.
        ASSERT_TRUE(engine::Preferences::Save());
    }
    void TearDown() override {
        engine::Preferences::DeleteAll();
        ASSERT_TRUE(engine::Preferences::Save());
        fs::remove_all(dir);
    }
    fs::path File() const { return dir / "user_data.txt"; }
    // A missing file gives an empty vector, not an error.
    std::vector<uint8_t> ReadFile() const {
        std::ifstream in(File(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteFile(const std::vector<uint8_t>& bytes) const {
        std::ofstream out(File(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Stores `json` as the progress file, scrambled as the game writes it.
    void StoreJson(const std::string& json, int32_t salt = 0x1234abcd) const {
        // With the salt fixed, the same JSON gives the same bytes each time. The text is not
        // checked here, so tests can store broken or outdated records.
        WriteFile(LocalSaveDataUtility::Encode(json, UserData::_key(), salt));
    }
    std::string DecodedFile() const {
        auto text = LocalSaveDataUtility::Decode(ReadFile(), UserData::_key());
        // Decode has no value when the file is too short to hold a salt. The placeholder then
        // shows up in the failure message.
        return text.value_or("<short>");
    }
    fs::path dir;
};

TEST_F(UserDataTest, KeySettingIsEightAsciiLettersAndDigits) {
    auto key = UserData::_key();
    ASSERT_EQ(key.size(), 8u);
    EXPECT_TRUE(IsValidScrambleKey(std::string(key.begin(), key.end())));
    // The bad keys fail by length or by character: "abc-1234" has eight characters but one is a
    // dash. The last has eight bytes, two of which form a single accented letter. Its literal is
    // split because the f after \xa9 would otherwise be read as another hex digit.
    for (const char* bad : {"", "short", "nine_char", "abc-1234", "abcdefghi",
                            "abcd\xc3\xa9"
                            "fg"})
        EXPECT_FALSE(IsValidScrambleKey(bad)) << bad;
}

TEST_F(UserDataTest, FileIsSaltThenScrambledCompactJsonInDeclaredOrder) {
    // The version is not set here, yet the text below contains 1: it comes from the record's
    // initial value.
    UserData data;
    data.handName = "HandCat";
    data.level = 7;
    data.killCount = 30;
    data.handNames = {"HandPunch", "HandCat"};
    data.skippedHandNames = {"HandRobot"};
    data.Save();
    std::vector<uint8_t> bytes = ReadFile();
    ASSERT_GE(bytes.size(), 4u);
    // Unscramble by hand from the layout: salt little-endian, per-file key = key XOR salt bytes.
    auto key = UserData::_key();
    std::string text;
    for (size_t j = 4; j < bytes.size(); ++j) {
        // The key repeats every 8 bytes and the salt every 4, both counted from the first byte
        // after the salt. For j = 9 the offset is 5, so key[5] is combined with salt byte 1; j =
        // 12 starts again at key[0].
        uint8_t fileKey = key[(j - 4) % 8] ^ bytes[((j - 4) % 8) % 4];
        text.push_back(static_cast<char>(bytes[j] ^ fileKey));
    }
    // The whole text is compared, so a changed member order, an added space or a new member fails
    // here.
    EXPECT_EQ(
        text,
        R"({"handName":"HandCat","level":7,"version":1,"killCount":30,"handNames":["HandPunch","HandCat"],)"
        R"("skippedHandNames":["HandRobot"]})");
}

TEST_F(UserDataTest, TwoSavesDifferButLoadEqual) {
    UserData data;
    data.handName = "HandPunch";
    data.level = 3;
    data.handNames = {"HandPunch"};
    data.Save();
    std::vector<uint8_t> first = ReadFile();
    data.Save();
    std::vector<uint8_t> second = ReadFile();
    EXPECT_NE(first, second) << "each save draws a new salt";
    UserData a, b;
    // Each file is put back in turn, showing that it can be read with nothing but the key and its
    // own salt.
    WriteFile(first);
    ASSERT_TRUE(LocalSaveDataUtility::TryLoad(UserData::_fileName, UserData::_key(), a));
    WriteFile(second);
    ASSERT_TRUE(LocalSaveDataUtility::TryLoad(UserData::_fileName, UserData::_key(), b));
    EXPECT_EQ(a, data);
    EXPECT_EQ(b, data);
    EXPECT_FALSE(fs::exists(dir / "user_data.txt.tmp")) << "no temporary file is left behind";
}

TEST_F(UserDataTest, FirstStartMigratesOldPreferenceKeys) {
    engine::Preferences::SetInt("levelIndex", 12);
    engine::Preferences::SetInt("killCount", 40);
    ASSERT_TRUE(engine::Preferences::Save());
    UserData data = UserData::Load();
    EXPECT_EQ(data.level, 12);
    EXPECT_EQ(data.killCount, 40);
    // The old keys must go once they have been taken over.
    EXPECT_FALSE(engine::Preferences::HasKey("levelIndex"));
    EXPECT_FALSE(engine::Preferences::HasKey("killCount"));
    ASSERT_TRUE(fs::exists(File()));
    // Load itself has to store the migrated record. With the old keys gone, a record held only in
    // memory would be lost at the next start.
    EXPECT_NE(DecodedFile().find(R"("level":12)"), std::string::npos) << DecodedFile();
}

TEST_F(UserDataTest, StoredRecordIsKeptAndOldKeysIgnored) {
    StoreJson(R"({"handName":"HandCat","level":5,"version":1,"killCount":9,"handNames":["HandCat"]})");
    // Differs from the stored level 5, so a migration that ran by mistake would be seen in the
    // result.
    engine::Preferences::SetInt("levelIndex", 12);
    UserData data = UserData::Load();
    EXPECT_EQ(data.level, 5);
    EXPECT_EQ(data.killCount, 9);
    EXPECT_EQ(data.handName, "HandCat");
    EXPECT_TRUE(data.skippedHandNames.empty()) << "a missing member keeps its initial value";
    EXPECT_TRUE(engine::Preferences::HasKey("levelIndex")) << "migration runs for fresh records only";
}

TEST_F(UserDataTest, UnusableFilesAreKeptAsideAndAFreshRecordIsSavedAtOnce) {
    // One kind of unusable file: its bytes, whether an exception is logged, and the name it is
    // kept under. The defaults describe a damaged file; the older-version rows replace both.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool logsException;
        const char* keptAs = "user_data.txt.corrupt";
        const char* warning = nullptr;  // the line that says what was done, when it is not an exception
    };
    auto scrambled = [](const std::string& json) {
        // Scrambled correctly, so these rows get past the decoding and fail on their content.
        return LocalSaveDataUtility::Encode(json, UserData::_key(), 77);
    };
    const char* tooOld = "older than this game reads (1 and later); it is kept as ";
    // The rows go from no file, through too few bytes and a salt with no text, to JSON that is
    // wrong or of the wrong kind. Version -1 ends in "version--1" because the number follows a
    // dash. The last row is well-formed JSON, but its name alone is as long as the size limit, so
    // the file is over it.
    std::vector<Case> cases = {
        {"missing", {}, false},
        {"three bytes", {1, 2, 3}, true},
        {"salt only", {1, 2, 3, 4}, true},
        {"not json", scrambled("level 5"), true},
        {"json array", scrambled("[1,2]"), true},
        // A record of an older game is not damage: kept under a name that says so, and reported.
        {"version 0", scrambled(R"({"level":7,"version":0})"), false, "user_data.txt.version-0", tooOld},
        {"version -1", scrambled(R"({"level":5,"version":-1})"), false, "user_data.txt.version--1", tooOld},
        {"over the size limit",
         scrambled(R"({"level":5,"handName":")" + std::string(LocalSaveDataUtility::kMaxFileBytes, 'x') +
                   "\"}"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one directory, so both the progress file and the copy set aside earlier
        // are removed first.
        fs::remove(File());
        fs::remove(dir / c.keptAs);
        bool missing = std::string(c.name) == "missing";
        if (!missing) WriteFile(c.bytes);
        LogCapture log;
        UserData data = UserData::Load();
        // Whatever was wrong with the file, the game goes on with a record equal to a new one.
        EXPECT_EQ(data, UserData{});
        EXPECT_EQ(log.Count(LogType::Exception) > 0, c.logsException);
        if (c.warning) {
            EXPECT_TRUE(log.HasContaining(LogType::Warning, c.warning));
            EXPECT_TRUE(log.HasContaining(LogType::Warning, std::string("kept as ") + c.keptAs));
        }
        UserData reread;
        // Reads the file again, to show that the new record was written during Load and not only
        // returned.
        EXPECT_TRUE(LocalSaveDataUtility::TryLoad(UserData::_fileName, UserData::_key(), reread));
        if (missing) {
            // A first start is normal: nothing is set aside and no warning is logged.
            EXPECT_FALSE(fs::exists(dir / "user_data.txt.corrupt"));
            EXPECT_EQ(log.Count(LogType::Warning), 0);
        } else {
            std::ifstream in(dir / c.keptAs, std::ios::binary);
            std::vector<uint8_t> kept{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            EXPECT_TRUE(kept == c.bytes) << "the old bytes are kept beside the fresh record";
        }
    }
}

// A progress file linked to another place is read through the link, but a save never writes through
// it: the link is replaced by a plain file and its target keeps what it held. Said once, at the load.
TEST_F(UserDataTest, ALinkedProgressFileIsReadAndReplacedByAPlainFileOnSave) {
    const fs::path target = dir / "elsewhere.txt";
    StoreJson(R"({"level":9,"version":1})");
    // The stored file is moved away and a link put in its old place, so the record can be reached
    // only through the link.
    fs::rename(File(), target);
    fs::create_symlink(target, File());
    LogCapture log;
    UserData data = UserData::Load();
    EXPECT_EQ(data.level, 9);
    EXPECT_TRUE(
        log.HasContaining(LogType::Warning, "' is a symbolic link to '" + target.string() +
                                                "'; its record is read, and saving replaces the link"));
    // ClearLevel saves by itself, so no Save call is needed before the file is looked at: level 9
    // becomes 10.
    data.ClearLevel();
    EXPECT_FALSE(fs::is_symlink(File()));
    EXPECT_NE(DecodedFile().find(R"("level":10)"), std::string::npos);
    // Reads the target by its own path and decodes it, since File() now names a separate plain
    // file.
    auto old = LocalSaveDataUtility::Decode(
        std::vector<uint8_t>(std::istreambuf_iterator<char>(std::ifstream(target, std::ios::binary).rdbuf()),
                             std::istreambuf_iterator<char>()),
        UserData::_key());
    ASSERT_TRUE(old);
    EXPECT_NE(old->find(R"("level":9)"), std::string::npos) << "the link's target is never written";
}

TEST_F(UserDataTest, AFileThatExistsButCannotBeReadIsNeverOverwritten) {
    // Each row builds one kind of obstacle at the progress file's path.
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    // The second row links the file name to itself, so following the link never reaches a file.
    const Case cases[] = {
        {"a folder in its place", [&] { fs::create_directory(File()); }},
        {"a link loop", [&] { fs::create_symlink(File().filename(), File()); }},
        {"no read permission",
         [&] {
             StoreJson(R"({"level":9,"version":1})");
             fs::permissions(File(), fs::perms::none);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(File());
        c.make();
        // Permission bits do not stop root from reading. The row is skipped when the file opens
        // all the same, because it would then be an ordinary load.
        if (std::string(c.name) == "no read permission" && std::ifstream(File()).good()) continue;  // root
        // symlink_status looks at the entry itself. A status that follows links would fail on the
        // loop and could not show that the link is still there.
        fs::file_status before = fs::symlink_status(File());
        LogCapture log;
        UserData data = UserData::Load();
        EXPECT_EQ(data.level, 0) << "the run plays on with a record in memory";
        EXPECT_TRUE(log.HasContaining(LogType::Error, "progress is kept in memory only this run"));
        // The level changes in memory, but the explicit Save must still refuse: a record that
        // could not be read may hold more progress than this one.
        data.ClearLevel();
        EXPECT_FALSE(data.Save());
        EXPECT_EQ(fs::symlink_status(File()).type(), before.type()) << "the file is left as it is";
        EXPECT_FALSE(fs::exists(dir / "user_data.txt.corrupt"));
        std::error_code ec;
        // Gives the owner access again after the row without permissions. The error code takes the
        // failure this call meets on the link loop, where the other overload would throw.
        fs::permissions(File(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
}

TEST_F(UserDataTest, BadMembersKeepTheirInitialValuesAndTheRestIsKept) {
    // The level is a string and is not converted, even though it holds digits. In handNames only
    // the element at index 1 is wrong, but the whole list falls back to empty; the members around
    // them still load.
    StoreJson(R"({"handName":"HandCat","level":"7","version":1,"killCount":9,)"
              R"("handNames":["HandCat",3],"skippedHandNames":["HandRobot"]})");
    LogCapture log;
    UserData data = UserData::Load();
    EXPECT_EQ(data.handName, "HandCat");
    EXPECT_EQ(data.level, 0);
    EXPECT_EQ(data.killCount, 9);
    EXPECT_TRUE(data.handNames.empty());
    EXPECT_EQ(data.skippedHandNames, std::vector<std::string>{"HandRobot"});
    EXPECT_TRUE(log.HasContaining(LogType::Warning, "'level': expected a whole number"));
    EXPECT_TRUE(log.HasContaining(LogType::Warning, "'handNames': element 1: expected a string"));
    // Single bad members do not make the file corrupt, so nothing is set aside.
    EXPECT_FALSE(fs::exists(dir / "user_data.txt.corrupt"));

    // 99999999999 is a whole number but larger than 2147483647, the most a 32-bit level can hold.
    StoreJson(R"({"level":99999999999,"version":1,"killCount":4})");
    data = UserData::Load();
    EXPECT_EQ(data.level, 0) << "out of range";
    EXPECT_EQ(data.killCount, 4);
}

TEST_F(UserDataTest, LegacyKeysAreRemovedOnlyAfterTheRecordIsSaved) {
    engine::Preferences::SetInt("levelIndex", 12);
    engine::Preferences::SetInt("killCount", 40);
    ASSERT_TRUE(engine::Preferences::Save());
    // A directory with the temporary file's name stands in the way of the save.
    fs::create_directory(dir / "user_data.txt.tmp");  // the save fails
    {
        LogCapture log;
        // The migrated level is still used for this run, although it could not be stored.
        EXPECT_EQ(UserData::Load().level, 12);
    }
    // Reads the preferences again from storage, so the checks see what the next start would find
    // and not values left in memory.
    engine::Preferences::Reload();
    EXPECT_EQ(engine::Preferences::GetInt("levelIndex"), 12) << "kept for the next start";
    EXPECT_EQ(engine::Preferences::GetInt("killCount"), 40);

    fs::remove(dir / "user_data.txt.tmp");
    UserData data = UserData::Load();
    EXPECT_EQ(data.level, 12);
    EXPECT_EQ(data.killCount, 40);
    engine::Preferences::Reload();
    EXPECT_FALSE(engine::Preferences::HasKey("levelIndex"));
    EXPECT_FALSE(engine::Preferences::HasKey("killCount"));
    // The old keys are gone by now, so this 12 can only come from the progress file.
    EXPECT_EQ(UserData::Load().level, 12);
}

TEST_F(UserDataTest, CountersSaturateAtTheirLimit) {
    // Both counters start at the largest 32-bit value. One more would overflow, which is undefined
    // for signed integers, so AddKill and ClearLevel have to stop there.
    StoreJson(R"({"level":2147483647,"version":1,"killCount":2147483647})");
    UserData data = UserData::Load();
    data.AddKill();
    data.ClearLevel();
    EXPECT_EQ(data.killCount, INT_MAX);
    EXPECT_EQ(data.level, INT_MAX);
    EXPECT_EQ(UserData::Load().level, INT_MAX);

    StoreJson(R"({"level":1,"version":1,"killCount":-5})");
    EXPECT_EQ(UserData::Load().killCount, 0) << "a count saved negative by an old build is repaired";
}

TEST_F(UserDataTest, NegativeLevelLoadsAsZeroAndIsRewritten) {
    StoreJson(R"({"handName":"HandPunch","level":-3,"version":1})");
    EXPECT_EQ(UserData::Load().level, 0);
    // The repaired value is in the file after Load alone; nothing in the test saves it.
    EXPECT_NE(DecodedFile().find(R"("level":0)"), std::string::npos);
}

TEST_F(UserDataTest, NullMembersKeepTheirInitialValues) {
    // An explicit null is treated like a missing member, both for a string and for a list.
    StoreJson(R"({"handName":null,"level":4,"version":1,"handNames":null})");
    UserData data = UserData::Load();
    EXPECT_EQ(data.level, 4);
    EXPECT_EQ(data.handName, "");
    EXPECT_TRUE(data.handNames.empty());
}

TEST_F(UserDataTest, ValidateDropsUnknownAndDuplicateHandsPerSkinGroup) {
    // What was stored, and what has to be left once the record is checked against one skin group.
    struct Case {
        const char* skin;
        std::vector<std::string> stored;
        std::string storedHand;
        std::vector<std::string> owned;
        std::string hand;
    };
    // Owned hands keep the order in which they first appear: Cat, Punch, Cat, NoSuch becomes Cat,
    // Punch. If none is left, HandPunch is given. A hand in use that is no longer owned is
    // replaced by one that is, as in the HandOct row. An unknown group behaves like the group with
    // one hand.
    const Case cases[] = {
        {"v022_On",
         {"HandCat", "HandPunch", "HandCat", "HandNoSuch"},
         "HandCat",
         {"HandCat", "HandPunch"},
         "HandCat"},
        {"v022_Off", {"HandCat", "HandRobot"}, "HandCat", {"HandPunch"}, "HandPunch"},
        {"v022_Off", {"HandPunch", "HandCat"}, "HandCat", {"HandPunch"}, "HandPunch"},
        {"v022_On", {}, "", {"HandPunch"}, "HandPunch"},
        {"v023_On_Add4", {"HandOct", "HandOct"}, "HandMissing", {"HandOct"}, "HandOct"},
        {"v022_On", {"HandOct"}, "HandOct", {"HandPunch"}, "HandPunch"},
        {"unknown group", {"HandCat"}, "HandCat", {"HandPunch"}, "HandPunch"},
    };
    for (const Case& c : cases) {
        UserData data;
        data.handNames = c.stored;
        data.handName = c.storedHand;
        data.skippedHandNames = {"HandNoSuch"};
        data.Validate(MasterData(c.skin));
        EXPECT_EQ(data.handNames, c.owned) << c.skin;
        EXPECT_EQ(data.handName, c.hand) << c.skin;
        EXPECT_EQ(data.skippedHandNames, std::vector<std::string>{"HandNoSuch"})
            << "skipped hands are not validated";
    }
}

TEST_F(UserDataTest, ClearAndFailLevel) {
    UserData data = UserData::Load();
    data.ClearLevel();
    data.ClearLevel();
    data.FailLevel();
    // Two clears from level 0 give 2, and the failed level takes nothing back.
    EXPECT_EQ(data.level, 2);
    // Loaded while data still exists, so the 2 comes from the file that the clears wrote.
    EXPECT_EQ(UserData::Load().level, 2);
    data.Delete();
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(UserDataTest, FailedWriteKeepsThePreviousFile) {
    UserData data = UserData::Load();
    data.level = 4;
    data.Save();
    // Taken after the good save of level 4; the failed save below must leave exactly these bytes.
    std::vector<uint8_t> before = ReadFile();
    fs::create_directory(dir / "user_data.txt.tmp");  // the temporary file cannot be created
    LogCapture log;
    data.level = 5;
    data.Save();
    // The failure is logged as an exception but does not leave Save, so the caller carries on.
    EXPECT_TRUE(log.HasContaining(LogType::Exception, "LocalSaveDataUtility.Save"));
    EXPECT_EQ(ReadFile(), before);
}

TEST(LocalSaveDataUtilityTest, XorAndSaltLayout) {
    std::vector<uint8_t> data{1, 2, 3, 4, 5};
    std::vector<uint8_t> key{0xff, 0x0f};
    // The key is shorter than the data and repeats: 1, 3 and 5 are combined with 0xff, 2 and 4
    // with 0x0f. For example, 2 ^ 0x0f is 0x0d.
    EXPECT_EQ(LocalSaveDataUtility::XOR(data, key), (std::vector<uint8_t>{0xfe, 0x0d, 0xfc, 0x0b, 0xfa}));
    EXPECT_TRUE(LocalSaveDataUtility::XOR({}, key).empty());
    // An empty key gives an empty result, not the data unchanged.
    EXPECT_TRUE(LocalSaveDataUtility::XOR(data, {}).empty());

    std::vector<uint8_t> k8{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    auto bytes = LocalSaveDataUtility::Encode("xyz", k8, -2);  // 0xfffffffe little-endian
    // Four salt bytes and three of text: the layout has no length field or terminator.
    ASSERT_EQ(bytes.size(), 7u);
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4)),
              (std::vector<uint8_t>{0xfe, 0xff, 0xff, 0xff}));
    // Each text byte is combined with a key byte and a salt byte: 'x' ^ 'a' is 0x19, and with 0xfe
    // it becomes 0xe7. The next byte uses 'b' and the second salt byte.
    EXPECT_EQ(bytes[4], 'x' ^ 'a' ^ 0xfe);
    EXPECT_EQ(bytes[5], 'y' ^ 'b' ^ 0xff);
    EXPECT_EQ(LocalSaveDataUtility::Decode(bytes, k8), std::optional<std::string>("xyz"));
    // Three bytes cannot hold the salt, which is reported as no value and not as an empty text.
    EXPECT_EQ(LocalSaveDataUtility::Decode(std::vector<uint8_t>{1, 2, 3}, k8), std::nullopt);
}

TEST(LocalSaveDataUtilityTest, RefusesFileNamesThatAreNotPlainNames) {
    std::vector<uint8_t> key{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    // Parent folders, absolute paths, either kind of slash and the empty name are refused, so a
    // save name cannot point outside the data directory. Exists refuses the same names as
    // SaveText.
    for (const char* name : {"../escape.txt", "/tmp/abs.txt", "a/b.txt", "", "..", "a\\b"}) {
        LogCapture log;
        EXPECT_FALSE(LocalSaveDataUtility::SaveText("{}", name, key)) << name;
        EXPECT_FALSE(LocalSaveDataUtility::Exists(name)) << name;
    }
}

TEST(MasterDataTest, TablesPerSkinGroup) {
    // The expected table of one group. second is null where the table holds a single hand, which
    // skips the checks on the second entry.
    struct Case {
        const char* skin;
        size_t count;
        const char* second;
        int secondAdLevel;
        const char* last;
    };
    // The last row differs from "v022_On" only in case and gets the one-hand table, so group names
    // are matched exactly.
    const Case cases[] = {
        {"v022_Off", 1, nullptr, 0, "HandPunch"},
        {"v022_On", 8, "HandRobot", 30, "HandCrab"},
        {"v023_On_Add4", 12, "HandRobot", 30, "HandElephantNose"},
        {"v023_On_Add4_2", 12, "HandMiton", 30, "HandOct"},
        {"V022_ON", 1, nullptr, 0, "HandPunch"},
    };
    for (const Case& c : cases) {
        MasterData master(c.skin);
        ASSERT_EQ(master.hands.size(), c.count) << c.skin;
        EXPECT_EQ(master.hands[0].name, "HandPunch");
        EXPECT_EQ(master.hands[0].adLevel, -1);
        if (c.second) {
            EXPECT_EQ(master.hands[1].name, c.second);
            EXPECT_EQ(master.hands[1].adLevel, c.secondAdLevel);
        }
        EXPECT_EQ(master.hands.back().name, c.last);
        // Ad levels rise by 30 with the position, so the last of 8 hands is at 7 * 30 = 210 and
        // the last of 12 at 330. With one hand the last is also the first, whose level is -1: 0 *
        // 30 - 1.
        EXPECT_EQ(master.hands.back().adLevel, static_cast<int>(c.count - 1) * 30 + (c.count == 1 ? -1 : 0));
    }
}

}  // namespace
}  // namespace game
