// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace radio {

// Appends the UTF-8 bytes of one code point.
inline void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// One character of a UTF-8 text and the bytes it takes.
struct Utf8Char {
    char32_t code;
    std::size_t length;
};

// The character that starts at byte i of text; nothing when that byte starts no complete,
// shortest sequence. Surrogates are taken, as fromUtf16 keeps unpaired ones.
std::optional<Utf8Char> decodeUtf8(std::string_view text, std::size_t i);

// UTF-16 code units (without a byte-order mark) to UTF-8. An unpaired surrogate is kept as
// its own three-byte sequence, so that toUtf16 gives the same code units back; a last odd
// byte is dropped.
std::string fromUtf16(std::string_view bytes, bool bigEndian);
// UTF-8 to UTF-16 code units; a byte that starts no sequence becomes U+FFFD.
std::string toUtf16(std::string_view text, bool bigEndian);

// A character as a message names it: itself when it prints, otherwise "U+0000".
std::string characterName(char32_t c);

// A value as a message quotes it: at most maxCharacters characters, then "…"; characters
// that do not print as <U+000A>, bytes that are not UTF-8 as <FF>. What a user gives can be
// megabytes long or hold anything, and the message must still be one readable line.
std::string excerpt(std::string_view text, std::size_t maxCharacters = 40);

} // namespace radio
