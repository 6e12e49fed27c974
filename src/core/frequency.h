// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/prompt.h"
#include "core/radio_image.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace radio {

// Frequencies are texts in MHz with exactly five decimals ("145.02500"), stored in the image
// as four bytes of BCD digits in 10 Hz units, least significant byte first.
inline constexpr std::int64_t UnitsPerMHz = 100000;

std::int64_t frequencyUnits(std::string_view text); // value x 100000, half away from zero
std::string formatFrequency(std::int64_t units);    // "145.02500"
// A text exactly as formatFrequency writes one ("-" before a value below zero).
bool isFrequencyText(std::string_view text);
inline std::string frequencyText(std::string_view text) {
    return formatFrequency(frequencyUnits(text));
}

std::string readFrequencyField(const RadioImage& image, std::size_t address);
void writeFrequencyField(RadioImage& image, std::size_t address, std::string_view text);
// FM and AM table slots: as above, but a field that reads as 0 (also an erased one) is "".
std::string readSlotFrequency(const RadioImage& image, std::size_t address);
inline void writeSlotFrequency(RadioImage& image, std::size_t address, std::string_view text) {
    writeFrequencyField(image, address, text);
}

inline constexpr std::size_t BandLimitAddress = 0x0F80;

// Whole-MHz limits of the radio's two bands. A single-band radio stores its band 2 as 0-0:
// that is no band at all, not a band holding the frequency 0.
struct BandLimits {
    int lower[2] = {136, 400};
    int upper[2] = {174, 470};
    bool exists(int i) const { return lower[i] != 0 || upper[i] != 0; }
    friend bool operator==(const BandLimits&, const BandLimits&) = default;
};

// The band configuration in force: limits, the code of the band list (0 VHF only, 1 UHF
// only, 2 both) and the span of band 1 that bounds offsets.
struct BandState {
    BandLimits limits;
    int code = 2;
    int span = 38;

    void setCode(int newCode); // limits of the configuration; span unchanged
};

BandLimits bandLimitsOfCode(int code);
std::string bandListText(int code); // "136-174", "400-470", "136-174 & 400-470"
BandState readBandLimits(const RadioImage& image);
void writeBandLimits(RadioImage& image, const BandLimits& limits);

// 0 inside a band; 1 below band 1; 2 below 200; 3 below band 2; 4 above. With one band
// missing (0-0) the code points at the nearer limit of the band that exists.
int bandCheck(const BandState& band, double mhz);
// The same against the fixed bands 136-174 and 400-470.
int fixedBandCheck(double mhz);

// Limiting rules; the message where one is due is "Frequency is out of range.".
std::string limitToBand(std::string_view text, bool showMessage, const BandState& band,
                        const Messenger& messenger);
std::string limitToFixedBands(std::string_view text, const Messenger& messenger);
// A transmit frequency the program derives itself (a new channel's, a batch-generated one):
// limited silently like limitToBand; on a single-band radio a value outside its one band has
// no transmit side at all, and the result is "" (the caller clears the transmit side).
std::string limitDerivedTransmit(std::string_view text, const BandState& band);
std::string limitOffset(std::string_view text, const BandState& band, const Messenger& messenger);
// Nearest point of the 2.5 kHz or 6.25 kHz grid (a tie goes to 2.5 kHz).
std::string roundToStep(std::string_view text);

} // namespace radio
