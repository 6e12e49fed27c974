// SPDX-License-Identifier: GPL-3.0-or-later
#include "signalling/ascii_name.h"

namespace radio {
namespace {

// Space (0x20) to "z" (0x7A) only; a 0x00 pad byte or 0x7B ("{") is outside and ends a name.
bool isNameCharacter(char32_t c) {
    return c >= 0x20 && c <= 0x7A;
}

} // namespace

std::string readAsciiName(const RadioImage& image, std::size_t address) {
    std::string name;
    for (std::size_t i = 0; i < AsciiNameLength; ++i) {
        // The loop stops at the first outside byte, so "AB" followed by 0x00 padding reads back as
        // "AB", and a name is never longer than six characters.
        const std::uint8_t byte = image.at(address + i);
        if (!isNameCharacter(byte)) {
            break;
        }
        name += static_cast<char>(byte);
    }
    return name;
}

void writeAsciiName(RadioImage& image, std::size_t address, const std::string& text,
                    std::uint8_t pad) {
    for (std::size_t i = 0; i < AsciiNameLength; ++i) {
        // A character the field could not have taken (pasted text) is not written as such.
        const auto c = i < text.size() ? static_cast<std::uint8_t>(text[i]) : pad;
        image.set(address + i, i < text.size() && !isNameCharacter(c) ? pad : c);
    }
}

TextCodec asciiNameCodec() {
    return {AsciiNameLength, readAsciiName,
            [](RadioImage& image, std::size_t address, const std::string& text) {
                writeAsciiName(image, address, text);
            }};
}

const FieldRule& asciiNameRule() {
    static const FieldRule rule{
        [](const std::string&, bool, char32_t c) -> std::optional<char32_t> {
            if (isNameCharacter(c)) {
                return c;
            }
            return std::nullopt;
        },
        nullptr, AsciiNameLength};
    return rule;
}

} // namespace radio
