#pragma once
// "Did you mean": the closest of a list of known names to a name that was not found, for error
// messages about misspelt types, fields, keys, options and paths.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The option closest to `name` by edit distance (letter case ignored), or "" when none is close
/// enough to be a likely misspelling: at most a third of the longer name's letters differ (at least
/// one may). An exact match is never a suggestion, nor a name that differs only in its digits
/// (Level1 for Level9: another item, not a misspelling).
std::string ClosestName(std::string_view name, const std::vector<std::string>& options);

/// " (did you mean 'X'?)" for the closest option, or "" when there is none.
std::string DidYouMean(std::string_view name, const std::vector<std::string>& options);

}  // namespace engine
