/*
 * Runs AtomicFile and Preferences on a file system held in memory and checks that they meet the
 * same outcomes as on a disk: files replaced whole, folders in the way, denied access and damaged
 * content. Tests set up a state with Put, PutOther, Deny or CreateDirectories, run the code, then
 * look at the result with Get or Status. Paths lie under /m, and some tests end by checking that
 * no such folder has appeared on the real disk.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/MemoryFileSystem.h"
#include "engine/assets/Preferences.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(MemoryFileSystemTest, AtomicWritesLandWholeAndAFailedOneLeavesTheOldFile) {
    MemoryFileSystem files;
    ASSERT_TRUE(AtomicFile::Write("/m/data/a.txt", "first", files));
    EXPECT_EQ(files.Get("/m/data/a.txt"), "first");
    // Get gives an empty result for a missing file, so this shows that the temp file is gone after
    // a successful write.
    EXPECT_FALSE(files.Get(AtomicFile::TempPathFor("/m/data/a.txt")));
    ASSERT_TRUE(AtomicFile::Write("/m/data/a.txt", "second", files));
    EXPECT_EQ(files.Get("/m/data/a.txt"), "second");

    // A folder where the file should go: the write fails and leaves no temp file behind.
    std::string error;
    ASSERT_TRUE(files.CreateDirectories("/m/data/b.txt", error));
    EXPECT_FALSE(AtomicFile::Write("/m/data/b.txt", "x", files));
    EXPECT_FALSE(files.Get(AtomicFile::TempPathFor("/m/data/b.txt")));
    // A file where a folder should be.
    EXPECT_FALSE(AtomicFile::Write("/m/data/a.txt/c.txt", "x", files));
    EXPECT_EQ(files.Get("/m/data/a.txt"), "second");
    EXPECT_FALSE(fs::exists("/m"));  // nothing reached the disk
}

TEST(MemoryFileSystemTest, ReadsSayWhatIsThereAndWhyItCannotBeRead) {
    MemoryFileSystem files;
    files.Put("/m/file", "12345");
    files.PutOther("/m/pipe");
    files.Put("/m/locked", "x");
    files.Deny("/m/locked");
    struct Case {
        const char* path;
        FileType type;
        ReadOutcome read;
        size_t limit;
    };
    // The limit is inclusive: five bytes can be read with limit 5 and are too large for 4. A
    // missing path is no error for Status, which reports it as Missing. A folder fails in the
    // read, whereas a denied or missing file fails at opening. Denying a file does not hide its
    // type.
    const Case cases[] = {
        {"/m/file", FileType::Regular, ReadOutcome::Read, 5},
        {"/m/file", FileType::Regular, ReadOutcome::TooLarge, 4},
        {"/m/./file", FileType::Regular, ReadOutcome::Read, 5},
        {"/m", FileType::Directory, ReadOutcome::Failed, 5},
        {"/m/pipe", FileType::Other, ReadOutcome::Read, 5},
        {"/m/locked", FileType::Regular, ReadOutcome::CannotOpen, 5},
        {"/m/none", FileType::Missing, ReadOutcome::CannotOpen, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " limit " + std::to_string(c.limit));
        FileStatus status;
        std::string data, error;
        ASSERT_TRUE(files.Status(c.path, true, status, error));
        EXPECT_EQ(status.type, c.type);
        EXPECT_EQ(files.ReadAll(c.path, c.limit, data, error), c.read);
        // The pipe is read successfully too, but has no content, so only regular files are
        // expected to deliver the text.
        if (c.read == ReadOutcome::Read && c.type == FileType::Regular) {
            EXPECT_EQ(data, "12345");
        } else {
            EXPECT_TRUE(data.empty());
        }
    }
}

// The preference store reads and writes only through its file system: on the memory one its damaged
// and unreadable files are handled as on a disk.
struct PreferencesInMemoryTest : ::testing::Test {
    PreferencesInMemoryTest() {
        App::SetDataDirectory("/m/data");
        // The store keeps a pointer to this member. Members are built before the constructor body
        // runs, so it is ready by now.
        Preferences::SetFileSystem(&files);
    }
    ~PreferencesInMemoryTest() override {
        // Must happen here, while `files` still exists; after the destructor body the member is
        // gone and the store's pointer would dangle.
        Preferences::SetFileSystem(nullptr);
        App::SetDataDirectory({});
    }
    MemoryFileSystem files;
    LogCapture log;
    const fs::path file = "/m/data/prefs.json";
};

TEST_F(PreferencesInMemoryTest, SavesReadsAndKeepsADamagedStoreAside) {
    files.Put(file, R"({"levelIndex": 4})");
    // Put changes the file behind the store's back, so the store has to be told to read it again.
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("levelIndex"), 4);
    Preferences::SetInt("killCount", 9);
    ASSERT_TRUE(Preferences::Save());
    // Keys keep their order of insertion; sorted by name, killCount would come first.
    EXPECT_EQ(files.Get(file), R"({"levelIndex":4,"killCount":9})");

    files.Put(file, "{not json");
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("levelIndex"));
    EXPECT_EQ(files.Get("/m/data/prefs.json.corrupt"), "{not json");
    EXPECT_TRUE(log.HasContaining(LogType::Error, "is damaged (not valid JSON)"));
    EXPECT_FALSE(fs::exists("/m"));
}

TEST_F(PreferencesInMemoryTest, AStoreThatCannotBeReadIsNeverReplaced) {
    std::string error;
    files.Put(file, R"({"levelIndex": 4})");
    files.Deny(file);
    Preferences::Reload();
    EXPECT_TRUE(log.HasContaining(LogType::Error,
                                  "cannot be read (cannot open /m/data/prefs.json: Permission denied)"));
    // The new value is accepted in memory, but Save must refuse, because it would overwrite
    // settings that could not be read.
    Preferences::SetInt("levelIndex", 5);
    EXPECT_FALSE(Preferences::Save());
    // Get still sees the denied file. The space after the colon shows that the file was not
    // rewritten, since Save writes compact JSON.
    EXPECT_EQ(files.Get(file), R"({"levelIndex": 4})");

    files.Clear();
    // Puts a folder at the store's own path, a second way to be unreadable; it must still be a
    // folder after the refused save.
    ASSERT_TRUE(files.CreateDirectories(file, error));
    Preferences::Reload();
    EXPECT_TRUE(log.HasContaining(LogType::Error, "cannot be read (it is a folder)"));
    EXPECT_FALSE(Preferences::Save());
    FileStatus status;
    ASSERT_TRUE(files.Status(file, false, status, error));
    EXPECT_EQ(status.type, FileType::Directory);
}

}  // namespace
}  // namespace engine
