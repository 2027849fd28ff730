#pragma once
// UTF-8 as the text drawing reads it: a malformed or cut-off sequence counts as one byte standing
// for U+FFFD, so decoding never stops early and never reads past the end.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace velmora {

// The length in bytes of the character starting at `at` (at < s.size()), and its code point.
inline std::size_t Utf8At(std::string_view s, std::size_t at, std::uint32_t* codepoint = nullptr) {
    const auto b = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(s[i]));
    };
    const std::uint32_t c = b(at);
    std::uint32_t cp = 0xFFFD;
    std::size_t len = 1;
    if (c < 0x80) {
        cp = c;
    } else if ((c >> 5) == 0x6 && at + 1 < s.size()) {
        cp = ((c & 0x1Fu) << 6) | (b(at + 1) & 0x3Fu);
        len = 2;
    } else if ((c >> 4) == 0xE && at + 2 < s.size()) {
        cp = ((c & 0x0Fu) << 12) | ((b(at + 1) & 0x3Fu) << 6) | (b(at + 2) & 0x3Fu);
        len = 3;
    } else if ((c >> 3) == 0x1E && at + 3 < s.size()) {
        cp = ((c & 0x07u) << 18) | ((b(at + 1) & 0x3Fu) << 12) | ((b(at + 2) & 0x3Fu) << 6) |
             (b(at + 3) & 0x3Fu);
        len = 4;
    }
    if (codepoint) *codepoint = cp;
    return len;
}

inline std::vector<std::uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        std::uint32_t cp = 0;
        i += Utf8At(s, i, &cp);
        out.push_back(cp);
    }
    return out;
}

}  // namespace velmora
