// Runs the fistful executable as a player or a test script would.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "tests/engine/assets/TempDir.h"

namespace {

struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

struct EndToEndTest : ::testing::Test {
    // The shell splits args at spaces, so "--frames ten" reaches the program as two arguments.
    // Each call overwrites the same out and err files, so they are read back into the Outcome
    // before another run can replace them.
    Outcome Fistful(const std::string& args) {
        std::string cmd = std::string(FISTFUL_BINARY) + " " + args + " >" + (dir.path / "out").string() +
                          " 2>" + (dir.path / "err").string();
        int status = std::system(cmd.c_str());
        Outcome r;
        // system() returns a wait status, not an exit code. WEXITSTATUS is meaningful only when
        // WIFEXITED holds; otherwise -1 is stored, which none of the tests expects.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = dir.Read("out");
        r.err = dir.Read("err");
        return r;
    }
    std::string Common() {
        return "--data-dir " + (dir.path / "data").string() + " --assets " + (dir.path / "assets").string();
    }
    // Writing a file creates the assets folder too, which matters because --assets refuses a
    // folder that does not exist.
    EndToEndTest() { dir.Write("assets/readme.txt", "resource root"); }
    engine::test::TempDir dir;
};

TEST_F(EndToEndTest, ABadOptionPrintsUsageAndExits2) {
    for (const char* args : {"--bogus", "--frames ten", "--frames", "--assets /no/such/folder", "stray"}) {
        Outcome r = Fistful(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_NE(r.err.find("usage: fistful"), std::string::npos) << args;
    }
}

TEST_F(EndToEndTest, HelpPrintsUsageAndExits0) {
    Outcome r = Fistful("--help");
    EXPECT_EQ(r.exitCode, 0);
    // rfind with position 0 can match only at the very start, so any output before the usage text
    // fails the test.
    EXPECT_EQ(r.out.rfind("usage: fistful", 0), 0u);
}

TEST_F(EndToEndTest, AShortHeadlessRunExits0) {
    dir.Write("assets/Scenes/Main.json", R"({"name": "Main"})");
    Outcome r = Fistful("--headless --frames 10 --dt 0.02 --seed 7 " + Common());
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

// Refused before the first frame, with exit 2, instead of a run that plays and loses what it saves.
TEST_F(EndToEndTest, RefusesAnAssetsFolderWithoutTheSceneAndADataFolderItCannotWrite) {
    Outcome empty = Fistful("--headless --frames 10 " + Common());
    EXPECT_EQ(empty.exitCode, 2);
    EXPECT_NE(empty.err.find("has no main scene (Scenes/Main.json); give --assets the game's assets folder"),
              std::string::npos)
        << empty.err;

    dir.Write("assets/Scenes/Main.json", R"({"name": "Main"})");
    dir.Write("file", "not a folder");
    for (std::string data : {std::string("/dev/null/x"), (dir.path / "file").string()}) {
        Outcome r = Fistful("--headless --frames 10 --data-dir " + data + " --assets " +
                            (dir.path / "assets").string());
        EXPECT_EQ(r.exitCode, 2) << data;
        EXPECT_NE(r.err.find("fistful: --data-dir " + data + " cannot be made"), std::string::npos) << r.err;
    }
}

TEST_F(EndToEndTest, LoadsTheMainSceneAndFailsWhenItIsBroken) {
    dir.Write("assets/Scenes/Main.json", R"({"name": "Main", "children": [{"name": "Camera"}]})");
    Outcome ok = Fistful("--headless --dev --frames 10 " + Common());
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_NE(ok.err.find("fistful: loaded Scenes/Main"), std::string::npos) << ok.err;

    // Replaces the scene that just loaded, so the second run differs by its unknown component type
    // and must end with 1, not the 2 of a bad option.
    dir.Write("assets/Scenes/Main.json", R"({"name": "Main", "components": [{"type": "NoSuchType"}]})");
    Outcome broken = Fistful("--headless --frames 10 " + Common());
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.err.find("Scenes/Main: node 'Main': unknown component type 'NoSuchType'"),
              std::string::npos)
        << broken.err;
}

// A start that gives up at once exits while the driver still loads on its worker: exit must wait for
// it. It did not: with the game's own main scene refused for one unknown field (an older binary meeting
// a newer scene), starts run twelve at a time died of heap corruption inside the driver's compiler
// ("double free or corruption") or hung at exit, a few in every 36.
TEST_F(EndToEndTest, AStartThatGivesUpAtOnceExitsCleanly) {
    namespace fs = std::filesystem;
    fs::remove_all(dir.path / "assets");
    fs::copy(FISTFUL_SOURCE_ASSETS, dir.path / "assets", fs::copy_options::recursive);
    std::string scene = dir.Read("assets/Scenes/Main.json");
    const std::string driver = R"("type": "Main")";
    auto at = scene.find(driver);
    ASSERT_NE(at, std::string::npos);
    scene.insert(at + driver.size(), R"(, "noSuchField": 1)");
    dir.Write("assets/Scenes/Main.json", scene);
    for (int round = 0; round < 3; ++round) {
        std::string script;
        for (int i = 0; i < 12; ++i)
            script += "(timeout 60 " + std::string(FISTFUL_BINARY) + " --headless --frames 10 --data-dir " +
                      (dir.path / ("data" + std::to_string(i))).string() + " --assets " +
                      (dir.path / "assets").string() + " >/dev/null 2>&1; echo $? >" +
                      (dir.path / ("rc" + std::to_string(i))).string() + ") & ";
        ASSERT_EQ(std::system((script + "wait").c_str()), 0);
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(dir.Read("rc" + std::to_string(i)), "1\n") << "round " << round << ", start " << i;
    }
}

// A saved case: an older GimmickMandala (data/MandalaPunchedOffTheFloor.json), seed 1, the bot playing.
// Its punch caught a thrown ragdoll on the way and, holding it, ran on into a living enemy at 37 m/s:
// the hand gave the enemy its speed, the enemy slid off the floor and fell until the world's 1 km
// bound stopped it, and the level ended 12.5 s in. Pushed out of the hand instead, it is caught later.
TEST_F(EndToEndTest, APunchedEnemyStaysOnTheLevel) {
    namespace fs = std::filesystem;
    fs::remove_all(dir.path / "assets");
    fs::copy(FISTFUL_SOURCE_ASSETS, dir.path / "assets", fs::copy_options::recursive);
    fs::copy_file(fs::path(FISTFUL_TEST_DATA) / "MandalaPunchedOffTheFloor.json",
                  dir.path / "assets/Levels/GimmickMandala.json", fs::copy_options::overwrite_existing);
    Outcome r = Fistful(
        "--headless --autoplay --levels 1 --frames 600 --seed 1 --size 180x320 --ads never "
        "--ab LevelTable=TableB --level GimmickMandala " +
        Common());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("completed kills=3"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("left the world"), std::string::npos) << r.err;
}

}  // namespace
