/*
 * Turns table text into level paths and wraps any level number onto them, without keeping state.
 */
#include "game/flow/LevelTable.h"

#include <cstdint>

#include "engine/core/StringUtil.h"

namespace game {

using engine::Trim;

std::vector<std::string> ParseLevelTable(std::string_view text) {
    std::vector<std::string> paths;
    std::string_view rest = Trim(text);
    while (true) {
        size_t lf = rest.find('\n');
        paths.push_back("Levels/" + std::string(Trim(rest.substr(0, lf))));
        if (lf == std::string_view::npos) break;
        rest.remove_prefix(lf + 1);
    }
    return paths;
}

const std::string& LevelPathFor(const std::vector<std::string>& paths, int levelNumber) {
    static const std::string none;
    if (paths.empty()) return none;
    // In 64 bits: a table longer than INT_MAX / 2 lines must not overflow the wrap-around.
    auto count = static_cast<int64_t>(paths.size());
    // The remainder of a negative number is negative, hence the second step: with 3 paths, 4 gives
    // index 1 and -1 gives 2.
    return paths[static_cast<size_t>(((levelNumber % count) + count) % count)];
}

}  // namespace game
