#pragma once
// Options: the command line of the fistful executable, parsed and checked.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool dev = false;       // development-editor mode: extra checks and logs
    bool verbose = false;   // every log line on the terminal, not only warnings and errors
    bool autoplay = false;  // the built-in bot plays through the pointer input
    bool cursor = false;    // the on-screen finger cursor, for screen recordings
    bool offline = false;   // the device reports no internet connection
    bool help = false;
    std::optional<int> levels;  // stop after this many finished level cycles
    std::optional<int> frames;  // stop after this many frames
    float dt = 1.0f / 60.0f;    // frame step in seconds, used when `dtGiven` or headless
    bool dtGiven = false;
    std::optional<uint64_t> seed;
    std::string dataDir;      // empty: App's default
    std::string assets;       // empty: the default resource root
    std::string screenshot;   // PNG written at the end of the run
    std::string startLevel;   // name of the table's level to start from
    std::string recordInput;  // finger track (JSON) of the first level played, written at the end
    std::string levelReport;  // JSON lines, one per level cycle, appended (scripts/levels.sh)
    std::string ads = "";     // "always", "never", "flaky", or empty for the normal stand-in
    /// A/B groups forced by test name (--ab TEST=GROUP, repeatable), e.g. {"LevelTable", "TableB"}.
    std::vector<std::pair<std::string, std::string>> abGroups;
    std::optional<int> connectionWindow;  // the kit's no-connection window, with this tolerance (s)
    std::optional<float> botSkill;        // 0..1, how well the --autoplay bot plays; none = its best
    int width = 540, height = 960;
    bool sizeGiven = false;
};

struct ParsedOptions {
    Options options;
    std::string error;  // empty when the command line is valid
};

/// Parses argv (argv[0] is the program). Accepts "--name value" and "--name=value".
[[nodiscard]] ParsedOptions ParseOptions(int argc, const char* const* argv);

/// Frames the run may take at most: --frames, else `framesPerCycle` per --levels cycle, else 600 when
/// headless; -1 = no cap. Clamped to the int range, so a huge --levels never wraps to a negative cap.
int FrameCap(const Options& options, int64_t framesPerCycle);

/// The usage text, ending in a newline.
std::string Usage();

}  // namespace app
