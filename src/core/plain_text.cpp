// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plain_text.h"

#include <algorithm>

namespace radio {

// Only the bytes 'A'-'Z' change. UTF-8 multibyte sequences consist of bytes of 0x80 and above, so
// they pass through whole.
std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

bool allDigits(std::string_view text) {
    // Empty text counts as not all digits.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

// Text that is empty or all blanks gives an empty string. Otherwise both ends are cut: "  a b\t"
// gives "a b".
std::string trimmed(std::string_view text, std::string_view blanks) {
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

// Quotes inside the text are not escaped.
std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

} // namespace radio
