// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace radio {

// The value of a typed text is its leading decimal number (an optional sign, digits, an
// optional "." and fraction, after leading blanks); a text that does not begin with one has
// no value. The decimal point is always ".", whatever the locale.
std::optional<double> leadingNumber(std::string_view text);
inline double numericValue(std::string_view text) {
    return leadingNumber(text).value_or(0.0);
}

// The leading number scaled by 10^decimals and rounded half away from zero, computed on the
// decimal digits themselves so that 145.001255 rounds as written.
std::int64_t scaledValue(std::string_view text, int decimals);

// Integer division rounded to the nearest integer, halves away from zero.
std::int64_t divideRounded(std::int64_t numerator, std::int64_t denominator);

} // namespace radio
