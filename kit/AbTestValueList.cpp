/*
 * Turns saved strings such as "Color_Red" into typed values. The look-ups funnel into
 * TryGetTestGroupStringValue, which checks that the string at the index belongs to the named test
 * and cuts out the group; the Convert functions then parse that group. Overloads taking an entry
 * by reference fall back to its first group, while those taking a pointer or an index use the
 * caller's default. Failures are reported through these defaults, not through exceptions or logs.
 */
#include "kit/AbTestValueList.h"

#include <charconv>

#include "engine/core/StringUtil.h"

namespace kit {

using engine::Trim;

std::optional<std::string> AbTestValueList::GetTestGroupRawValue(int index) const {
    // The sign is tested first, so the default index -1 of an AbTestEntry reads as unassigned.
    if (index < 0 || index >= static_cast<int>(values_->size())) return std::nullopt;
    return (*values_)[static_cast<size_t>(index)];
}

// With prefix "Color", "Color_Red" gives "Red", but "Colors_Red" fails because the character at
// position 5 is 's'. "Color_" succeeds with an empty group. On failure `value` is left empty.
bool AbTestValueList::TryGetTestGroupStringValue(std::string& value, int index,
                                                 std::string_view prefix) const {
    value.clear();
    auto raw = GetTestGroupRawValue(index);
    // The size test comes first: it guarantees that a character exists at prefix.size() when the
    // underscore is checked.
    if (!raw || raw->size() <= prefix.size() || raw->compare(0, prefix.size(), prefix) != 0 ||
        (*raw)[prefix.size()] != '_')
        return false;
    value = raw->substr(prefix.size() + 1);
    return true;
}

bool AbTestValueList::HasTestGroupValue(const AbTestEntry& entry) const {
    std::string value;
    return TryGetTestGroupStringValue(value, entry.index, entry.prefix);
}

std::string AbTestValueList::GetTestGroupStringValue(int index, std::string_view prefix,
                                                     std::string defaultValue) const {
    std::string value;
    return TryGetTestGroupStringValue(value, index, prefix) ? value : defaultValue;
}

// An entry declared without groups falls back to an empty string.
std::string AbTestValueList::GetTestGroupStringValue(const AbTestEntry& entry) const {
    return GetTestGroupStringValue(entry.index, entry.prefix,
                                   entry.values.empty() ? std::string() : entry.values.front());
}

std::string AbTestValueList::GetTestGroupStringValue(const AbTestEntry* entry,
                                                     std::string defaultValue) const {
    if (!entry) return defaultValue;
    return GetTestGroupStringValue(entry->index, entry->prefix, std::move(defaultValue));
}

bool AbTestValueList::GetTestGroupBoolValue(int index, std::string_view prefix, bool defaultValue) const {
    std::string value;
    if (!TryGetTestGroupStringValue(value, index, prefix)) return defaultValue;
    return ConvertToBool(value, defaultValue);
}
// The fallback group is converted too: an unassigned CreateBool test reads as its first group "on"
// and gives true. False results from "off" or from a group that is neither word.
bool AbTestValueList::GetTestGroupBoolValue(const AbTestEntry& entry) const {
    return ConvertToBool(GetTestGroupStringValue(entry), false);
}
bool AbTestValueList::GetTestGroupBoolValue(const AbTestEntry* entry, bool defaultValue) const {
    if (!entry) return defaultValue;
    return GetTestGroupBoolValue(entry->index, entry->prefix, defaultValue);
}

int AbTestValueList::GetTestGroupIntValue(int index, std::string_view prefix, int defaultValue) const {
    std::string value;
    if (!TryGetTestGroupStringValue(value, index, prefix)) return defaultValue;
    return ConvertToInt(value, defaultValue);
}
// An unassigned test with groups {"5", "10"} gives 5; a group that is no integer gives 0.
int AbTestValueList::GetTestGroupIntValue(const AbTestEntry& entry) const {
    return ConvertToInt(GetTestGroupStringValue(entry), 0);
}
int AbTestValueList::GetTestGroupIntValue(const AbTestEntry* entry, int defaultValue) const {
    if (!entry) return defaultValue;
    return GetTestGroupIntValue(entry->index, entry->prefix, defaultValue);
}

float AbTestValueList::GetTestGroupFloatValue(int index, std::string_view prefix, float defaultValue) const {
    std::string value;
    if (!TryGetTestGroupStringValue(value, index, prefix)) return defaultValue;
    return ConvertToFloat(value, defaultValue);
}
float AbTestValueList::GetTestGroupFloatValue(const AbTestEntry& entry) const {
    return ConvertToFloat(GetTestGroupStringValue(entry), 0.0f);
}
float AbTestValueList::GetTestGroupFloatValue(const AbTestEntry* entry, float defaultValue) const {
    if (!entry) return defaultValue;
    return GetTestGroupFloatValue(entry->index, entry->prefix, defaultValue);
}

// Blanks are not trimmed here, unlike in the number conversions, so " on" gives the default.
bool AbTestValueList::ConvertToBool(std::string_view value, bool defaultValue) {
    if (value.empty()) return defaultValue;
    std::string lower(value);
    // std::tolower is undefined for negative values, hence the cast for bytes above 127.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "on") return true;
    if (lower == "off") return false;
    return defaultValue;
}

int AbTestValueList::ConvertToInt(std::string_view value, int defaultValue) {
    value = Trim(value);
    // std::from_chars accepts no leading plus, so it is removed by hand. The second test refuses
    // "+-5", which would otherwise parse as -5.
    if (!value.empty() && value.front() == '+') {
        value.remove_prefix(1);
        if (!value.empty() && value.front() == '-') return defaultValue;
    }
    if (value.empty()) return defaultValue;
    int result = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), result);
    // The whole text must be consumed: "12px" stops at 'p' and gives the default, as does a number
    // too large for int.
    if (error != std::errc() || end != value.data() + value.size()) return defaultValue;
    return result;
}

// Same steps as ConvertToInt. std::from_chars ignores the locale, so the decimal separator is a
// point on each device and "1,5" gives the default.
float AbTestValueList::ConvertToFloat(std::string_view value, float defaultValue) {
    value = Trim(value);
    if (!value.empty() && value.front() == '+') {
        value.remove_prefix(1);
        if (!value.empty() && value.front() == '-') return defaultValue;
    }
    if (value.empty()) return defaultValue;
    float result = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), result);
    if (error != std::errc() || end != value.data() + value.size()) return defaultValue;
    return result;
}

}  // namespace kit
