#pragma once
// Checked reads of JSON values for the asset loaders: each returns false (or null) when the value has
// another type or does not fit the C++ type, so no loader calls a throwing accessor or converts a number
// out of range.

#include <cfloat>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Utf8.h"

namespace engine::json_read {

/// Member `key` of `j`, or null when `j` is not an object or has no such member.
inline const nlohmann::json* Member(const nlohmann::json& j, std::string_view key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

/// A number that fits a float (finite, within ±FLT_MAX).
inline bool Float(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
    out = static_cast<float>(d);
    return true;
}

/// A whole number within the range of int.
inline bool Int(const nlohmann::json& j, int& out) {
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() > static_cast<uint64_t>(INT_MAX)) return false;
    } else if (j.is_number_integer()) {
        int64_t v = j.get<int64_t>();
        if (v < INT_MIN || v > INT_MAX) return false;
    } else {
        return false;
    }
    out = static_cast<int>(j.get<int64_t>());
    return true;
}

/// True when `s` is well-formed UTF-8 (what a JSON text may hold; anything else fails to serialise).
using engine::IsUtf8;

/// A string value, or null.
inline const std::string* String(const nlohmann::json& j) {
    return j.is_string() ? j.get_ptr<const std::string*>() : nullptr;
}

/// The string member `key`, `fallback` when it is absent; false when it is present but not a string.
inline bool StringMember(const nlohmann::json& j, std::string_view key, std::string& out,
                         std::string_view fallback = {}) {
    const nlohmann::json* m = Member(j, key);
    if (!m) {
        out = fallback;
        return true;
    }
    if (!m->is_string()) return false;
    out = m->get<std::string>();
    return true;
}

}  // namespace engine::json_read
