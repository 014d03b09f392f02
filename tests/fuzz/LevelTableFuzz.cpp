// Level tables (LevelTables/*.txt): every entry is a trimmed "Levels/" path, and every level number,
// however large or negative, names one of them.

#include <algorithm>
#include <climits>

#include "game/flow/LevelTable.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
// Parses the input as a level table, checks the form of the entries and then looks up level
// numbers at both ends of the int range. Space lists the characters that may not begin or end the
// part of an entry after its prefix.
bool Space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = fuzz::Text(data, size);
    std::vector<std::string> paths = game::ParseLevelTable(text);
    FUZZ_CHECK(!paths.empty(), "a table always has an entry");
    // Text without a newline is still one line, hence the + 1: "a\nb" allows two entries at most.
    FUZZ_CHECK(paths.size() <= static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1,
               "no more entries than lines");
    for (const std::string& p : paths) {
        FUZZ_CHECK(p.rfind("Levels/", 0) == 0, "entries are below Levels/");
        // 7 is the length of "Levels/". The name may be empty, so that is tested before front and
        // back are read.
        std::string_view name = std::string_view(p).substr(7);
        FUZZ_CHECK(name.empty() || (!Space(name.front()) && !Space(name.back())), "entries are trimmed");
        FUZZ_CHECK(name.find('\n') == std::string_view::npos, "one line per entry");
    }
    for (int level : {INT_MIN, INT_MIN + 1, -1, 0, 1, 12345, INT_MAX}) {
        // Comparing addresses proves that the result refers to an element of paths itself, not to
        // a copy or a fallback string elsewhere.
        const std::string& p = game::LevelPathFor(paths, level);
        FUZZ_CHECK(&p >= &paths.front() && &p <= &paths.back(), "every level number names an entry");
    }
    return 0;
}
