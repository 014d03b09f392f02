/*
 * Exercises the Resources cache against real files in a temporary folder: path checks, loads by
 * path without extension, listing, unloading, raw text reads and background loads. A fresh fixture
 * for each test writes one small tree, points the resource root at it and captures the log, so
 * tests can compare returned pointers as well as exact messages. Root and cache are static state,
 * so the fixture sets the one before a test and clears the other after it. The background tests
 * pump PollAsync or a HeadlessDriver loop, bounded by a ten-second deadline, before they check
 * results.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "TempDir.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessDriver.h"

namespace engine {
namespace {

struct ResourcesTest : ::testing::Test {
    ResourcesTest() {
        RegisterAssetTypes();
        // The root is a subfolder so that real files can lie outside it. `../x` and `a/../../x`
        // both lead to the outer x.txt, so a path that slipped through would load "outside"
        // instead of merely missing.
        root = dir.path / "assets";
        dir.Write("assets/Levels/Level1.txt", "one");
        dir.Write("assets/Levels/Level2.txt", "two");
        dir.Write("assets/Levels/Notes.json", "{}");
        dir.Write("assets/Levels/Old/Level0.txt", "zero");
        dir.Write("assets/a/b.txt", "inside");
        dir.Write("assets/x.txt", "root file");
        dir.Write("secret.txt", "outside");
        dir.Write("x.txt", "outside");
        dir.Write("assets2/secret.txt", "sibling");
        // The link has an ordinary name, so it must be resolved to see that it leaves the root.
        // Its target "assets2" also starts with the root's own name "assets", which a plain string
        // prefix comparison would accept.
        std::filesystem::create_directory_symlink(dir.path / "assets2", root / "Sibling");
        Resources::SetRoot(root);
    }
    ~ResourcesTest() override { Resources::ClearCache(); }
    test::TempDir dir;
    std::filesystem::path root;
    LogCapture log;
};

TEST_F(ResourcesTest, RefusesUnsafePathsAndOpensNothing) {
    struct Case {
        std::string path;
        std::string reason;
    };
    std::string absolute = (dir.path / "secret").string();
    // Where a path breaks two rules, the row fixes which one is reported: `a\..\x` is refused for
    // its backslash. The NUL row passes its length, 17, because the constructor taking only a C
    // string would stop at the NUL and leave "a/b", which is a real file. `Levels/..` stays inside
    // the root and is refused all the same.
    const Case cases[] = {
        {"../x", "it has a '..' part"},
        {"a/../../x", "it has a '..' part"},
        {"Levels/..", "it has a '..' part"},
        {absolute, "it is absolute; resource paths are relative to the resource root"},
        {"a\\..\\x", "it contains a backslash; resource paths use '/'"},
        {"./a", "it has a '.' part"},
        {"a/.", "it has a '.' part"},
        {"", "it is empty"},
        {"a/", "it ends with '/'"},
        {"a//b", "it has an empty part ('//')"},
        {std::string("a/b\0/../../secret", 17), "it contains a NUL character"},
        {std::string(513, 'a'), "it is longer than 512 characters"},
        {"Sibling/secret", "it resolves outside the resource root"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Resources::Printable(c.path));
        log.Clear();
        EXPECT_EQ(Resources::Load<TextAsset>(c.path), nullptr);
        EXPECT_TRUE(log.Has(LogType::Error, "Resources.Load: refused path '" + Resources::Printable(c.path) +
                                                "': " + c.reason))
            << (log.Entries().empty() ? "no log" : log.Entries().back().message);
        EXPECT_EQ(Resources::TryLoad<TextAsset>(c.path), nullptr);
        EXPECT_FALSE(Resources::FileOf<TextAsset>(c.path));
    }
    EXPECT_EQ(Resources::CachedCount(), 0u);
    // The longest accepted path is still a path.
    EXPECT_EQ(Resources::CheckPath(std::string(512, 'a')), "");
    EXPECT_EQ(Resources::Printable(std::string("a\0b", 3)), "a\\x00b");
}

TEST_F(ResourcesTest, LoadsTextByPathAndCachesIt) {
    auto one = Resources::Load<TextAsset>("Levels/Level1");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->text, "one");
    EXPECT_EQ(one->name, "Level1");
    EXPECT_EQ(one->path, "Levels/Level1");
    // Comparing pointers, not text, shows that the second load came from the cache.
    EXPECT_EQ(Resources::Load<TextAsset>("Levels/Level1"), one);
    // .json files load as text too when no .txt exists.
    auto notes = Resources::Load<TextAsset>("Levels/Notes");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->text, "{}");
    EXPECT_EQ(Resources::Load<TextAsset>("a/b")->text, "inside");
}

TEST_F(ResourcesTest, MissingAssetIsAnErrorForLoadAndQuietForTryLoad) {
    // TryLoad goes first so that the error count is still zero when it is checked.
    EXPECT_EQ(Resources::TryLoad<TextAsset>("Levels/Level9"), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 0);
    EXPECT_EQ(Resources::Load<TextAsset>("Levels/Level9"), nullptr);
    EXPECT_TRUE(log.Has(LogType::Error,
                        "Resources.Load: no TextAsset at 'Levels/Level9' (looked for "
                        "Levels/Level9.txt, Levels/Level9.json under " +
                            root.string() + ")"));
    // A file appearing later is found: misses are not cached.
    dir.Write("assets/Levels/Level9.txt", "nine");
    EXPECT_EQ(Resources::Load<TextAsset>("Levels/Level9")->text, "nine");
    // A misspelt name is answered with the file it most likely meant.
    EXPECT_EQ(Resources::Load<TextAsset>("Levels/Levl9"), nullptr);
    EXPECT_TRUE(log.HasContaining(
        LogType::Error, "Levels/Levl9.json under " + root.string() + ") (did you mean 'Levels/Level9'?)"));
}

TEST_F(ResourcesTest, ListsFilesDirectlyInAFolderSorted) {
    // Level0 in the Old subfolder is left out, and the entries carry no extension, so each can be
    // passed straight to Load.
    EXPECT_EQ(Resources::List<TextAsset>("Levels"),
              (std::vector<std::string>{"Levels/Level1", "Levels/Level2", "Levels/Notes"}));
    EXPECT_EQ(Resources::List<TextAsset>("Levels/Old"), (std::vector<std::string>{"Levels/Old/Level0"}));
    EXPECT_TRUE(Resources::List<TextAsset>("Nothing").empty());
    EXPECT_TRUE(log.Has(LogType::Warning, "Resources.List: no folder 'Nothing' under " + root.string()));
    EXPECT_TRUE(Resources::List<TextAsset>("..").empty());
    EXPECT_TRUE(Resources::List<TextAsset>("Sibling").empty());
    EXPECT_TRUE(log.Has(LogType::Error,
                        "Resources.List: refused path 'Sibling': it resolves outside the resource root"));
}

TEST_F(ResourcesTest, UnloadUnusedKeepsWhatIsHeld) {
    auto held = Resources::Load<TextAsset>("Levels/Level1");
    // The result is dropped at once, which leaves the cache as its sole owner; that is what makes
    // it unused.
    Resources::Load<TextAsset>("Levels/Level2");
    EXPECT_EQ(Resources::CachedCount(), 2u);
    Resources::UnloadUnused();
    EXPECT_EQ(Resources::CachedCount(), 1u);
    EXPECT_EQ(Resources::Load<TextAsset>("Levels/Level1"), held);
    Resources::Unload("Levels/Level1");
    EXPECT_EQ(Resources::CachedCount(), 0u);
    EXPECT_EQ(held->text, "one");  // the holder keeps its copy
    // `held` is still alive, so the reloaded asset cannot reuse its address and the pointers must
    // differ.
    EXPECT_NE(Resources::Load<TextAsset>("Levels/Level1"), held);
}

TEST_F(ResourcesTest, ReadTextTakesAnExtensionAndTheSameChecks) {
    EXPECT_EQ(Resources::ReadText("Levels/Notes.json"), std::optional<std::string>("{}"));
    EXPECT_EQ(Resources::ReadText("../secret.txt"), std::nullopt);
    EXPECT_TRUE(
        log.Has(LogType::Error, "Resources.ReadText: refused path '../secret.txt': it has a '..' part"));
    EXPECT_EQ(Resources::ReadText("Sibling/secret.txt"), std::nullopt);
    EXPECT_EQ(Resources::ReadText("Levels/None.txt"), std::nullopt);
}

/// Polls until every async request is delivered (the worker is real; give it time).
void DrainAsync() {
    // On a timeout the function simply returns, and the caller's own expectations then report what
    // was not delivered.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Resources::PendingAsyncCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        Resources::PollAsync();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST_F(ResourcesTest, AsyncLoadsDeliverOnTheMainThreadFromPollAsync) {
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::string> delivered;
    bool onMain = true;
    auto record = [&](std::string label) {
        // `label` is captured by value because the outer lambda's parameter is gone when the
        // callback runs. The other captures are references to the test's locals, so requests must
        // be drained before the test ends.
        return [&, label](std::shared_ptr<const TextAsset> a) {
            onMain = onMain && std::this_thread::get_id() == mainThread;
            delivered.push_back(label + "=" + (a ? a->text : "null"));
        };
    };
    Resources::LoadAsync<TextAsset>("Levels/Level1", record("1"));
    Resources::LoadAsync<TextAsset>("Levels/Missing", record("missing"));
    Resources::LoadAsync<TextAsset>("../secret", record("refused"));
    EXPECT_TRUE(delivered.empty());  // never synchronously, even for failures
    DrainAsync();
    // Sorting frees the test from the order in which the requests finish.
    std::sort(delivered.begin(), delivered.end());
    EXPECT_EQ(delivered, (std::vector<std::string>{"1=one", "missing=null", "refused=null"}));
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(log.HasContaining(LogType::Error, "no TextAsset at 'Levels/Missing'"));
    // The async result went into the cache.
    std::shared_ptr<const TextAsset> async;
    Resources::LoadAsync<TextAsset>("Levels/Level1", [&](auto a) { async = a; });
    DrainAsync();
    EXPECT_EQ(async, Resources::Load<TextAsset>("Levels/Level1"));
}

TEST_F(ResourcesTest, ALoaderThatThrowsFailsTheLoadWithTheFileNamed) {
    struct Thrower {};
    Resources::RegisterLoader<Thrower>(
        {".txt"}, [](const std::filesystem::path&, const std::string&) -> std::shared_ptr<const Thrower> {
            throw std::runtime_error("byte 3 is bad");
        });
    EXPECT_EQ(Resources::Load<Thrower>("Levels/Level1"), nullptr);
    EXPECT_TRUE(
        log.Has(LogType::Error, "Resources.Load: Thrower 'Levels/Level1' (Level1.txt): byte 3 is bad"));
    // The exception yields one error line that carries its text, with no second, general line
    // after it.
    EXPECT_EQ(log.Count(LogType::Error), 1);
}

TEST_F(ResourcesTest, WorkerLogLinesReachSubscribersOnTheMainThread) {
    struct Broken {};
    Resources::RegisterLoader<Broken>(
        {".txt"},
        [](const std::filesystem::path&, const std::string& path) -> std::shared_ptr<const Broken> {
            Log::Error("Broken '" + path + "': bad data");
            return nullptr;
        },
        true);
    const auto mainThread = std::this_thread::get_id();
    bool subscriberOnMain = true;
    int id = Log::Subscribe(
        [&](const LogEntry&) { subscriberOnMain &= std::this_thread::get_id() == mainThread; });
    bool called = false;
    // "x" has to name an existing file, here assets/x.txt, or the search would fail before the
    // loader ran. `called` turns true only if the callback runs and receives null.
    Resources::LoadAsync<Broken>("x", [&](auto a) { called = a == nullptr; });
    DrainAsync();
    // The subscriber refers to a local variable, so it is removed before that variable goes out of
    // scope.
    Log::Unsubscribe(id);
    EXPECT_TRUE(called);
    EXPECT_TRUE(subscriberOnMain);
    EXPECT_TRUE(log.Has(LogType::Error, "Broken 'x': bad data"));
    EXPECT_TRUE(log.Has(LogType::Error, "Resources.LoadAsync: Broken 'x' could not be loaded"));
}

TEST_F(ResourcesTest, TheHeadlessLoopDeliversAsyncLoadsBetweenFrames) {
    Scene scene("Async");
    HeadlessDriver driver(scene);
    std::string text;
    Resources::LoadAsync<TextAsset>("Levels/Level2", [&](auto a) { text = a ? a->text : "null"; });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Returning true ends the run. A failed load sets "null", so `text` is non-empty on either
    // outcome. A million passes of 100 microseconds would last at least 100 seconds, so the
    // deadline comes before the frame cap.
    driver.Run(1000000, [&] {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        return !text.empty() || std::chrono::steady_clock::now() > deadline;
    });
    EXPECT_EQ(text, "two");
}

}  // namespace
}  // namespace engine
