/*
 * Scores each candidate name against the unknown one by case-folded edit distance and keeps the
 * nearest within a length-based allowance. DidYouMean wraps that result as a suffix, empty when
 * nothing qualifies, so callers can append it unconditionally.
 */
#include "engine/core/Suggest.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

// The unsigned char cast matters: std::tolower is undefined for negative values other than EOF.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

/// Levenshtein distance over case-folded letters, one row at a time.
size_t Distance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // Keeps the previous row's value at j - 1, which writing row[j] would otherwise lose.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t above = row[j];
            size_t change = diagonal + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1);
            row[j] = std::min({above + 1, row[j - 1] + 1, change});
            diagonal = above;
        }
    }
    return row[b.size()];
}

/// Names that differ only in their digits are different items (Level1, Level9), not misspellings.
bool SameLetters(std::string_view a, std::string_view b) {
    auto next = [](std::string_view s, size_t& i) {
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        return i < s.size() ? Lower(s[i++]) : '\0';
    };
    size_t i = 0, j = 0;
    for (;;) {
        char x = next(a, i), y = next(b, j);
        if (x != y) return false;
        if (x == '\0') return true;
    }
}

}  // namespace

std::string ClosestName(std::string_view name, const std::vector<std::string>& options) {
    const std::string* best = nullptr;
    size_t bestDistance = 0;
    for (const std::string& option : options) {
        // A name differing only in case has distance 0, so it passes this filter and can be
        // suggested.
        if (option == name || (SameLetters(option, name) && Distance(option, name) > 0)) continue;
        size_t d = Distance(name, option);
        // Integer division: 5 letters allow 1 edit, 9 allow 3.
        size_t allowed = std::max<size_t>(1, std::max(name.size(), option.size()) / 3);
        if (d > allowed) continue;
        // Strict comparison, so the earlier option wins a tie.
        if (!best || d < bestDistance) {
            best = &option;
            bestDistance = d;
        }
    }
    return best ? *best : std::string();
}

std::string DidYouMean(std::string_view name, const std::vector<std::string>& options) {
    std::string closest = ClosestName(name, options);
    return closest.empty() ? std::string() : " (did you mean '" + closest + "'?)";
}

}  // namespace engine
