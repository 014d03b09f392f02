/*
 * Drives the atomic file writer, the preferences store and JSON records through a file system that
 * fails at a chosen step, and checks that the old contents outlive a write that stops before its
 * rename succeeds. The fault table pairs a fault with the exact steps expected, and three tests
 * loop over it with a new folder on every pass. Preferences are reached through static calls, so
 * their fixture points them at its own folder and file system and detaches the latter at the end.
 */
#include <gtest/gtest.h>

#include <functional>

#include "FaultyFileSystem.h"
#include "TempDir.h"
#include "engine/assets/AtomicFile.h"
#include "engine/assets/Preferences.h"
#include "engine/assets/Record.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using Fault = test::FaultyFileSystem::Fault;

struct FaultCase {
    Fault fault;
    const char* name;
    // Compared for equality with the recorded log, so an extra call fails the test just as a
    // missing one does. After a failed write the log must still hold "close" (the descriptor is
    // released) but no "sync".
    std::vector<std::string> steps;  // what the writer may do before it stops
};

// Every step that can fail before the rename, and the rename itself: none of them renames
// (except the failing rename), and all leave the previous file in place.
const FaultCase kFaults[] = {
    {Fault::Open, "open", {"open"}},
    {Fault::Write, "write", {"open", "write", "close"}},
    {Fault::DiskFull, "disk full", {"open", "write", "close"}},
    {Fault::Sync, "fsync", {"open", "write", "sync", "close"}},
    {Fault::Close, "close", {"open", "write", "sync", "close"}},
    {Fault::Rename, "rename", {"open", "write", "sync", "close", "rename"}},
};

TEST(AtomicFileTest, ReplacesTheFileInOrder) {
    test::TempDir dir;
    test::FaultyFileSystem fs;
    // Neither folder exists yet, so the writer has to create the parents itself.
    auto file = dir.path / "new/folder/data.json";
    ASSERT_TRUE(AtomicFile::Write(file, "first", fs).Ok());
    ASSERT_TRUE(AtomicFile::Write(file, "second", fs).Ok());
    EXPECT_EQ(dir.Read("new/folder/data.json"), "second");
    // The log is not cleared between the two writes, so it holds both runs: six steps each, with
    // the file synced before the rename and the folder synced after it.
    EXPECT_EQ(fs.steps, (std::vector<std::string>{"open", "write", "sync", "close", "rename", "syncdir",
                                                  "open", "write", "sync", "close", "rename", "syncdir"}));
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::TempPathFor(file)));
}

TEST(AtomicFileTest, AFailedStepNeverRenamesAndKeepsThePreviousFile) {
    for (const FaultCase& c : kFaults) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        dir.Write("data.json", "previous");
        test::FaultyFileSystem fs;
        fs.fault = c.fault;
        WriteResult result = AtomicFile::Write(dir.path / "data.json", "replacement", fs);
        EXPECT_FALSE(result.Ok());
        EXPECT_EQ(fs.steps, c.steps);
        EXPECT_EQ(dir.Read("data.json"), "previous");
        // A failed write also has to clean up after itself; in the open case there was never a
        // temp file to remove.
        EXPECT_FALSE(std::filesystem::exists(AtomicFile::TempPathFor(dir.path / "data.json")));
    }
}

TEST(AtomicFileTest, ALinkAtTheTempPathIsReplacedNotFollowed) {
    test::TempDir dir;
    dir.Write("victim.txt", "untouched");
    dir.Write("data.json", "previous");
    auto file = dir.path / "data.json";
    // If the writer opened the temp path through this link, "replacement" would land in
    // victim.txt, and the rename would then move the link itself over data.json.
    std::filesystem::create_symlink(dir.path / "victim.txt", AtomicFile::TempPathFor(file));
    ASSERT_TRUE(AtomicFile::Write(file, "replacement").Ok());
    EXPECT_EQ(dir.Read("victim.txt"), "untouched");
    EXPECT_EQ(dir.Read("data.json"), "replacement");
    EXPECT_FALSE(std::filesystem::is_symlink(file));

    // Reusing this file without emptying it would leave its tail behind the five bytes of "short".
    dir.Write("data.json.tmp", "stale temp file of an interrupted write, longer than the new data");
    ASSERT_TRUE(AtomicFile::Write(file, "short").Ok());
    EXPECT_EQ(dir.Read("data.json"), "short");
}

TEST(AtomicFileTest, AFolderThatCannotBeFlushedIsReportedAfterTheRename) {
    test::TempDir dir;
    dir.Write("data.json", "previous");
    test::FaultyFileSystem fs;
    // This fault is not in the table because it strikes after the rename: the result is an error
    // although the new contents are already in place.
    fs.fault = Fault::SyncDirectory;
    WriteResult result = AtomicFile::Write(dir.path / "data.json", "replacement", fs);
    EXPECT_EQ(result.error,
              (dir.path / "data.json").string() +
                  " was replaced, but the change may not survive a power loss: cannot flush folder: "
                  "Input/output error");
    EXPECT_EQ(dir.Read("data.json"), "replacement");
}

// The preferences store of a fresh data folder, written through a file system that fails on command.
struct FaultyPreferences {
    // Members are built before the constructor body runs, so the folder exists and the file system
    // is alive when they are handed out below.
    test::TempDir dir;
    test::FaultyFileSystem fs;
    FaultyPreferences() {
        App::SetDataDirectory(dir.path);
        Preferences::SetFileSystem(&fs);
        // Comes last, so the store is read from the new folder and values left by an earlier test
        // are dropped.
        Preferences::Reload();
    }
    // The store holds a pointer to fs, so it must let go of it before the members are destroyed.
    ~FaultyPreferences() { Preferences::SetFileSystem(nullptr); }
};

TEST(AtomicFileTest, PreferencesSurviveAFailedSave) {
    for (const FaultCase& c : kFaults) {
        SCOPED_TRACE(c.name);
        FaultyPreferences prefs;
        test::FaultyFileSystem& fs = prefs.fs;
        Preferences::SetInt("level", 3);
        Preferences::SetString("name", "old");
        ASSERT_TRUE(Preferences::Save());

        // One changed and one deleted key, so the reload below can tell the old file from the new
        // in two ways.
        Preferences::SetInt("level", 4);
        Preferences::DeleteKey("name");
        fs.fault = c.fault;
        // Drops the steps of the successful save above, leaving those of the failing one for the
        // comparison.
        fs.steps.clear();
        LogCapture log;
        EXPECT_FALSE(Preferences::Save());
        EXPECT_TRUE(log.HasContaining(LogType::Error, "Preferences.Save: "));
        // The changes are still unsaved, so the store must not count them as written.
        EXPECT_TRUE(Preferences::Dirty());
        EXPECT_EQ(fs.steps, c.steps);

        Preferences::Reload();  // what the next start would read
        EXPECT_EQ(Preferences::GetInt("level"), 3);
        EXPECT_EQ(Preferences::GetString("name"), "old");
        // The capture began just before the failing save, so the one error is that save's own; the
        // reload added none.
        EXPECT_EQ(log.Count(LogType::Error), 1);  // the store on disk is sound
    }
}

TEST(AtomicFileTest, PreferencesSaveOnlyWhatTheFileDoesNotHoldYet) {
    FaultyPreferences prefs;
    test::FaultyFileSystem& fs = prefs.fs;
    Preferences::SetInt("level", 3);
    ASSERT_TRUE(Preferences::Save());
    // The steps of one full save serve as the yardstick for the cases below that must write.
    const std::vector<std::string> write = fs.steps;
    EXPECT_FALSE(write.empty());
    struct Step {
        const char* what;
        std::function<void()> before;
        bool writes;
    } steps[] = {
        {"the same store again", [] {}, false},
        {"a value set to what it was", [] { Preferences::SetInt("level", 3); }, false},
        {"a changed value", [] { Preferences::SetInt("level", 4); }, true},
        {"the file removed behind the store's back",
         [&] { std::filesystem::remove(prefs.dir.path / "prefs.json"); }, true},
        {"after a reload", [] { Preferences::Reload(); }, true},
    };
    // The cases share one store and run in order: the third leaves level at 4, the fourth writes
    // that to a new file, and the fifth reads it back before saving.
    for (const Step& step : steps) {
        step.before();
        fs.steps.clear();
        EXPECT_TRUE(Preferences::Save()) << step.what;
        // A save with nothing new must not touch the file system at all, not even to open a temp
        // file.
        EXPECT_EQ(fs.steps, step.writes ? write : std::vector<std::string>{}) << step.what;
        EXPECT_FALSE(Preferences::Dirty()) << step.what;
    }
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("level"), 4);
}

struct Saved {
    int level = 0;
    std::vector<std::string> hands;
    static constexpr auto RecordMembers() {
        return std::tuple{RecordMember{"level", &Saved::level}, RecordMember{"hands", &Saved::hands}};
    }
};

TEST(AtomicFileTest, RecordFilesSurviveAFailedWrite) {
    for (const FaultCase& c : kFaults) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        auto file = dir.path / "record.json";
        test::FaultyFileSystem fs;
        ASSERT_TRUE(AtomicFile::Write(file, RecordToJson(Saved{5, {"HandPunch"}}), fs).Ok());
        fs.fault = c.fault;
        EXPECT_FALSE(AtomicFile::Write(file, RecordToJson(Saved{6, {"HandPunch", "HandCat"}}), fs).Ok());
        Saved loaded;
        // Parsing shows that the file is whole, and level 5 with a single hand shows that it is
        // the first record, not a mix of both.
        ASSERT_EQ(RecordFromJson(dir.Read("record.json"), loaded), "");
        EXPECT_EQ(loaded.level, 5);
        EXPECT_EQ(loaded.hands, std::vector<std::string>{"HandPunch"});
    }
}

}  // namespace
}  // namespace engine
