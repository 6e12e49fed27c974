// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/radio_identity.h"

#include "core/texts.h"
#include "core/utf8.h"

#include <algorithm>

namespace radio {

// Each stored byte becomes one char. Every 0xFF byte is dropped wherever it sits, not only at the
// end.
std::string identityText(const RadioImage& image, std::size_t address) {
    std::string out;
    for (std::size_t i = 0; i < IdentityTextLength; ++i) {
        const std::uint8_t b = image.at(address + i);
        if (b != 0xFF) {
            out += static_cast<char>(b);
        }
    }
    return out;
}

// Writes exactly IdentityTextLength bytes. Characters past that length are cut off. Positions past
// the text are filled with 0xFF, and so is any character of 0xFF or above, so identityText reads
// such a character back as missing.
void writeIdentityText(RadioImage& image, std::size_t address, std::u32string_view text) {
    for (std::size_t i = 0; i < IdentityTextLength; ++i) {
        const std::uint8_t b = i < text.size() && text[i] < 0xFF
                                   ? static_cast<std::uint8_t>(text[i])
                                   : std::uint8_t{0xFF};
        image.set(address + i, b);
    }
}

// Built once on first call and shared for the program's life. The ESN row carries the typed limit,
// firmware is only reported, and hardware has both an address and a reported value.
const std::vector<IdentityField>& identityFields() {
    static const std::vector<IdentityField> fields{
        {.control = "txtMsg(0)",
         .labelControl = "Label1(0)",
         .caption = Wording::both("ESN"),
         .address = EsnAddress,
         .typedLength = IdentityTextLength},
        {.control = "txtMsg(1)",
         .labelControl = "Label1(1)",
         .caption = Wording::both("Firmware Version", "固件版本"),
         .reported = &AppState::firmwareVersion},
        {.control = "txtMsg(2)",
         .labelControl = "Label1(2)",
         .caption = Wording::both("Hardware Version", "硬件版本"),
         .address = HardwareTextAddress,
         .reported = &AppState::hardwareVersion},
    };
    return fields;
}

// 0xFF is refused along with wider characters because writeIdentityText uses it as the empty byte.
std::size_t firstUnstorable(std::u32string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] >= 0xFF) {
            return i;
        }
    }
    return std::u32string_view::npos;
}

namespace {

// Why a character cannot be stored, without what follows from it.
std::string unstorableReason(int lang, std::string_view field, char32_t character) {
    const std::string shown = toUtf8(std::u32string_view(&character, 1));
    return pick(lang,
                "The " + std::string(field) + " cannot hold \"" + shown +
                    "\": each character must fit in one byte (letters, digits and Western "
                    "European characters).",
                std::string(field) + "不能包含“" + shown +
                    "”：每个字符必须占一个字节（字母、数字和西欧字符）。");
}

} // namespace

std::string unstorableText(int lang, std::string_view field, char32_t character) {
    return unstorableReason(lang, field, character) +
           pick(lang, " Nothing was sent to the radio.", "未向电台发送任何数据。");
}

// Dereferences find_if without checking for the end, which relies on identityFields holding a row
// at EsnAddress, as the list above does.
const IdentityField& esnField() {
    const auto& rows = identityFields();
    return *std::find_if(rows.begin(), rows.end(),
                         [](const IdentityField& row) { return row.address == EsnAddress; });
}

// On any failure the text argument is left unchanged, because it is assigned only after every
// check passes.
Status identityTextFromUtf8(const IdentityField& field, std::string_view utf8, std::u32string& text,
                            int lang) {
    const std::string name = field.caption.in(lang);
    std::u32string characters;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::optional<Utf8Char> c = decodeUtf8(utf8, i);
        if (!c) {
            return Status::failure(
                pick(lang, "The " + name + " is not UTF-8 text.", name + "不是 UTF-8 文本。"));
        }
        characters += c->code;
        i += c->length;
    }
    // The limit counts decoded characters, not UTF-8 bytes, and a typedLength of 0 means no limit.
    // Length is checked before storability, so an over-long text reports its length first.
    if (field.typedLength != 0 && characters.size() > field.typedLength) {
        const std::string most = std::to_string(field.typedLength);
        return Status::failure(pick(lang, "The " + name + " has at most " + most + " characters.",
                                    name + "最多 " + most + " 个字符。"));
    }
    if (const std::size_t bad = firstUnstorable(characters); bad != std::u32string::npos) {
        return Status::failure(unstorableReason(lang, name, characters[bad]));
    }
    text = std::move(characters);
    return Status::success();
}

// Takes each byte as the code point of the same value. For example, byte 0xE9 becomes U+00E9,
// which is written out as two UTF-8 bytes.
std::string identityTextUtf8(std::string_view text) {
    std::u32string wide;
    for (const char c : text) {
        wide += static_cast<char32_t>(static_cast<unsigned char>(c));
    }
    return toUtf8(wide);
}

// Encodes each character in turn with appendUtf8.
std::string toUtf8(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text) {
        appendUtf8(out, c);
    }
    return out;
}

} // namespace radio
