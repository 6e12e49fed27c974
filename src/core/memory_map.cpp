// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/memory_map.h"

#include <algorithm>

namespace radio::memory_map {
namespace {

// Indexed by a nibble 0-15. Both hexText and upperHexDigit read this table, so every digit the map
// shows is upper case.
constexpr char Digits[] = "0123456789ABCDEF";

// Fills the digits from right to left, one nibble each, and drops bits above digits*4. For
// example, hexText(0x1FFF, 4) gives "1FFF", and hexText(0x12345, 4) gives "2345".
std::string hexText(std::size_t value, int digits) {
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = Digits[value & 0xF];
        value >>= 4;
    }
    return text;
}

// 0-15 for a hexadecimal digit of either case, -1 otherwise.
int digitValue(char32_t c) {
    if (c >= U'0' && c <= U'9') {
        return static_cast<int>(c - U'0');
    }
    if (c >= U'A' && c <= U'F') {
        return static_cast<int>(c - U'A') + 10;
    }
    if (c >= U'a' && c <= U'f') {
        return static_cast<int>(c - U'a') + 10;
    }
    return -1;
}

// Maps a digit of either case to its upper-case form through Digits: 'a' has value 10 and gives
// 'A'. Any other character gives nullopt, so the field refuses it.
std::optional<char32_t> upperHexDigit(char32_t c) {
    const int value = digitValue(c);
    if (value < 0) {
        return std::nullopt;
    }
    return static_cast<char32_t>(Digits[value]);
}

} // namespace

// Column 1 holds byte 0, so one digit is enough for the 16 columns.
std::string columnHeader(int col) {
    return hexText(static_cast<std::size_t>(col - 1), 1);
}

// Row r holds record r - 1 at address (r - 1) * 16, so the three digits are that address without
// its last digit. Row 512 gives "1FF".
std::string rowHeader(int row) {
    return hexText(static_cast<std::size_t>(row - 1), 3);
}

std::string byteText(std::uint8_t value) {
    return hexText(value, 2);
}

// Reads only the first two characters. A missing digit or a non-digit (-1, raised to 0 by max)
// counts as 0 in its place, so "A" gives 0xA0, not 0x0A.
std::uint8_t byteOfText(const std::string& text) {
    unsigned value = 0;
    for (std::size_t i = 0; i < 2; ++i) {
        const int digit = i < text.size() ? digitValue(static_cast<unsigned char>(text[i])) : 0;
        value = value * 16 + static_cast<unsigned>(std::max(digit, 0));
    }
    return static_cast<std::uint8_t>(value);
}

std::string addressText(std::size_t address) {
    return hexText(address, 4);
}

// Example: row 2, column 3 gives 1 * 16 + 2 = 0x12.
std::size_t addressOf(Cell cell) {
    return static_cast<std::size_t>(cell.row - 1) * RadioImage::RecordSize +
           static_cast<std::size_t>(cell.col - 1);
}

Cell cellOf(std::size_t address) {
    // Clamping keeps the result inside the 512 rows. Address 0x12 gives row 2, column 3, and
    // anything above 0x1FFF gives row 512, column 16.
    address = std::min(address, HighestAddress);
    return {static_cast<int>(address / RadioImage::RecordSize) + 1,
            static_cast<int>(address % RadioImage::RecordSize) + 1};
}

Cell cellAfterEnter(Cell cell) {
    if (cell.col < Columns) {
        return {cell.row, cell.col + 1};
    }
    // The record is row - 1. Row 0x7F (record 0x7E) still wraps to the next row. From row 0x80 on,
    // the cell stays where it is.
    if (cell.row - 1 <= LastWrappingRecord) {
        return {cell.row + 1, 1};
    }
    return cell;
}

const FieldRule& cellRule() {
    static const FieldRule rule{
        [](const std::string& current, bool hasSelection, char32_t c) -> std::optional<char32_t> {
            // With a selection, the typed digit replaces the selected text, so it is allowed even
            // when two digits are already there.
            if (current.size() >= 2 && !hasSelection) {
                return std::nullopt; // a third digit
            }
            return upperHexDigit(c);
        },
        [](const std::string& text, int) {
            // An empty commit becomes "FF", and "7" becomes "07". The int argument is not used.
            if (text.empty()) {
                return RuleOutcome{"FF", {}, false};
            }
            if (text.size() == 1) {
                return RuleOutcome{"0" + text, {}, false};
            }
            return RuleOutcome{text, {}, false};
        },
        2};
    return rule;
}

const FieldRule& addressRule() {
    static const FieldRule rule{
        [](const std::string&, bool, char32_t c) { return upperHexDigit(c); },
        [](const std::string& text, int) {
            // Characters that are not hex digits count as 0. The value is clamped to 0x1FFF before
            // padding, so "FFFF" commits as "1FFF" and "F80" as "0F80".
            std::size_t value = 0;
            for (const char c : text) {
                value = value * 16 + static_cast<std::size_t>(
                                         std::max(digitValue(static_cast<unsigned char>(c)), 0));
            }
            return RuleOutcome{addressText(std::min(value, HighestAddress)), {}, false};
        },
        4};
    return rule;
}

} // namespace radio::memory_map
