#pragma once
// Small text helpers shared by the engine, the kit and the game.

#include <string_view>

namespace engine {

/// True for the ASCII white-space characters (space, tab, line feed, carriage return, vertical tab,
/// form feed); unlike std::isspace it ignores the locale.
constexpr bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

/// `s` without leading and trailing white space.
constexpr std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace engine
