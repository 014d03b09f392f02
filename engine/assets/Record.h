#pragma once
// Records: plain structs saved as compact JSON, members in declared order, read back keeping the
// current (default) value of any member the text lacks. A record lists its members once:
//
//   struct UserData {
//       std::string handName;
//       int level = 0;
//       std::vector<std::string> handNames;
//       static constexpr auto RecordMembers() {
//           return std::tuple{RecordMember{"handName", &UserData::handName},
//                             RecordMember{"level", &UserData::level},
//                             RecordMember{"handNames", &UserData::handNames}};
//       }
//   };
//   std::string text = RecordToJson(user);            // {"handName":"","level":0,"handNames":[]}
//   std::string error = RecordFromJson(text, user);   // empty on success
//
// Member types: bool, integers, float, double, std::string, enums (as numbers), std::vector of any of
// these, and nested records. Members the text has but the record lacks are ignored.

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/assets/JsonDepth.h"
#include "engine/assets/RecordMember.h"

namespace engine {

/// JSON value of a float as its shortest decimal form (0.1f is written 0.1, not 0.10000000149011612).
inline double ShortestDouble(float value) {
    if (!std::isfinite(value)) return value;
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return value;
    *end = '\0';
    return std::strtod(buf, nullptr);
}

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class V>
nlohmann::ordered_json RecordValue(const V& v);

template <Record T>
nlohmann::ordered_json RecordObject(const T& record) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    std::apply([&](const auto&... m) { ((out[m.name] = RecordValue(record.*(m.member))), ...); },
               T::RecordMembers());
    return out;
}

template <class V>
nlohmann::ordered_json RecordValue(const V& v) {
    if constexpr (Record<V>) {
        return RecordObject(v);
    } else if constexpr (IsVector<V>::value) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& e : v) list.push_back(RecordValue(e));
        return list;
    } else if constexpr (std::is_same_v<V, float>) {
        return ShortestDouble(v);
    } else if constexpr (std::is_enum_v<V>) {
        return static_cast<std::underlying_type_t<V>>(v);
    } else {
        static_assert(std::is_arithmetic_v<V> || std::is_same_v<V, std::string>,
                      "unsupported record member type");
        return v;
    }
}

template <class V>
[[nodiscard]] std::string ReadRecordValue(const nlohmann::json& j, V& out);

// With `skipped` set, a member that does not read keeps its current value, its error is appended there,
// and the other members are still read; without it the first bad member fails the whole object.
template <Record T>
[[nodiscard]] std::string ReadRecordObject(const nlohmann::json& j, T& out,
                                           std::vector<std::string>* skipped = nullptr) {
    if (!j.is_object()) return "expected an object";
    std::string error;
    auto readOne = [&](const auto& m) {
        if (!error.empty()) return;
        auto it = j.find(m.name);
        if (it == j.end() || it->is_null()) return;  // missing: keep the current value
        auto value = out.*(m.member);
        std::string e = ReadRecordValue(*it, value);
        if (e.empty())
            out.*(m.member) = std::move(value);
        else if (skipped)
            skipped->push_back(std::string("'") + m.name + "': " + e);
        else
            error = std::string("'") + m.name + "': " + e;
    };
    std::apply([&](const auto&... m) { (readOne(m), ...); }, T::RecordMembers());
    return error;
}

template <class V>
std::string ReadRecordValue(const nlohmann::json& j, V& out) {
    if constexpr (Record<V>) {
        return ReadRecordObject(j, out);
    } else if constexpr (IsVector<V>::value) {
        if (!j.is_array()) return "expected an array";
        V list(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            if (std::string e = ReadRecordValue(j[i], list[i]); !e.empty())
                return "element " + std::to_string(i) + ": " + e;
        out = std::move(list);
        return {};
    } else if constexpr (std::is_same_v<V, bool>) {
        if (!j.is_boolean()) return "expected true or false";
        out = j.get<bool>();
        return {};
    } else if constexpr (std::is_same_v<V, std::string>) {
        if (!j.is_string()) return "expected a string";
        out = j.get<std::string>();
        return {};
    } else if constexpr (std::is_enum_v<V>) {
        std::underlying_type_t<V> raw{};
        if (std::string e = ReadRecordValue(j, raw); !e.empty()) return e;
        out = static_cast<V>(raw);
        return {};
    } else if constexpr (std::is_integral_v<V>) {
        if (!j.is_number_integer()) return "expected a whole number";
        bool fits;
        if (j.is_number_unsigned()) {
            fits = j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<V>::max());
        } else {
            auto n = j.get<int64_t>();
            fits =
                n >= static_cast<int64_t>(std::numeric_limits<V>::min()) &&
                (n < 0 || static_cast<uint64_t>(n) <= static_cast<uint64_t>(std::numeric_limits<V>::max()));
        }
        if (!fits) return "number out of range";
        out = j.get<V>();
        return {};
    } else {
        static_assert(std::is_floating_point_v<V>, "unsupported record member type");
        if (!j.is_number()) return "expected a number";
        out = j.get<V>();
        return {};
    }
}

}  // namespace detail

/// Compact JSON of a record, members in declared order.
template <Record T>
std::string RecordToJson(const T& record) {
    return detail::RecordObject(record).dump();
}

/// Reads `text` into `record`. Members missing from the text keep their current value. On error
/// (bad JSON, a member of the wrong type) `record` is left unchanged and the reason is returned.
template <Record T>
[[nodiscard]] std::string RecordFromJson(std::string_view text, T& record) {
    // Records are shallow: refuse absurd nesting before the parser sees it.
    if (JsonBracketDepth(text) > 64) return "nested deeper than 64 levels";
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return "not valid JSON";
    T copy = record;
    std::string error = detail::ReadRecordObject(j, copy);
    if (error.empty()) record = std::move(copy);
    return error;
}

/// Like RecordFromJson, but one bad member does not cost the others: a member of the wrong type or out
/// of range keeps its current value and its reason is appended to `badMembers`. The returned error
/// (bad JSON, not an object, absurd nesting) still leaves `record` unchanged.
template <Record T>
std::string RecordFromJsonKeepingGoodMembers(std::string_view text, T& record,
                                             std::vector<std::string>& badMembers) {
    if (JsonBracketDepth(text) > 64) return "nested deeper than 64 levels";
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return "not valid JSON";
    if (!j.is_object()) return "expected an object";
    return detail::ReadRecordObject(j, record, &badMembers);
}

}  // namespace engine
