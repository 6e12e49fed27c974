// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/utf8.h"

#include <cstdio>

namespace radio {
namespace {

// Control characters (C0, DEL, C1), surrogates and the byte-order mark print as nothing or
// break the line of a message.
bool prints(char32_t c) {
    // Rejected, in order: C0 controls below 0x20, DEL, C1 controls 0x80-0x9F, surrogates, the
    // byte-order mark, and anything beyond the Unicode range.
    return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && !(c >= 0xD800 && c < 0xE000) &&
           c != 0xFEFF && c <= 0x10FFFF;
}

// At least four hex digits, more when needed: 0x1F600 gives "U+1F600". The 16-byte buffer holds
// "U+" plus eight hex digits.
std::string codeName(char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

} // namespace

// byte() gives 0 past the end of text. The continuation test then fails on a sequence cut short by
// the end, instead of reading out of range.
std::optional<Utf8Char> decodeUtf8(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) {
        return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u;
    };
    const auto continuation = [&](std::size_t k) { return (byte(k) & 0xC0) == 0x80; };
    const unsigned b = byte(i);
    if (i >= text.size()) {
        return std::nullopt;
    }
    if (b < 0x80) {
        return Utf8Char{b, 1};
    }
    // Lead bytes 0xC0 and 0xC1 could only encode values below 0x80, an overlong form, so two-byte
    // sequences start at 0xC2.
    if (b >= 0xC2 && b < 0xE0 && continuation(i + 1)) {
        return Utf8Char{(b & 0x1F) << 6 | (byte(i + 1) & 0x3F), 2};
    }
    // After 0xE0 the second byte must be at least 0xA0; otherwise the value is below 0x800 and
    // would fit in two bytes. 0xED is not restricted, so surrogates D800-DFFF decode.
    if (b >= 0xE0 && b < 0xF0 && continuation(i + 1) && continuation(i + 2) &&
        (b != 0xE0 || byte(i + 1) >= 0xA0)) {
        return Utf8Char{(b & 0x0F) << 12 | (byte(i + 1) & 0x3F) << 6 | (byte(i + 2) & 0x3F), 3};
    }
    // After 0xF0 the second byte must be 0x90 or more, to reach 0x10000. After 0xF4 it must be
    // below 0x90, to stay at or under 0x10FFFF. Leads from 0xF5 up would always exceed that limit.
    if (b >= 0xF0 && b < 0xF5 && continuation(i + 1) && continuation(i + 2) &&
        continuation(i + 3) && (b != 0xF0 || byte(i + 1) >= 0x90) &&
        (b != 0xF4 || byte(i + 1) < 0x90)) {
        return Utf8Char{(b & 0x07) << 18 | (byte(i + 1) & 0x3F) << 12 | (byte(i + 2) & 0x3F) << 6 |
                            (byte(i + 3) & 0x3F),
                        4};
    }
    // Reached for stray continuation bytes, lead bytes 0x80-0xC1 and 0xF5-0xFF, and truncated or
    // overlong sequences.
    return std::nullopt;
}

std::string fromUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    // bigEndian chooses which of the two bytes is the high one. Bytes 00 41 read as 0x0041
    // big-endian and as 0x4100 little-endian.
    const auto unit = [&](std::size_t i) {
        const auto hi = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
        const auto lo = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
        return static_cast<char32_t>(hi << 8 | lo);
    };
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char32_t u = unit(i);
        // A high surrogate joins a following low one. Example: D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600.
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t next = unit(i + 2);
            if (next >= 0xDC00 && next < 0xE000) {
                appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (next - 0xDC00));
                i += 2;
                continue;
            }
        }
        // Any other unit goes through as its own value. A lone surrogate becomes ED xx xx, which
        // decodeUtf8 accepts.
        appendUtf8(out, u);
    }
    return out;
}

std::string toUtf16(std::string_view text, bool bigEndian) {
    std::string out;
    out.reserve(text.size() * 2);
    // Writes one 16-bit unit in the chosen byte order; only the low 16 bits of u are used.
    const auto put = [&](char32_t u) {
        const auto hi = static_cast<char>(u >> 8);
        const auto lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    for (std::size_t i = 0; i < text.size();) {
        // A byte that starts no sequence becomes U+FFFD and consumes exactly one byte, so decoding
        // resumes at the next byte.
        const Utf8Char c = decodeUtf8(text, i).value_or(Utf8Char{0xFFFD, 1});
        // Example: 0x1F600 - 0x10000 = 0xF600. The high unit is 0xD800 + 0x3D = 0xD83D and the low
        // unit is 0xDC00 + 0x200 = 0xDE00, the reverse of fromUtf16.
        if (c.code >= 0x10000) {
            put(0xD800 + ((c.code - 0x10000) >> 10));
            put(0xDC00 + ((c.code - 0x10000) & 0x3FF));
        } else {
            put(c.code);
        }
        i += c.length;
    }
    return out;
}

std::string characterName(char32_t c) {
    if (!prints(c)) {
        return codeName(c);
    }
    std::string out;
    appendUtf8(out, c);
    return out;
}

// Counts characters, not bytes; an undecodable byte counts as one character. The limit is tested
// only while text remains, so a text of exactly maxCharacters characters comes back whole, without
// "…".
std::string excerpt(std::string_view text, std::size_t maxCharacters) {
    std::string out;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++characters) {
        if (characters == maxCharacters) {
            return out + "…";
        }
        if (const auto c = decodeUtf8(text, i)) {
            if (prints(c->code)) {
                out.append(text.substr(i, c->length));
            } else {
                // A newline, for example, becomes "<U+000A>".
                out += "<" + codeName(c->code) + ">";
            }
            i += c->length;
        } else {
            char buffer[8];
            // A stray byte such as 0xFF becomes "<FF>" and advances by one byte.
            std::snprintf(buffer, sizeof buffer, "<%02X>",
                          static_cast<unsigned>(static_cast<unsigned char>(text[i])));
            out += buffer;
            ++i;
        }
    }
    return out;
}

} // namespace radio
