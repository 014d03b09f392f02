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
inline bool IsUtf8(std::string_view s) {
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t length = c < 0x80             ? 1
                        : (c & 0xE0) == 0xC0 ? 2
                        : (c & 0xF0) == 0xE0 ? 3
                        : (c & 0xF8) == 0xF0 ? 4
                                             : 0;
        if (length == 0 || i + length > s.size()) return false;
        uint32_t code = length == 1 ? c : c & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = code << 6 | (next & 0x3F);
        }
        if ((length > 1 && code < kSmallest[length]) || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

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
