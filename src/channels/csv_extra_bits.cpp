// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/csv_extra_bits.h"

#include "channels/channel_block.h"
#include "channels/channel_record.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace radio {
namespace {

constexpr std::size_t ShortExtraBytes = OptionByteCount;
constexpr std::size_t LongExtraBytes = OptionByteCount + 2 * ToneBytes + ChannelNameLength + 1;
// Where the record bytes of the long form come from: offset and count.
constexpr std::pair<std::size_t, std::size_t> LongExtraRecordBytes[] = {
    {OptionOffset, OptionByteCount}, {DecodeOffset, 2 * ToneBytes}};

// The bits of bytes 12-15 that no option is read from.
std::array<std::uint8_t, OptionByteCount> unnamedBitMask() {
    std::array<std::uint8_t, OptionByteCount> mask;
    mask.fill(0xFF);
    for (const ChannelField field : ChannelFields) {
        for (const BitField& bits : optionFields(0, field)) {
            const auto ones = static_cast<unsigned>(bits.largest() << bits.lo);
            mask[bits.offset - OptionOffset] &= static_cast<std::uint8_t>(~ones);
        }
    }
    return mask;
}

// One part of a channel as the grid shows it (an option, a tone, the name) and the bits it
// is stored in; a part without a text is bits no column shows (the two map bits).
struct ChannelPart {
    std::vector<BitField> bits;
    std::function<std::string(const RadioImage&)> shown;
    // Stores what the part shows as choosing or typing that text in the grid would.
    std::function<void(RadioImage&)> retype;
};

// The parts of channel n that the long form of ExtraBits carries. Encode belongs to the
// transmit side, so a channel that does not transmit has none.
std::vector<ChannelPart> channelParts(int n, const ToneTable& tones, bool transmits) {
    std::vector<ChannelPart> parts;
    for (const ChannelField field : ChannelFields) {
        parts.push_back({optionFields(n, field),
                         [=](const RadioImage& image) {
                             return optionText(field, readOption(image, n, field), 0);
                         },
                         [=](RadioImage& image) {
                             const unsigned value = readOption(image, n, field);
                             setOption(image, n, field, firstValueShownAs(field, value));
                         }});
    }
    for (const ToneSide side : {ToneSide::Decode, ToneSide::Encode}) {
        if (side == ToneSide::Encode && !transmits) {
            continue;
        }
        parts.push_back(
            {toneBits(n, side),
             [=, &tones](const RadioImage& image) { return readTone(image, n, side, tones); },
             [=, &tones](RadioImage& image) {
                 writeTone(image, n, side, readTone(image, n, side, tones));
             }});
    }
    parts.push_back({nameBits(n), [=](const RadioImage& image) { return readChName(image, n); },
                     [=](RadioImage& image) { writeChName(image, n, readChName(image, n)); }});
    // A channel the grid starts is in use and its scan map bit follows its Scan option.
    parts.push_back({{mapBitField(ChannelMap::Used, n), mapBitField(ChannelMap::Scan, n)},
                     {},
                     [=](RadioImage& image) {
                         setMapBit(image, ChannelMap::Used, n, true);
                         setMapBit(image, ChannelMap::Scan, n,
                                   readOption(image, n, ChannelField::Scan) != 0);
                     }});
    return parts;
}

std::string hexText(const std::vector<std::uint8_t>& bytes) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const std::uint8_t b : bytes) {
        out += hex[b >> 4];
        out += hex[b & 0x0F];
    }
    return out;
}

// The bytes of a text of hex digits, or nothing.
std::optional<std::vector<std::uint8_t>> hexBytes(std::string_view text) {
    if (text.size() % 2 != 0 ||
        text.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        bytes.push_back(
            static_cast<std::uint8_t>(std::stoul(std::string(text.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

} // namespace

std::string extraBitsText(const RadioImage& image, int n, const ToneTable& tones, bool transmits) {
    const ChannelBytes channel = readChannelBytes(image, n);
    const auto mask = unnamedBitMask();
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < OptionByteCount; ++i) {
        bytes.push_back(channel.record[OptionOffset + i] & mask[i]);
    }
    // The channel the other columns give back, each part stored again from its text.
    RadioImage retyped = image;
    for (const ChannelPart& part : channelParts(n, tones, transmits)) {
        part.retype(retyped);
    }
    if (readChannelBytes(retyped, n) == channel) {
        return hexText(bytes);
    }
    bytes.clear();
    for (const auto& [offset, count] : LongExtraRecordBytes) {
        const auto from = channel.record.begin() + static_cast<std::ptrdiff_t>(offset);
        bytes.insert(bytes.end(), from, from + static_cast<std::ptrdiff_t>(count));
    }
    bytes.insert(bytes.end(), channel.name.begin(), channel.name.end());
    bytes.push_back(static_cast<std::uint8_t>((channel.used ? 1 : 0) | (channel.scan ? 2 : 0)));
    return hexText(bytes);
}

bool takeExtraBits(RadioImage& image, int n, std::string_view text, const ToneTable& tones,
                   bool transmits) {
    const auto bytes = hexBytes(text);
    if (!bytes || (bytes->size() != ShortExtraBytes && bytes->size() != LongExtraBytes)) {
        return false;
    }
    const std::size_t a = recordAddress(n) + OptionOffset;
    const auto mask = unnamedBitMask();
    for (std::size_t i = 0; i < OptionByteCount; ++i) {
        image.set(a + i, static_cast<std::uint8_t>((image.at(a + i) & ~mask[i]) |
                                                   ((*bytes)[i] & mask[i])));
    }
    if (bytes->size() == ShortExtraBytes) {
        return true;
    }
    ChannelBytes carried = readChannelBytes(image, n);
    auto next = bytes->begin();
    for (const auto& [offset, count] : LongExtraRecordBytes) {
        std::copy_n(next, count, carried.record.begin() + static_cast<std::ptrdiff_t>(offset));
        next += static_cast<std::ptrdiff_t>(count);
    }
    std::copy_n(next, ChannelNameLength, carried.name.begin());
    carried.used = (bytes->back() & 1) != 0;
    carried.scan = (bytes->back() & 2) != 0;
    RadioImage from = image;
    writeChannelBytes(from, n, carried);
    for (const ChannelPart& part : channelParts(n, tones, transmits)) {
        if (part.shown && part.shown(from) != part.shown(image)) {
            continue;
        }
        for (const BitField& bits : part.bits) {
            bits.write(image, bits.read(from));
        }
    }
    return true;
}

} // namespace radio
