// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/area.h"
#include "core/field_rule.h"
#include "core/radio_image.h"
#include "core/shown_section.h"
#include "core/text_fields.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace radio {

// The radio-wide FSK data: the radio's own ID, its local name and 16 IDs to call.
inline constexpr int FskCallCount = 16;
inline constexpr std::size_t FskIdBytes = 4;
inline constexpr std::size_t FskIdLength = 3; // what can be typed
inline constexpr std::size_t FskNameLength = 6;

std::size_t fskCallAddress(int entry); // entry counts from 1

// An FSK ID is one hexadecimal digit per byte. Reading shows every byte but 0xFF as its
// hexadecimal digits (0x0E as "E", 0x1F as "1F"); 0xFF is skipped, not an end.
std::string readFskId(const RadioImage& image, std::size_t address);
// Writes the values of the text's first four hexadecimal digits ("*" is E), then 0xFF. A
// character that is no hexadecimal digit is left out. A text as reading shows one (upper-case
// digits, up to eight) is written as bytes that show it again: one digit a byte where it has
// four at most, two-digit bytes where it has more.
void writeFskId(RadioImage& image, std::size_t address, const std::string& text);
// The bytes that read as text, one digit a byte where they can be, or nothing when no bytes
// read as it ("000000": a byte shows two digits only from 0x10 up).
std::optional<std::array<std::uint8_t, FskIdBytes>> fskIdBytes(const std::string& text);

// The local name: ASCII 0x20-0x7A, one per byte, up to the first byte outside that range;
// written padded with 0xFF.
std::string readFskName(const RadioImage& image);
void writeFskName(RadioImage& image, const std::string& text);

// Typing an ID: digits and "*", three at most; committing one or two typed characters is
// refused with "Invalid format!". A stored ID stands as it is until edited.
const FieldRule& fskIdRule();
// Typing the local name: space to "z", six at most.
const FieldRule& fskNameRule();

struct FskSettings {
    std::string id;
    std::string name;
    using Calls = std::array<std::string, FskCallCount>;
    Calls calls; // entry n at n - 1
};

// Every field of the FSK dialog, in the order show prints them: the ID code and the local
// name with their labels, then the call list.
struct FskTable {
    std::vector<TextField<FskSettings>> fields;
    TextList<FskSettings, FskSettings::Calls> calls;
};
const FskTable& fskTable();

FskSettings loadFsk(const RadioImage& image);
// Writes every field, changed or not; 0x150A-0x150F are left alone.
void saveFsk(const FskSettings& settings, RadioImage& image);

// The dialog's parts in the order above: the "fsk" section of radioprog-cli show.
using FskArea = Area<FskSettings, TextList<FskSettings, FskSettings::Calls>>;
const FskArea& fskArea();

} // namespace radio
