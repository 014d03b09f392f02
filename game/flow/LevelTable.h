#pragma once
// The level table's pure rules: table text to level paths, and the path of a level number. Kept apart
// from the driver so tools and fuzz tests use them without a scene.

#include <string>
#include <string_view>
#include <vector>

namespace game {

/// Level table text to resource paths: trimmed, split at line feeds, each entry trimmed and prefixed
/// with "Levels/" (an empty line gives "Levels/"). Never empty.
std::vector<std::string> ParseLevelTable(std::string_view text);

/// The path of level number `levelNumber` in a table: it repeats after its last line (negative numbers
/// count back from the end). Empty when `paths` is.
const std::string& LevelPathFor(const std::vector<std::string>& paths, int levelNumber);

}  // namespace game
