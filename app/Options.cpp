/*
 * Turns the command line into an Options value, stopping at the first mistake and returning its
 * text. ParseOptions splits an argument into name and value, sets the plain flags itself and
 * passes the rest to Apply, which checks a value before it is stored. Names and values stay views
 * into argv until Apply copies them. FrameCap works on the finished Options, deriving the frame
 * limit from what was given.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string_view>
#include <vector>

#include "engine/core/Suggest.h"

namespace app {
namespace {

// ParseOptions looks here before it takes the next argument as a value, and UnknownOption draws
// suggestions from it. A new value option needs an entry here and a branch in Apply; without the
// entry "--name=value" would work but "--name value" would be called unknown.
const std::string_view kValueOptions[] = {
    "--levels",       "--frames",     "--dt",        "--seed",         "--data-dir",
    "--assets",       "--screenshot", "--ads",       "--size",         "--ab",
    "--record-input", "--level",      "--bot-skill", "--level-report", "--connection-window"};

std::string UnknownOption(std::string_view name) {
    std::vector<std::string> known(std::begin(kValueOptions), std::end(kValueOptions));
    known.insert(known.end(), {"--headless", "--dev", "--verbose", "--autoplay", "--cursor", "--help"});
    return "unknown option '" + std::string(name) + "'" + engine::DidYouMean(name, known);
}

// Serves int, uint64_t and float. On failure `out` may already be changed ("12px" leaves 12), so
// callers use it only after a true result.
template <class N>
bool ParseNumber(std::string_view text, N& out) {
    if (text.empty() || text.front() == '+') return false;
    // from_chars skips no spaces and ignores the locale. The whole text must be used up, so "12px"
    // fails, and so does "1.5" for an int; a number too big for the type, such as 3000000000 for
    // an int, sets an error code.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// The renderer keeps a screen target, a scene target and a multisampled copy of it, about 48 bytes a
// pixel in all: a 4K screen takes some 400 MB, and 16384x16384 took 5 GB and 17 s for one frame.
constexpr int kMaxSide = 4096;
// 8294400 pixels. Both limits matter: 4096x2160 keeps to the side limit but has 8847360 pixels and
// is refused.
constexpr int64_t kMaxPixels = int64_t(3840) * 2160;

// Splits at the first 'x', so "540x960" gives 540 and 960 while "540x960x2" fails on "960x2".
// Width and height may be overwritten even when the result is false; ParseOptions then reports an
// error.
bool ParseSize(std::string_view text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    return ParseNumber(text.substr(0, x), width) && ParseNumber(text.substr(x + 1), height) && width >= 16 &&
           height >= 16 && width <= kMaxSide && height <= kMaxSide && int64_t(width) * height <= kMaxPixels;
}

/// Applies one option with its value; returns the error text or empty.
std::string Apply(Options& o, std::string_view name, std::string_view value) {
    std::string v(value);
    if (name == "--levels") {
        int n = 0;
        // The number is read into a local first, so a refused value leaves the option unset.
        if (!ParseNumber(value, n) || n < 1)
            return "--levels needs a whole number of at least 1, not '" + v + "'";
        o.levels = n;
    } else if (name == "--frames") {
        int n = 0;
        if (!ParseNumber(value, n) || n < 1)
            return "--frames needs a whole number of at least 1, not '" + v + "'";
        o.frames = n;
    } else if (name == "--dt") {
        float dt = 0;
        // from_chars accepts "nan" and "inf" for a float; NaN would pass both comparisons, hence
        // the isfinite test. 0.016667 is taken, 0 and 1.5 are not.
        if (!ParseNumber(value, dt) || !std::isfinite(dt) || dt <= 0 || dt > 1)
            return "--dt needs seconds above 0 and at most 1, not '" + v + "'";
        o.dt = dt;
        // Lets RunGame tell a requested step from the default 1/60, which a windowed run does not
        // use.
        o.dtGiven = true;
    } else if (name == "--seed") {
        uint64_t seed = 0;
        // from_chars takes no minus sign for an unsigned type, so "-1" is refused and does not
        // wrap to a huge seed.
        if (!ParseNumber(value, seed))
            return "--seed needs a whole number from 0 to 18446744073709551615, not '" + v + "'";
        o.seed = seed;
    } else if (name == "--data-dir") {
        // Only emptiness is tested here; CheckDataDirectory later makes the folder and tries a
        // write.
        if (value.empty()) return "--data-dir needs a folder";
        o.dataDir = v;
    } else if (name == "--assets") {
        std::error_code ec;
        // With an error_code the check throws nothing: a path that cannot be looked up counts as
        // no folder.
        if (value.empty() || !std::filesystem::is_directory(v, ec))
            return "--assets needs an existing folder, not '" + v + "'";
        o.assets = v;
    } else if (name == "--screenshot") {
        // Five characters are the shortest name with something before the ending, such as "a.png".
        // The match is case-sensitive, so "shot.PNG" is refused.
        if (value.size() < 5 || value.substr(value.size() - 4) != ".png")
            return "--screenshot needs a file name ending in .png, not '" + v + "'";
        o.screenshot = v;
    } else if (name == "--record-input") {
        // The same rule with a longer ending: "a.json" has 6 characters.
        if (value.size() < 6 || value.substr(value.size() - 5) != ".json")
            return "--record-input needs a file name ending in .json, not '" + v + "'";
        o.recordInput = v;
    } else if (name == "--level-report") {
        if (value.empty()) return "--level-report needs a file name";
        o.levelReport = v;
    } else if (name == "--level") {
        // Takes a bare name, not a path; whether the table has such a level is not checked here.
        if (value.empty() || value.find_first_of("/\\") != std::string_view::npos)
            return "--level needs the name of a level of the table (e.g. Level05), not '" + v + "'";
        o.startLevel = v;
    } else if (name == "--ads") {
        // An empty value is refused, though an empty `ads` field is valid and means the option was
        // not given.
        if (value != "always" && value != "never" && value != "flaky")
            return "--ads needs always, never or flaky, not '" + v + "'";
        o.ads = v;
    } else if (name == "--ab") {
        size_t eq = value.find('=');
        // Refuses an empty test name (`eq` is 0) and an empty group ('=' is the last character).
        // The split is at the first '=', so "A=B=C" gives test "A" and group "B=C".
        if (eq == std::string_view::npos || eq == 0 || eq + 1 == value.size())
            return "--ab needs TEST=GROUP (e.g. LevelTable=TableB), not '" + v + "'";
        o.abGroups.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (name == "--bot-skill") {
        float skill = 0;
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        if (!ParseNumber(value, skill) || !(skill >= 0 && skill <= 1))
            return "--bot-skill needs a number from 0 (a beginner) to 1 (the bot at its best), not '" + v +
                   "'";
        o.botSkill = skill;
    } else if (name == "--connection-window") {
        int seconds = 0;
        if (!ParseNumber(value, seconds) || seconds < 0 || seconds > 3600)
            return "--connection-window needs whole seconds from 0 to 3600, not '" + v + "'";
        // The field is optional because 0 is a valid tolerance and must differ from the option
        // being absent.
        o.connectionWindow = seconds;
    } else if (name == "--size") {
        if (!ParseSize(value, o.width, o.height))
            return "--size needs WIDTHxHEIGHT in pixels, 16 to " + std::to_string(kMaxSide) +
                   " each and at most a 4K screen (" + std::to_string(kMaxPixels) +
                   " pixels) in all (e.g. 540x960), not '" + v + "'";
        o.sizeGiven = true;
    } else {
        // Reached by the "--name=value" form; a separate value has its name checked in
        // ParseOptions before this call.
        return UnknownOption(name);
    }
    return {};
}

}  // namespace

ParsedOptions ParseOptions(int argc, const char* const* argv) {
    ParsedOptions out;
    Options& o = out.options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view name = arg;
        // Optional, so that "--data-dir=" (an empty value) differs from "--data-dir" (the value is
        // the next argument).
        std::optional<std::string_view> value;
        // Only arguments starting with "--" are split, at their first '=', so
        // "--ab=LevelTable=TableB" keeps "LevelTable=TableB" whole as its value.
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        // Points at the field to set, or is null when the name is no flag. Flags are matched
        // before anything else, which lets "-h" through the "--" test below and gives
        // "--headless=1" its own message.
        bool* flag = name == "--headless"               ? &o.headless
                     : name == "--dev"                  ? &o.dev
                     : name == "--verbose"              ? &o.verbose
                     : name == "--autoplay"             ? &o.autoplay
                     : name == "--cursor"               ? &o.cursor
                     : name == "--offline"              ? &o.offline
                     : name == "--help" || name == "-h" ? &o.help
                                                        : nullptr;
        if (flag) {
            if (value) {
                out.error = std::string(name) + " takes no value";
                return out;
            }
            *flag = true;
            continue;
        }
        if (arg.rfind("--", 0) != 0) {
            out.error = "unexpected argument '" + std::string(arg) + "'";
            return out;
        }
        if (!value) {
            // Checked before the next argument is taken, so a misspelt last option is reported as
            // unknown and not as lacking a value.
            if (std::find(std::begin(kValueOptions), std::end(kValueOptions), name) ==
                std::end(kValueOptions)) {
                out.error = UnknownOption(name);
                return out;
            }
            if (i + 1 >= argc) {
                out.error = std::string(name) + " needs a value";
                return out;
            }
            // Takes the next argument as it stands, even one that starts with "--": in "--seed
            // --dev" the value is "--dev", which Apply then refuses. The increment keeps the loop
            // from reading it again.
            value = std::string_view(argv[++i]);
        }
        out.error = Apply(o, name, *value);
        // Options applied before the mistake stay in `out`, so a caller must look at `error`
        // first. A repeated option overwrites the earlier value, except --ab, which adds a pair.
        if (!out.error.empty()) return out;
    }
    return out;
}

// The pieces are joined into one string at compile time; a piece without "\n" at its end continues
// on the same output line.
std::string Usage() {
    return "usage: fistful [--headless] [--dev] [--verbose] [--autoplay] [--cursor] [--offline] [--levels "
           "N]\n"
           "               [--frames N] [--dt SECONDS] [--seed N] [--data-dir DIR] [--assets DIR]\n"
           "               [--screenshot FILE] [--ads MODE] [--size WxH] [--ab TEST=GROUP]...\n"
           "               [--record-input FILE] [--level NAME] [--bot-skill S] [--level-report FILE]\n"
           "               [--connection-window SECONDS] [--help]\n"
           "  --headless         render offscreen, no window\n"
           "  --dev              development mode: extra checks and logs (implies --verbose)\n"
           "  --verbose          every log line on the terminal; by default only warnings and errors\n"
           "                     (every line is always written to fistful.log in the data folder)\n"
           "  --autoplay         the built-in bot plays\n"
           "  --cursor           show a finger cursor where the pointer is, for screen recordings\n"
           "  --offline          act as a device without internet: advertisements fail to load (and\n"
           "                     retry), a no-connection window holds the game between levels\n"
           "  --levels N         stop after N finished level cycles\n"
           "  --frames N         stop after N frames (headless default 600)\n"
           "  --dt SECONDS       fixed frame step, e.g. 0.016667 (headless default 1/60)\n"
           "  --seed N           seed of the random generator, for repeatable runs\n"
           "  --data-dir DIR     private data folder (default $XDG_DATA_HOME/fistful)\n"
           "  --assets DIR       resource root (default: the build's assets/, then assets/ beside the "
           "binary)\n"
           "  --screenshot FILE  write the last frame to FILE (.png)\n"
           "  --ads MODE         advertisement stand-in: always, never or flaky\n"
           "  --size WxH         window or offscreen size in pixels (default 540x960)\n"
           "  --ab TEST=GROUP    force an A/B group for this run, e.g. LevelTable=TableB (repeatable)\n"
           "  --record-input FILE  write the finger track of the first level played to FILE (.json),\n"
           "                     in the form a level's DemoLevel replays\n"
           "  --level NAME       start at the table's level NAME (e.g. Level05) instead of the saved one\n"
           "  --bot-skill S      how well the --autoplay bot plays, from 0 (a beginner: misses, reacts "
           "late,\n"
           "                     taps slowly, restarts a level it is stuck on) to 1 (default, its best)\n"
           "  --level-report FILE  append a JSON line per level cycle to FILE: kills by cause, the\n"
           "                     mechanics that acted, bodies lost off the world (scripts/levels.sh)\n"
           "  --connection-window SECONDS  make the kit's no-connection window (also in the debug menu):\n"
           "                     after SECONDS offline it holds the game between levels until the\n"
           "                     connection returns\n";
}

int FrameCap(const Options& options, int64_t framesPerCycle) {
    // An explicit --frames wins even when --levels would allow more frames.
    if (options.frames) return *options.frames;
    if (options.levels) {
        constexpr int64_t kMax = std::numeric_limits<int>::max();
        // At least 1, so the division below cannot be by zero.
        int64_t perCycle = std::max<int64_t>(framesPerCycle, 1);
        int64_t levels = std::max(*options.levels, 0);
        // Comparing by division means the product is formed only when it fits. With 3600 frames a
        // cycle the limit is 2147483647 / 3600 = 596523 levels, giving 2147482800; one level more
        // returns the largest int.
        return static_cast<int>(levels > kMax / perCycle ? kMax : levels * perCycle);
    }
    return options.headless ? 600 : -1;
}

}  // namespace app
