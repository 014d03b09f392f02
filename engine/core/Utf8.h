#pragma once
// The one UTF-8 decoder: strict, as a JSON writer and a font need it. Overlong forms, surrogates,
// code points past U+10FFFF, stray continuation bytes and cut-off sequences are all errors.

#include <cstddef>
#include <string_view>

namespace engine {

/// Decodes the code point starting at `s[i]` into `out` and moves `i` past it. On malformed input it
/// returns false and moves `i` by one byte, so a caller can substitute U+FFFD and go on.
inline bool NextCodePoint(std::string_view s, size_t& i, char32_t& out) {
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    auto c = static_cast<unsigned char>(s[i]);
    size_t length = c < 0x80             ? 1
                    : (c & 0xE0) == 0xC0 ? 2
                    : (c & 0xF0) == 0xE0 ? 3
                    : (c & 0xF8) == 0xF0 ? 4
                                         : 0;
    if (length == 0 || i + length > s.size()) {
        ++i;
        return false;
    }
    char32_t code = length == 1 ? c : c & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        auto next = static_cast<unsigned char>(s[i + k]);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        code = code << 6 | (next & 0x3F);
    }
    if ((length > 1 && code < kSmallest[length]) || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++i;
        return false;
    }
    i += length;
    out = code;
    return true;
}

/// True when all of `s` is well-formed UTF-8.
inline bool IsUtf8(std::string_view s) {
    char32_t code;
    for (size_t i = 0; i < s.size();)
        if (!NextCodePoint(s, i, code)) return false;
    return true;
}

}  // namespace engine
