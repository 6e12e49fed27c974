// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/radio_image.h"

#include <array>
#include <string>
#include <string_view>

namespace radio {

// The one list of squelch tones every tone list shows: 0 none, 1-50 CTCSS (QT), 51-155 DCS
// normal and 156-260 DCS inverted (DQT). Entry 0 follows the language.
class ToneTable {
public:
    static constexpr int Count = 261;
    static constexpr int FirstCtcss = 1;
    static constexpr int FirstDcsNormal = 51;
    static constexpr int FirstDcsInverted = 156;

    explicit ToneTable(int lang = 0);

    void setLanguage(int lang); // entry 0 := "None" / "无"
    const std::string& operator[](int index) const { return entries_.at(index); }
    const std::array<std::string, Count>& entries() const { return entries_; }
    int indexOf(std::string_view text) const; // -1 when not listed

private:
    std::array<std::string, Count> entries_;
};

// A tone code is two bytes at address (low) and address + 1 (high): 0xFFFF none, CTCSS as
// four BCD digits of 0.1 Hz, DCS as 0x8xyz (normal) or 0xCxyz (inverted) with octal digits.
std::string decodeTone(const RadioImage& image, std::size_t address, const ToneTable& table);
void encodeTone(RadioImage& image, std::size_t address, std::string_view text);

} // namespace radio
