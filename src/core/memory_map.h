// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/field_rule.h"
#include "core/radio_image.h"

#include <cstdint>
#include <optional>
#include <string>

namespace radio {

// The hexadecimal map of the whole image: 512 rows of 16 bytes. Grid row r (1-512) holds the
// record r - 1, grid column c (1-16) its byte c - 1; row 0 and column 0 are the headers.
namespace memory_map {

inline constexpr int Rows = RadioImage::RecordCount;                     // 512
inline constexpr int Columns = static_cast<int>(RadioImage::RecordSize); // 16
inline constexpr std::size_t HighestAddress = RadioImage::Size - 1;      // 0x1FFF
// Enter on the last byte of a row wraps to the next row only below this record: from the
// record 07F on the last byte stays current.
inline constexpr int LastWrappingRecord = 0x07E;

struct Cell {
    int row = 1;
    int col = 1;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// "0" ... "F" over the byte columns.
std::string columnHeader(int col);
// The address without its last digit: "000" ... "1FF".
std::string rowHeader(int row);
// Two upper-case hexadecimal digits.
std::string byteText(std::uint8_t value);
// The byte a cell's text stands for (two hexadecimal digits, high first; a missing or foreign
// digit counts as 0, as the digits typed into a cell can only be hexadecimal).
std::uint8_t byteOfText(const std::string& text);
// Four hexadecimal digits: "0F80".
std::string addressText(std::size_t address);

std::size_t addressOf(Cell cell);
Cell cellOf(std::size_t address);

// Where the current cell goes after Enter committed the cell.
Cell cellAfterEnter(Cell cell);

// The cell editor: hexadecimal digits (a-f made upper case) up to two; a committed text is
// always two digits (empty is FF, a single digit gets a leading 0).
const FieldRule& cellRule();
// The address field: up to four hexadecimal digits, committed as four (leading zeros), no
// higher than 1FFF.
const FieldRule& addressRule();

} // namespace memory_map
} // namespace radio
