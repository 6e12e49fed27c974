// SPDX-License-Identifier: GPL-3.0-or-later
#include "signalling/fsk.h"

#include "core/texts.h"

#include <algorithm>
#include <cstdio>

namespace radio {
namespace {

// The name takes 0x1500-0x1505 and the ID 0x1506-0x1509. The call list starts at 0x1510 at four
// bytes per entry.
constexpr std::size_t NameAddress = 0x1500;
constexpr std::size_t IdAddress = 0x1506;
constexpr std::size_t CallListAddress = 0x1510;
constexpr std::uint8_t Empty = 0xFF;

// Space through 'z', one character per byte.
bool isNameCharacter(unsigned c) {
    return c >= 0x20 && c <= 0x7A;
}

// '*' maps to 0xE, the value it is stored as. Lower-case a-f are accepted too.
std::optional<unsigned> hexValue(char c) {
    if (c == '*') {
        return 0xE;
    }
    if (c >= '0' && c <= '9') {
        return static_cast<unsigned>(c - '0');
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<unsigned>(c - 'A' + 10);
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<unsigned>(c - 'a' + 10);
    }
    return std::nullopt;
}

} // namespace

// entry counts from 1. For example, entry 16 is 15 strides of four past 0x1510.
std::size_t fskCallAddress(int entry) {
    return fskTable().calls.entryAddress(entry - 1);
}

std::string readFskId(const RadioImage& image, std::size_t address) {
    std::string text;
    for (std::size_t i = 0; i < FskIdBytes; ++i) {
        const unsigned b = image.at(address + i);
        if (b != Empty) {
            // %X writes no leading zero, so 0x05 shows "5" and 0x45 shows "45". Four chars hold
            // two digits and the terminator.
            char digits[4];
            std::snprintf(digits, sizeof digits, "%X", b);
            text += digits;
        }
    }
    return text;
}

namespace {

// Splits digits into at most the bytes left, one digit a byte wherever the rest still fits.
bool splitFskId(const std::string& digits, std::size_t from, std::size_t byte,
                std::array<std::uint8_t, FskIdBytes>& bytes) {
    // All digits are placed, so the remaining bytes become 0xFF. An empty text therefore gives
    // four 0xFF.
    if (from == digits.size()) {
        std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(byte), bytes.end(), Empty);
        return true;
    }
    if (byte == FskIdBytes) {
        return false;
    }
    // Dereferencing is valid because fskIdBytes has already rejected any character that is not 0-9
    // or A-F.
    const unsigned first = *hexValue(digits[from]);
    bytes[byte] = static_cast<std::uint8_t>(first);
    // Tries one digit per byte first and falls back to two only when the rest does not fit. For
    // example, "12345" fails as 1, 2, 3, 4 with '5' left, then backtracks to 1, 2, 3, 0x45.
    if (splitFskId(digits, from + 1, byte + 1, bytes)) {
        return true;
    }
    // Two digits are one byte from 0x10 up; 0xFF reads as nothing.
    if (from + 1 < digits.size() && first != 0) {
        const unsigned both = first << 4 | *hexValue(digits[from + 1]);
        bytes[byte] = static_cast<std::uint8_t>(both);
        return both != Empty && splitFskId(digits, from + 2, byte + 1, bytes);
    }
    return false;
}

} // namespace

// '*' and lower case make the text unrepresentable here, as does a text that no byte split
// reproduces, such as more than eight digits or "000000".
std::optional<std::array<std::uint8_t, FskIdBytes>> fskIdBytes(const std::string& text) {
    std::array<std::uint8_t, FskIdBytes> bytes{};
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
            return std::nullopt;
        }
    }
    if (!splitFskId(text, 0, 0, bytes)) {
        return std::nullopt;
    }
    return bytes;
}

void writeFskId(RadioImage& image, std::size_t address, const std::string& text) {
    // Uses the exact byte split when one exists. Otherwise each hexadecimal value takes one byte:
    // "1*2" gives 1, 0xE, 2, 0xFF, which reads back as "1E2".
    if (const auto shown = fskIdBytes(text)) {
        for (std::size_t i = 0; i < FskIdBytes; ++i) {
            image.set(address + i, (*shown)[i]);
        }
        return;
    }
    std::size_t i = 0;
    for (char c : text) {
        if (const auto value = hexValue(c); value && i < FskIdBytes) {
            image.set(address + i++, static_cast<std::uint8_t>(*value));
        }
    }
    for (; i < FskIdBytes; ++i) {
        image.set(address + i, Empty);
    }
}

// Stops at the first byte outside space to 'z', so 0xFF padding ends the name.
std::string readFskName(const RadioImage& image) {
    std::string name;
    for (std::size_t i = 0; i < FskNameLength; ++i) {
        const unsigned b = image.at(NameAddress + i);
        if (!isNameCharacter(b)) {
            break;
        }
        name += static_cast<char>(b);
    }
    return name;
}

// Characters outside the name range are dropped, at most six are kept, and the rest is padded with
// 0xFF. The name is always written at NameAddress.
void writeFskName(RadioImage& image, const std::string& text) {
    std::size_t i = 0;
    for (char c : text) {
        if (isNameCharacter(static_cast<unsigned char>(c)) && i < FskNameLength) {
            image.set(NameAddress + i++, static_cast<std::uint8_t>(c));
        }
    }
    for (; i < FskNameLength; ++i) {
        image.set(NameAddress + i, Empty);
    }
}

const FieldRule& fskIdRule() {
    static const FieldRule rule{
        .key = [](const std::string&, bool, char32_t c) -> std::optional<char32_t> {
            // Letters are not typable: only digits and '*', which is stored as E.
            return (c >= '0' && c <= '9') || c == '*' ? std::optional<char32_t>(c) : std::nullopt;
        },
        // An ID is sent as three digits or not at all.
        .commit =
            [](const std::string& text, int lang) {
                // An empty text and one of three characters pass; one or two characters are
                // refused.
                if (text.size() == 1 || text.size() == 2) {
                    return RuleOutcome{
                        text,
                        {Notice{PromptIcon::None, pick(lang, "Invalid format!", "请输入3个字符！"),
                                false}},
                        true};
                }
                return RuleOutcome{text, {}, false};
            },
        .maxLength = FskIdLength,
        // The radio takes four digits; an ID stored by other means keeps all of them.
        .storedTextStands = true,
    };
    return rule;
}

const FieldRule& fskNameRule() {
    static const FieldRule rule{
        .key = [](const std::string&, bool, char32_t c) -> std::optional<char32_t> {
            return isNameCharacter(c) ? std::optional<char32_t>(c) : std::nullopt;
        },
        .maxLength = FskNameLength,
    };
    return rule;
}

namespace {

FskTable makeTable() {
    // An ID shows the "*" typed into it as the E it is stored as.
    const TextCodec id{FskIdBytes, readFskId, writeFskId, [](const std::string& text) {
                           std::string keys = text;
                           std::replace(keys.begin(), keys.end(), 'E', '*');
                           return keys;
                       }};
    const TextCodec name{
        FskNameLength, [](const RadioImage& image, std::size_t) { return readFskName(image); },
        [](RadioImage& image, std::size_t, const std::string& text) { writeFskName(image, text); }};
    // The call list reuses the ID codec and rule with a four-byte stride, so each call entry reads
    // and writes exactly as the radio's own ID does.
    return {{{"id_code", "TxtMSK(0)", "LblMSK(0)", Wording::both("ID Code", "ID 码"), IdAddress, id,
              &fskIdRule(), &FskSettings::id},
             {"local_name", "TxtMSK(2)", "LblMSK(1)", Wording::both("Local Name", "本机名称"),
              NameAddress, name, &fskNameRule(), &FskSettings::name}},
            {.key = "call_list",
             .control = "GridMSK",
             .address = CallListAddress,
             .stride = FskIdBytes,
             .codec = id,
             .rule = &fskIdRule(),
             .values = &FskSettings::calls}};
}

} // namespace

const FskTable& fskTable() {
    static const FskTable table = makeTable();
    return table;
}

const FskArea& fskArea() {
    // Points into the static table, so the table is built first and the pointers stay valid.
    static const FskArea area{"fsk", {&fskTable().fields, &fskTable().calls}};
    return area;
}

FskSettings loadFsk(const RadioImage& image) {
    return loadArea(fskArea(), image);
}

void saveFsk(const FskSettings& settings, RadioImage& image) {
    saveArea(fskArea(), settings, image);
}

} // namespace radio
