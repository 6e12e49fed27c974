// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/field_rule.h"
#include "core/radio_image.h"
#include "core/text_fields.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace radio {

// The 6-character names of the tone signalling lists: one character per byte, space to "z"
// (0x20-0x7A), first character at the lowest address.
inline constexpr std::size_t AsciiNameLength = 6;

// Characters in order up to the first byte outside space to "z", at most the name's length.
std::string readAsciiName(const RadioImage& image, std::size_t address);
// The text's characters, then pad in every byte after its end.
void writeAsciiName(RadioImage& image, std::size_t address, const std::string& text,
                    std::uint8_t pad = 0x00);
// The name as a field's codec, padded with 0x00.
TextCodec asciiNameCodec();
// A name field: space to "z" only, six characters, committed as typed.
const FieldRule& asciiNameRule();

} // namespace radio
