// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/numbers.h"

#include <charconv>
#include <cstdlib>
#include <limits>

namespace radio {
namespace {

// Views into the scanned text, valid only as long as that text lives.
struct NumberSpan {
    bool negative = false;
    std::string_view integer;
    std::string_view fraction;
};

// Takes blanks, one sign, digits, then an optional '.' and digits, and stops at any other
// character. "-.5x" gives negative with fraction "5". "-" alone or "." gives nullopt, since both
// runs are empty.
std::optional<NumberSpan> scanNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    NumberSpan span;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        span.negative = text[i] == '-';
        ++i;
    }
    const std::size_t intStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
    }
    span.integer = text.substr(intStart, i - intStart);
    if (i < text.size() && text[i] == '.') {
        const std::size_t fracStart = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
        }
        span.fraction = text.substr(fracStart, i - fracStart);
    }
    if (span.integer.empty() && span.fraction.empty()) {
        return std::nullopt;
    }
    return span;
}

} // namespace

std::optional<double> leadingNumber(std::string_view text) {
    const auto span = scanNumber(text);
    if (!span) {
        return std::nullopt;
    }
    // The sign is removed and applied separately, so from_chars, which reads "." regardless of
    // locale, sees only digits. An empty integer part becomes "0", so ".5" reads as 0.5.
    std::string digits(span->integer.empty() ? "0" : span->integer);
    if (!span->fraction.empty()) {
        digits += '.';
        digits += span->fraction;
    }
    double value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return span->negative ? -value : value;
}

std::int64_t scaledValue(std::string_view text, int decimals) {
    const auto span = scanNumber(text);
    if (!span) {
        return 0;
    }
    // Digits beyond what an int64 holds are not frequencies; keep the last 12 integer digits,
    // and a value the scaling carries past the int64 range stays at its largest magnitude.
    constexpr std::int64_t Largest = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    bool saturated = false;
    const auto push = [&](int digit) {
        // Checks before multiplying, so value * 10 + digit never passes the int64 maximum. Once
        // saturated, every later digit is ignored.
        if (saturated || value > (Largest - digit) / 10) {
            saturated = true;
            return;
        }
        value = value * 10 + digit;
    };
    std::string_view integer = span->integer;
    // Example: "1234567890123456" keeps only "567890123456".
    if (integer.size() > 12) {
        integer = integer.substr(integer.size() - 12);
    }
    for (char c : integer) {
        push(c - '0');
    }
    // Missing fraction digits count as 0: "145.1" with 3 decimals gives 145100.
    for (int d = 0; d < decimals; ++d) {
        push(static_cast<std::size_t>(d) < span->fraction.size() ? span->fraction[d] - '0' : 0);
    }
    // Only the first digit beyond decimals decides the rounding. For "145.001255" with 5 decimals,
    // 14500125 plus the next digit '5' gives 14500126.
    if (saturated) {
        value = Largest;
    } else if (static_cast<std::size_t>(decimals) < span->fraction.size() &&
               span->fraction[decimals] >= '5' && value < Largest) {
        ++value;
    }
    // The sign is applied after rounding the magnitude, which makes halves round away from zero.
    return span->negative ? -value : value;
}

// Division and % truncate toward zero, and the remainder has the numerator's sign. So 7/2 gives 3
// r 1, which rounds to 4, and -7/2 gives -3 r -1, which rounds to -4. The denominator must not be
// zero.
std::int64_t divideRounded(std::int64_t numerator, std::int64_t denominator) {
    const std::int64_t quotient = numerator / denominator;
    const std::int64_t remainder = numerator % denominator;
    if (2 * std::llabs(remainder) >= std::llabs(denominator)) {
        return quotient + ((numerator < 0) != (denominator < 0) ? -1 : 1);
    }
    return quotient;
}

} // namespace radio
