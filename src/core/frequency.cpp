// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/frequency.h"

#include "core/numbers.h"
#include "core/texts.h"

#include <cstdlib>

namespace radio {
namespace {

// Key of the out-of-range message text looked up by text().
constexpr int FrequencyOutOfRange = 1229;

int digitOf(std::uint8_t nibble) {
    return nibble;
}

// Reads four bytes from address + 3 down to address, two BCD digits per byte, high nibble first.
// For example, bytes 00 25 50 14 give 14502500 units, which is 145.02500 MHz. An erased byte FF
// stops at once and yields the digits read so far.
std::int64_t decodeBcdField(const RadioImage& image, std::size_t address) {
    // Most significant nibble first; the number stops at the first nibble that is no digit.
    std::int64_t n = 0;
    for (int i = 3; i >= 0; --i) {
        const std::uint8_t byte = image.at(address + static_cast<std::size_t>(i));
        for (const std::uint8_t nibble : {std::uint8_t(byte >> 4), std::uint8_t(byte & 0x0F)}) {
            if (nibble > 9) {
                return n;
            }
            n = n * 10 + digitOf(nibble);
        }
    }
    return n;
}

void warnOutOfRange(const Messenger& messenger) {
    messenger.show(PromptIcon::Warning, text(FrequencyOutOfRange, messenger.lang));
}

// A whole-MHz value as frequency text; 136 gives "136.00000".
std::string wholeMHz(int mhz) {
    return formatFrequency(std::int64_t(mhz) * UnitsPerMHz);
}

} // namespace

std::int64_t frequencyUnits(std::string_view text) {
    return scaledValue(text, 5);
}

// Splits the magnitude at 100000 units and pads the fraction to five digits. For example, 14502500
// gives "145.02500" and -50000 gives "-0.50000".
std::string formatFrequency(std::int64_t units) {
    const bool negative = units < 0;
    const std::int64_t magnitude = std::llabs(units);
    std::string fraction = std::to_string(magnitude % UnitsPerMHz);
    fraction.insert(0, 5 - fraction.size(), '0');
    return (negative ? "-" : "") + std::to_string(magnitude / UnitsPerMHz) + "." + fraction;
}

std::string readFrequencyField(const RadioImage& image, std::size_t address) {
    return formatFrequency(decodeBcdField(image, address));
}

void writeFrequencyField(RadioImage& image, std::size_t address, std::string_view text) {
    // Four BCD bytes hold eight digits, so only the magnitude's last eight digits are stored, and
    // the sign is dropped.
    std::int64_t n = std::llabs(frequencyUnits(text)) % 100000000;
    // Byte i takes digits 2i and 2i+1 from the right, so the least significant byte goes first.
    // For example, 14502500 becomes 00 25 50 14.
    for (std::size_t i = 0; i < 4; ++i) {
        const int low = static_cast<int>(n % 10);
        n /= 10;
        const int high = static_cast<int>(n % 10);
        n /= 10;
        image.set(address + i, static_cast<std::uint8_t>(high << 4 | low));
    }
}

std::string readSlotFrequency(const RadioImage& image, std::size_t address) {
    const std::int64_t n = decodeBcdField(image, address);
    // An erased or zero field reads as "" rather than "0.00000".
    return n == 0 ? std::string() : formatFrequency(n);
}

void BandState::setCode(int newCode) {
    code = newCode;
    limits = bandLimitsOfCode(newCode);
}

// Code 0 stores band 2 as 0-0, which is "no band" according to BandLimits::exists. Any code other
// than 0 or 1 gives both bands.
BandLimits bandLimitsOfCode(int code) {
    switch (code) {
    case 0:
        return BandLimits{{136, 0}, {174, 0}};
    case 1:
        return BandLimits{{400, 0}, {470, 0}};
    default:
        return BandLimits{{136, 400}, {174, 470}};
    }
}

std::string bandListText(int code) {
    switch (code) {
    case 0:
        return "136-174";
    case 1:
        return "400-470";
    default:
        return "136-174 & 400-470";
    }
}

BandState readBandLimits(const RadioImage& image) {
    BandState band;
    for (int i = 0; i < 2; ++i) {
        // Each band takes three bytes: the BCD of the limit divided by 10 for the lower and the
        // upper limit, then one byte whose nibbles are the last digits of each. For example, 13 17
        // 64 reads as 136-174.
        const std::size_t base = BandLimitAddress + 3 * static_cast<std::size_t>(i);
        const std::uint8_t b0 = image.at(base), b1 = image.at(base + 1), b2 = image.at(base + 2);
        // Any byte above 0x99 falls back to 136-174 for that band.
        if (b0 > 0x99 || b1 > 0x99 || b2 > 0x99) {
            band.limits.lower[i] = 136;
            band.limits.upper[i] = 174;
            continue;
        }
        auto bcd = [](std::uint8_t b) { return (b >> 4) * 10 + (b & 0x0F); };
        band.limits.lower[i] = bcd(b0) * 10 + (b2 >> 4);
        band.limits.upper[i] = bcd(b1) * 10 + (b2 & 0x0F);
    }
    const BandLimits& l = band.limits;
    const bool vhf1 = l.lower[0] == 136 && l.upper[0] == 174;
    const bool uhf1 = l.lower[0] == 400 && l.upper[0] == 470;
    const bool uhf2 = l.lower[1] == 400 && l.upper[1] == 470;
    // 136-174 with a band 2 of 400-470 gives code 2, and without it code 0. 400-470 as band 1
    // gives code 1. Any other combination gives 2.
    band.code = vhf1 ? (uhf2 ? 2 : 0) : (uhf1 ? 1 : 2);
    // The width of band 1 in MHz; 174 - 136 = 38.
    band.span = l.upper[0] - l.lower[0];
    return band;
}

void writeBandLimits(RadioImage& image, const BandLimits& limits) {
    for (int i = 0; i < 2; ++i) {
        const std::size_t base = BandLimitAddress + 3 * static_cast<std::size_t>(i);
        const int lower = limits.lower[i], upper = limits.upper[i];
        auto bcd = [](int v) { return static_cast<std::uint8_t>((v / 10 % 10) << 4 | v % 10); };
        // For example, 470 is stored as bcd(47) = 0x47, with its last digit 0 in the third byte's
        // high nibble.
        image.set(base, bcd(lower / 10));
        image.set(base + 1, bcd(upper / 10));
        image.set(base + 2, static_cast<std::uint8_t>((lower % 10) << 4 | upper % 10));
    }
}

// With exactly one band present, the result is 1 or 2 for band 1 and 3 or 4 for band 2, depending
// on which side the frequency lies. With both bands present, 200 MHz divides "above band 1" from
// "below band 2".
int bandCheck(const BandState& band, double f) {
    const BandLimits& l = band.limits;
    const bool has1 = l.exists(0), has2 = l.exists(1);
    const auto inside = [&](int i) { return f >= l.lower[i] && f <= l.upper[i]; };
    if (has1 != has2) {
        const int i = has1 ? 0 : 1;
        if (inside(i)) {
            return 0;
        }
        // For example, with only band 2 (i = 1) and 480 MHz, the result is 2 + 2 = 4.
        return 2 * i + (f < l.lower[i] ? 1 : 2);
    }
    if (inside(0) || inside(1)) {
        return 0;
    }
    if (f < l.lower[0]) {
        return 1;
    }
    if (f < 200) {
        return 2;
    }
    if (f < l.lower[1]) {
        return 3;
    }
    return 4;
}

int fixedBandCheck(double f) {
    if ((f >= 136 && f <= 174) || (f >= 400 && f <= 470)) {
        return 0;
    }
    if (f < 136) {
        return 1;
    }
    if (f < 200) {
        return 2;
    }
    if (f < 400) {
        return 3;
    }
    return 4;
}

std::string limitToBand(std::string_view text, bool showMessage, const BandState& band,
                        const Messenger& messenger) {
    const BandLimits& l = band.limits;
    // The check's code picks which limit to clamp to: 1 is band 1's lower limit, 2 its upper, 3
    // band 2's lower, anything else band 2's upper. A value inside a band is only rounded to the
    // grid.
    switch (bandCheck(band, numericValue(text))) {
    case 0:
        return roundToStep(text);
    case 1:
        if (showMessage) {
            warnOutOfRange(messenger);
        }
        return wholeMHz(l.lower[0]);
    case 2:
        if (showMessage) {
            warnOutOfRange(messenger);
        }
        return wholeMHz(l.upper[0]);
    case 3:
        if (showMessage) {
            warnOutOfRange(messenger);
        }
        return wholeMHz(l.lower[1]);
    default:
        if (showMessage) {
            warnOutOfRange(messenger);
        }
        return wholeMHz(l.upper[1]);
    }
}

std::string limitToFixedBands(std::string_view text, const Messenger& messenger) {
    // Indexed by fixedBandCheck's code. Entry 0 is never read, because code 0 returns before the
    // lookup.
    static constexpr int limitOf[] = {0, 136, 174, 400, 470};
    const int c = fixedBandCheck(numericValue(text));
    if (c == 0) {
        return roundToStep(text);
    }
    warnOutOfRange(messenger);
    return wholeMHz(limitOf[c]);
}

std::string limitDerivedTransmit(std::string_view text, const BandState& band) {
    if (bandCheck(band, numericValue(text)) != 0 &&
        band.limits.exists(0) != band.limits.exists(1)) {
        return {};
    }
    // showMessage is false, so warnOutOfRange is never reached and the messenger is never used.
    ScriptedPrompter silent;
    return limitToBand(text, false, band, Messenger{silent, {}, 0});
}

std::string limitOffset(std::string_view text, const BandState& band, const Messenger& messenger) {
    // The largest offset is just under the span. A span of 38 gives 3800000 - 500 units, shown as
    // "37.99500".
    const std::int64_t largest = std::int64_t(band.span) * UnitsPerMHz - 500;
    std::string result;
    if (numericValue(text) >= band.span) {
        warnOutOfRange(messenger);
        result = formatFrequency(largest);
    } else {
        result = roundToStep(text);
    }
    // Rounding to the grid can carry a value just under the span up to the span itself, so the
    // result is checked again.
    if (numericValue(result) >= band.span) {
        result = formatFrequency(largest);
    }
    return result;
}

// In 10 Hz units, 250 is 2.5 kHz and 625 is 6.25 kHz. For example, 145.00600 has 2.5 kHz point
// 145.00500 (100 units away) and 6.25 kHz point 145.00625 (25 units away), so 145.00625 wins. A
// value already on the 2.5 kHz grid is kept.
std::string roundToStep(std::string_view text) {
    const std::int64_t a = frequencyUnits(text);
    const std::int64_t c = divideRounded(a, 250) * 250;
    const std::int64_t d = divideRounded(a, 625) * 625;
    std::int64_t result = c;
    if (a != c && (a == d || std::llabs(a - d) < std::llabs(a - c))) {
        result = d;
    }
    return formatFrequency(result);
}

// Whole MHz without leading zeros, a point and five decimals, a "-" before a value below zero
// (a VFO's transmit side shown below its offset).
bool isFrequencyText(std::string_view text) {
    const std::size_t point = text.find('.');
    const std::size_t digits = text.starts_with('-') ? 1 : 0;
    // Up to twelve whole digits: any more would overflow the units.
    if (point == std::string_view::npos || point == digits || point - digits > 12 ||
        text.size() != point + 6) {
        return false;
    }
    for (std::size_t i = digits; i < text.size(); ++i) {
        if (i != point && (text[i] < '0' || text[i] > '9')) {
            return false;
        }
    }
    // The round trip rejects what passes the digit test but is not how formatFrequency writes:
    // leading zeros such as "007.00000", or "-0.00000".
    return formatFrequency(frequencyUnits(text)) == text;
}

} // namespace radio
