/*
 * Checks the command line parser by feeding it argument lists and comparing the parsed options or
 * the exact error text. Parse stands in for main's argc and argv, and the tests go through it. The
 * accepted cases sit right at the limits and the refused ones at or beyond them, so a shifted
 * bound shows up. The last test covers FrameCap, which turns parsed options into a number of
 * frames.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "app/Options.h"

namespace app {
namespace {

ParsedOptions Parse(std::vector<const char*> args) {
    // ParseOptions gets the program name first, as main does. Unlike main's argv, this array has
    // no null pointer after the last argument, so the parser must go by the count.
    args.insert(args.begin(), "fistful");
    return ParseOptions(static_cast<int>(args.size()), args.data());
}

// Mixes the two ways to give a value, "--name value" and "--name=value". The seed is the largest
// 64-bit unsigned number, which a signed or floating-point parse would not keep. --assets must
// name a folder that exists, hence /tmp.
TEST(OptionsTest, ReadsEveryOption) {
    ParsedOptions p = Parse({"--headless",
                             "--dev",
                             "--verbose",
                             "--autoplay",
                             "--cursor",
                             "--offline",
                             "--connection-window=5",
                             "--levels",
                             "3",
                             "--frames=120",
                             "--dt",
                             "0.02",
                             "--seed",
                             "18446744073709551615",
                             "--data-dir",
                             "/tmp/d",
                             "--assets",
                             "/tmp",
                             "--screenshot",
                             "out/shot.png",
                             "--ads=flaky",
                             "--size",
                             "1080x1920",
                             "--ab",
                             "LevelTable=TableB",
                             "--ab=HitReaction=on",
                             "--record-input",
                             "track.json",
                             "--level=LevelBarrels"});
    // Stops here on an error, which says more than a row of failed fields would.
    ASSERT_EQ(p.error, "");
    const Options& o = p.options;
    EXPECT_TRUE(o.headless && o.dev && o.verbose && o.autoplay && o.cursor && o.offline);
    EXPECT_EQ(o.connectionWindow, 5);
    EXPECT_FALSE(o.help);
    EXPECT_EQ(o.levels, 3);
    EXPECT_EQ(o.frames, 120);
    EXPECT_FLOAT_EQ(o.dt, 0.02f);
    EXPECT_TRUE(o.dtGiven);
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assets, "/tmp");
    EXPECT_EQ(o.screenshot, "out/shot.png");
    EXPECT_EQ(o.recordInput, "track.json");
    EXPECT_EQ(o.startLevel, "LevelBarrels");
    EXPECT_EQ(o.ads, "flaky");
    EXPECT_EQ(o.width, 1080);
    EXPECT_EQ(o.height, 1920);
    using Group = std::pair<std::string, std::string>;
    // A repeated --ab adds a pair instead of replacing the last one, and order is kept. In
    // "--ab=HitReaction=on" the first equals sign ends the option name and the second splits test
    // from group.
    EXPECT_EQ(o.abGroups, (std::vector<Group>{{"LevelTable", "TableB"}, {"HitReaction", "on"}}));
}

// Builds the one message shared by all refused sizes. Its pixel limit is 3840 * 2160 = 8294400.
std::string SizeError(const std::string& value) {
    return "--size needs WIDTHxHEIGHT in pixels, 16 to 4096 each and at most a 4K screen (8294400 pixels) in "
           "all (e.g. 540x960), not '" +
           value + "'";
}

// 16x16 is the smallest size allowed. The last three all have exactly 8294400 pixels, the largest
// total, and 4096x2025 also has the longest side allowed.
TEST(OptionsTest, SizeTakesUpToA4KScreen) {
    for (const char* size : {"16x16", "540x960", "2160x3840", "3840x2160", "4096x2025"}) {
        ParsedOptions p = Parse({"--size", size});
        EXPECT_EQ(p.error, "") << size;
        EXPECT_TRUE(p.options.sizeGiven) << size;
    }
}

TEST(OptionsTest, BotSkillIsAShareOfTheBotsBest) {
    // Without the option the value is unset, which differs from a skill of 0. The values below are
    // exact in binary, so comparing floats for equality is sound.
    EXPECT_FALSE(Parse({}).options.botSkill);
    EXPECT_EQ(Parse({"--bot-skill", "0.25"}).options.botSkill, 0.25f);
    EXPECT_EQ(Parse({"--bot-skill=1"}).options.botSkill, 1.0f);
}

// Frames, seed and connection window must read as not given, so that code can tell a missing
// option from a chosen value; 0 is a valid seed and a valid window.
TEST(OptionsTest, DefaultsWithNoArguments) {
    ParsedOptions p = Parse({});
    ASSERT_EQ(p.error, "");
    EXPECT_FALSE(p.options.headless);
    EXPECT_FALSE(p.options.frames);
    EXPECT_FALSE(p.options.seed);
    EXPECT_FALSE(p.options.offline);
    EXPECT_FALSE(p.options.connectionWindow);
    EXPECT_FLOAT_EQ(p.options.dt, 1.0f / 60.0f);
    EXPECT_EQ(p.options.width, 540);
    EXPECT_EQ(p.options.height, 960);
    EXPECT_TRUE(Parse({"--help"}).options.help);
}

// Each case pairs arguments with the whole message, so rewording a message means changing it here
// too. Some values guard against a particular slip: "-1" as a seed must not wrap round to the
// largest number, 3000000000 does not fit an int, and "nan" fails every comparison, so it passes a
// check that only looks for values too low or too high. 4096x4096 has legal sides but 16777216
// pixels, twice the limit and more.
TEST(OptionsTest, RefusesBadOptionsAndValues) {
    const std::pair<std::vector<const char*>, std::string> cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=1"}, "unknown option '--bogus'"},
        {{"--levles", "3"}, "unknown option '--levles' (did you mean '--levels'?)"},
        {{"--headles"}, "unknown option '--headles' (did you mean '--headless'?)"},
        {{"level5"}, "unexpected argument 'level5'"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number of at least 1, not 'ten'"},
        {{"--frames", "0"}, "--frames needs a whole number of at least 1, not '0'"},
        {{"--frames", "-5"}, "--frames needs a whole number of at least 1, not '-5'"},
        {{"--frames", "10x"}, "--frames needs a whole number of at least 1, not '10x'"},
        {{"--levels", "99999999999"}, "--levels needs a whole number of at least 1, not '99999999999'"},
        {{"--frames", "3000000000"}, "--frames needs a whole number of at least 1, not '3000000000'"},
        {{"--dt", "0"}, "--dt needs seconds above 0 and at most 1, not '0'"},
        {{"--dt", "nan"}, "--dt needs seconds above 0 and at most 1, not 'nan'"},
        {{"--dt", "2"}, "--dt needs seconds above 0 and at most 1, not '2'"},
        {{"--seed", "-1"}, "--seed needs a whole number from 0 to 18446744073709551615, not '-1'"},
        {{"--seed", "18446744073709551616"},
         "--seed needs a whole number from 0 to 18446744073709551615, not '18446744073709551616'"},
        {{"--data-dir="}, "--data-dir needs a folder"},
        {{"--assets", "/no/such/folder"}, "--assets needs an existing folder, not '/no/such/folder'"},
        {{"--screenshot", "shot.jpg"}, "--screenshot needs a file name ending in .png, not 'shot.jpg'"},
        {{"--record-input", "track.txt"},
         "--record-input needs a file name ending in .json, not 'track.txt'"},
        {{"--level", "../Scenes/Main"},
         "--level needs the name of a level of the table (e.g. Level05), not '../Scenes/Main'"},
        {{"--connection-window", "-1"}, "--connection-window needs whole seconds from 0 to 3600, not '-1'"},
        {{"--connection-window", "2.5"}, "--connection-window needs whole seconds from 0 to 3600, not '2.5'"},
        {{"--offline=1"}, "--offline takes no value"},
        {{"--ads", "sometimes"}, "--ads needs always, never or flaky, not 'sometimes'"},
        {{"--bot-skill", "1.5"},
         "--bot-skill needs a number from 0 (a beginner) to 1 (the bot at its best), not '1.5'"},
        {{"--bot-skill", "nan"},
         "--bot-skill needs a number from 0 (a beginner) to 1 (the bot at its best), not 'nan'"},
        {{"--ab", "LevelTable"}, "--ab needs TEST=GROUP (e.g. LevelTable=TableB), not 'LevelTable'"},
        {{"--ab", "=TableB"}, "--ab needs TEST=GROUP (e.g. LevelTable=TableB), not '=TableB'"},
        {{"--ab", "LevelTable="}, "--ab needs TEST=GROUP (e.g. LevelTable=TableB), not 'LevelTable='"},
        {{"--size", "540"}, SizeError("540")},
        {{"--size", "0x960"}, SizeError("0x960")},
        {{"--size", "540x-960"}, SizeError("540x-960")},
        // What the renderer cannot allocate: 16384x16384 took 5 GB for one frame.
        {{"--size", "16384x16384"}, SizeError("16384x16384")},
        {{"--size", "540x4097"}, SizeError("540x4097")},
        {{"--size", "4096x4096"}, SizeError("4096x4096")},
    };
    // Only the error is compared; what the options hold after a refusal is left open.
    for (auto& [args, error] : cases) EXPECT_EQ(Parse(args).error, error);
}

// An explicit --frames wins over --levels. Otherwise the cap is levels times the frames per level,
// here 3600, held at the largest int. 596524 is the first count that needs this: 596523 * 3600 =
// 2147482800 still fits, while one more level gives 2147486400, past 2147483647. A headless run
// with neither option gets 600, and a run with no arguments gets -1.
TEST(OptionsTest, FrameCapNeverWrapsForHugeLevelCounts) {
    struct Case {
        std::vector<const char*> args;
        int cap;
    };
    const Case cases[] = {
        {{"--frames", "50", "--levels", "9"}, 50},
        {{"--levels", "3"}, 3 * 3600},
        {{"--levels", "596524"}, std::numeric_limits<int>::max()},  // 596524 * 3600 passes 2^31
        {{"--levels", "2147483647"}, std::numeric_limits<int>::max()},
        {{"--headless"}, 600},
        {{}, -1},
    };
    for (const Case& c : cases) {
        ParsedOptions p = Parse(c.args);
        ASSERT_EQ(p.error, "");
        // Names the failing case by its last argument; the empty list is handled apart because
        // back() on an empty vector is undefined.
        EXPECT_EQ(FrameCap(p.options, 3600), c.cap) << (c.args.empty() ? "" : c.args.back());
    }
}

}  // namespace
}  // namespace app
