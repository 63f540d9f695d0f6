#pragma once
// The server's one UTF-8 decoder: for the nick check and for writing answers.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tumbrix::server {

/// One character of UTF-8 text: its code point and how many bytes it takes (0: the bytes at
/// that place are not UTF-8).
struct Utf8Char {
    uint32_t codePoint = 0;
    std::size_t length = 0;
};

/// The character that starts at `s[i]` (`i` < `s.size()`). Overlong forms, surrogates and
/// values past Unicode are not UTF-8.
inline Utf8Char decodeUtf8(std::string_view s, std::size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) return {lead, 1};
    uint32_t cp = 0;
    std::size_t extra = 0;
    if ((lead & 0xE0) == 0xC0) {
        cp = lead & 0x1F;
        extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
        cp = lead & 0x0F;
        extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
        cp = lead & 0x07;
        extra = 3;
    } else {
        return {};
    }
    if (i + extra >= s.size()) return {};
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(s[i + k]);
        if ((next & 0xC0) != 0x80) return {};
        cp = (cp << 6) | (next & 0x3F);
    }
    static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
    return {cp, extra + 1};
}

}  // namespace tumbrix::server
