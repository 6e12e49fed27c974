// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/channel_block.h"

#include "channels/say_text.h"
#include "core/texts.h"

#include <algorithm>

// The exact form of channels on the clipboard: every byte of each channel, for a paste within
// the program.

namespace radio {
namespace {

// The header has 4 magic bytes, the version, a zero byte, and the channel count as low byte then
// high byte, which makes up the 8 bytes of HeaderSize.
constexpr std::uint8_t Magic[4] = {'R', 'P', 'C', 'H'};
constexpr std::uint8_t FormVersion = 1;
constexpr std::size_t HeaderSize = 8;
// Each channel is its record bytes, then its name bytes, then one flag byte. The record and name
// arrays of ChannelBytes must have these sizes, or decoding reads the flags from the wrong place.
constexpr std::size_t ChannelSize = RadioImage::RecordSize + ChannelNameLength + 1;

} // namespace

std::vector<std::uint8_t> encodeChannels(const RadioImage& image,
                                         const std::vector<int>& channels) {
    // The channels are written in sorted order. An empty list gives an empty result with no
    // header.
    const std::vector<int> list = sortedChannels(channels);
    if (list.empty()) {
        return {};
    }
    std::vector<std::uint8_t> bytes(std::begin(Magic), std::end(Magic));
    bytes.push_back(FormVersion);
    bytes.push_back(0);
    // For example, a count of 300 is stored as 0x2C then 0x01.
    bytes.push_back(static_cast<std::uint8_t>(list.size() & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(list.size() >> 8));
    for (int n : list) {
        const ChannelBytes channel = readChannelBytes(image, n);
        bytes.insert(bytes.end(), channel.record.begin(), channel.record.end());
        bytes.insert(bytes.end(), channel.name.begin(), channel.name.end());
        // Bit 1 carries the used flag and bit 2 the scan flag.
        bytes.push_back(static_cast<std::uint8_t>((channel.used ? 1 : 0) | (channel.scan ? 2 : 0)));
    }
    return bytes;
}

DecodedChannels decodeChannels(std::span<const std::uint8_t> bytes, int lang) {
    DecodedChannels result;
    // Any failure drops the channels decoded so far, so a result carries either channels or an
    // error.
    auto fail = [&](std::string_view english, std::string_view chinese) {
        result.channels.clear();
        result.error = say(lang, "The copied channels cannot be pasted: %s.",
                           "无法粘贴复制的信道：%s。", {std::string(pick(lang, english, chinese))});
        return result;
    };
    // The size is checked before the magic so that reading bytes 0 to 7 stays in range.
    if (bytes.size() < HeaderSize ||
        !std::equal(std::begin(Magic), std::end(Magic), bytes.begin())) {
        return fail("they are not channel data", "不是信道数据");
    }
    if (bytes[4] != FormVersion || bytes[5] != 0) {
        return fail("they come from another version of the software", "数据来自其他版本的软件");
    }
    const std::size_t count = bytes[6] | (std::size_t(bytes[7]) << 8);
    if (count == 0 || count > static_cast<std::size_t>(ChannelCount)) {
        return fail("the number of channels is out of range", "信道数量超出范围");
    }
    // The length must match exactly. For example, 2 channels need 8 + 2 * ChannelSize bytes.
    if (bytes.size() != HeaderSize + count * ChannelSize) {
        return fail("the data is incomplete or too long", "数据不完整或过长");
    }
    for (std::size_t i = 0; i < count; ++i) {
        const auto at = bytes.subspan(HeaderSize + i * ChannelSize, ChannelSize);
        const std::uint8_t flags = at[ChannelSize - 1];
        // Only the two low bits are defined, so any higher bit marks the data as damaged.
        if (flags > 3) {
            return fail("a channel's flags are damaged", "信道标志已损坏");
        }
        ChannelBytes channel;
        std::copy_n(at.begin(), channel.record.size(), channel.record.begin());
        std::copy_n(at.begin() + channel.record.size(), channel.name.size(), channel.name.begin());
        channel.used = (flags & 1) != 0;
        channel.scan = (flags & 2) != 0;
        result.channels.push_back(channel);
    }
    return result;
}

int pasteChannels(RadioImage& image, int k, const std::vector<ChannelBytes>& channels) {
    // Only as many channels as fit from row k on are written, and that count is returned; it can
    // be less than the number copied.
    const int count = rowsThatFit(k, static_cast<int>(channels.size()));
    for (int i = 0; i < count; ++i) {
        writeChannelBytes(image, k + i, channels[static_cast<std::size_t>(i)]);
    }
    return count;
}

} // namespace radio
