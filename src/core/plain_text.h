// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace radio {

// ASCII letters in lower or upper case, every other byte as it is: keys, column names and the
// codes a radio stores are ASCII, and a UTF-8 text keeps its other characters whole.
std::string lowerAscii(std::string_view text);
std::string upperAscii(std::string_view text);

// Whether text is one or more of the digits 0 to 9.
bool allDigits(std::string_view text);

// The text without the blanks at its ends.
std::string trimmed(std::string_view text, std::string_view blanks = " \t");

// A name as a message quotes it: "name".
std::string inQuotes(std::string_view text);

} // namespace radio
