#pragma once
// Bracket depth of a JSON text, measured before parsing so a hostile file never reaches the recursive
// parts of the JSON library.

#include <algorithm>
#include <string_view>

namespace engine {

/// Deepest `[`/`{` nesting of `text`, ignoring brackets inside strings. Works on any text, valid or not.
inline int JsonBracketDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace engine
