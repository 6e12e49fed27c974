// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/channel_block.h"

#include "channels/channel_edit.h"
#include "channels/say_text.h"
#include "core/texts.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace radio {
namespace {

// Memory channels are the numbers 0 to ChannelCount - 1. Anything else, such as the -1 that
// channelsOfRows gives a VFO row, is not a channel.
bool isChannel(int n) {
    return n >= 0 && n < ChannelCount;
}

// A channel taken out for sorting, with its receive frequency (in integer units) and its name read
// once up front, so the comparators never touch the image.
struct Keyed {
    ChannelBytes channel;
    std::int64_t frequency = 0;
    std::string name;
};

} // namespace

// Drops non-channels, then sorts and removes adjacent duplicates. For example, {5, -1, 3, 5} gives
// {3, 5}.
std::vector<int> sortedChannels(const std::vector<int>& numbers) {
    std::vector<int> channels;
    for (int n : numbers) {
        if (isChannel(n)) {
            channels.push_back(n);
        }
    }
    std::sort(channels.begin(), channels.end());
    channels.erase(std::unique(channels.begin(), channels.end()), channels.end());
    return channels;
}

// Clears the used and scan bits as well as the record, so an erased channel no longer counts as in
// use.
void clearChannel(RadioImage& image, int n) {
    eraseChannel(image, n);
    setMapBit(image, ChannelMap::Used, n, false);
    setMapBit(image, ChannelMap::Scan, n, false);
}

// Returns a standalone copy of the record, the name bytes and both map bits, so a caller can hold
// one channel while another is written over its place.
ChannelBytes readChannelBytes(const RadioImage& image, int n) {
    ChannelBytes channel;
    const auto record = image.record(n);
    std::copy(record.begin(), record.end(), channel.record.begin());
    for (std::size_t i = 0; i < ChannelNameLength; ++i) {
        channel.name[i] = image.at(channelNameAddress(n) + i);
    }
    channel.used = mapBit(image, ChannelMap::Used, n);
    channel.scan = mapBit(image, ChannelMap::Scan, n);
    return channel;
}

// Writes back every part that readChannelBytes reads, so a read followed by a write moves a
// channel whole.
void writeChannelBytes(RadioImage& image, int n, const ChannelBytes& channel) {
    image.setRecord(n, channel.record);
    for (std::size_t i = 0; i < ChannelNameLength; ++i) {
        image.set(channelNameAddress(n) + i, channel.name[i]);
    }
    setMapBit(image, ChannelMap::Used, n, channel.used);
    setMapBit(image, ChannelMap::Scan, n, channel.scan);
}

// Rows above FirstChannelRow become -1, which sortedChannels drops. Row FirstChannelRow + 4
// becomes channel 4.
std::vector<int> channelsOfRows(const std::vector<int>& gridRows) {
    std::vector<int> channels;
    for (int row : gridRows) {
        channels.push_back(row >= FirstChannelRow ? row - FirstChannelRow : -1);
    }
    return sortedChannels(channels);
}

// Counts the channels from k to the last one, capped at rows. With ChannelCount 200, k = 195 and
// rows = 10, this gives 5. A k that is not a channel gives 0.
int rowsThatFit(int k, int rows) {
    return isChannel(k) ? std::clamp(ChannelCount - k, 0, rows) : 0;
}

RowResult insertChannel(RadioImage& image, int n, int lang) {
    if (!isChannel(n)) {
        return {false, {}};
    }
    // Shifting down would push the last channel off the end, so insertion is refused while that
    // channel is in use.
    if (isChannelInUse(image, ChannelCount - 1)) {
        return {false, insertRefusedText(lang)};
    }
    // Copies from the top down, so each channel is read before it is overwritten. Copying upward
    // from n would repeat channel n all the way down.
    for (int m = ChannelCount - 1; m > n; --m) {
        writeChannelBytes(image, m, readChannelBytes(image, m - 1));
    }
    clearChannel(image, n);
    return {true, {}};
}

// Only steps of -1 or +1 move anything. At an edge, the sorted selection comes back unchanged.
std::vector<int> moveChannels(RadioImage& image, const std::vector<int>& selection, int step) {
    std::vector<int> channels = sortedChannels(selection);
    if (channels.empty() || (step != -1 && step != 1) || (step < 0 && channels.front() == 0) ||
        (step > 0 && channels.back() == ChannelCount - 1)) {
        return channels;
    }
    // Swapping each selected channel with the one beyond it, nearest the edge first, carries
    // a block as a whole and puts its neighbour on the block's other side.
    if (step > 0) {
        std::reverse(channels.begin(), channels.end());
    }
    for (int& n : channels) {
        const ChannelBytes moving = readChannelBytes(image, n);
        writeChannelBytes(image, n, readChannelBytes(image, n + step));
        writeChannelBytes(image, n + step, moving);
        // Each entry is updated in place, so the vector ends up holding the new positions. With
        // {3, 4} and step -1, channel 3 swaps with 2, then 4 swaps with the old 2 now at 3, giving
        // {2, 3}.
        n += step;
    }
    // Puts the selection back in ascending order after the reverse applied for downward moves.
    std::sort(channels.begin(), channels.end());
    return channels;
}

void sortChannels(RadioImage& image, const std::vector<int>& selection, SortKey key) {
    std::vector<int> range = sortedChannels(selection);
    // A single channel or an empty selection sorts all channels instead.
    if (range.size() < 2) {
        range.clear();
        for (int n = 0; n < ChannelCount; ++n) {
            range.push_back(n);
        }
    }
    std::vector<Keyed> inUse;
    std::vector<ChannelBytes> empty;
    for (int n : range) {
        if (isChannelInUse(image, n)) {
            inUse.push_back({readChannelBytes(image, n),
                             frequencyUnits(readFrequency(image, n, Side::Rx)),
                             readChName(image, n)});
        } else {
            empty.push_back(readChannelBytes(image, n));
        }
    }
    // SortKey::ChannelNumber sorts nothing: the channels in use keep their order and only the
    // empty ones are gathered at the end.
    if (key == SortKey::RxFrequency) {
        std::stable_sort(inUse.begin(), inUse.end(),
                         [](const Keyed& a, const Keyed& b) { return a.frequency < b.frequency; });
    } else if (key == SortKey::Name) {
        std::stable_sort(inUse.begin(), inUse.end(), [](const Keyed& a, const Keyed& b) {
            // When exactly one of the two names is empty, the named channel comes first. Two named
            // channels compare as std::string, byte by byte.
            if (a.name.empty() != b.name.empty()) {
                return b.name.empty();
            }
            return a.name < b.name;
        });
    }
    // The channels in use and the empty ones together number range.size(), so each position of the
    // ascending range is written exactly once.
    std::size_t i = 0;
    for (const Keyed& keyed : inUse) {
        writeChannelBytes(image, range[i++], keyed.channel);
    }
    for (const ChannelBytes& channel : empty) {
        writeChannelBytes(image, range[i++], channel);
    }
}

void emptyChannels(RadioImage& image, const std::vector<int>& selection) {
    // Duplicates and non-channels are dropped before any channel is cleared.
    for (int n : sortedChannels(selection)) {
        clearChannel(image, n);
    }
}

std::string insertRefusedText(int lang) {
    return say(lang,
               "Channel 199 is in use, so no empty channel can be inserted. Delete or move "
               "channel 199 first.",
               "信道 199 已被使用，无法插入空信道。请先删除或移动信道 199。");
}

std::string pasteWhatFitsQuestion(int rows, int fit, int lang) {
    // Each %s is filled by the listed values in turn, which is why fit is given twice.
    return say(lang,
               "The clipboard holds %s channels, but only %s fit from here to channel 199. "
               "Paste the %s that fit?",
               "剪贴板中有 %s 个信道，从此处到信道 199 只能容纳 %s 个。是否粘贴这 %s 个？",
               {std::to_string(rows), std::to_string(fit), std::to_string(fit)});
}

std::string pasteReportHeading(int pasted, int lang) {
    return say(lang, "%s channels pasted. Some cells were changed or left out:",
               "已粘贴 %s 个信道。部分单元格被修改或未粘贴：", {std::to_string(pasted)});
}

std::string vfoRowsRefusedText(std::string_view command, int lang) {
    return say(lang,
               "%s works on channel rows: click the label of a channel row first. The VFO rows "
               "are changed in their cells only.",
               "“%s”只能用于信道行：请先点击信道行的行号。VFO 行只能在单元格中修改。",
               {std::string(command)});
}

std::string nothingToPasteText(int lang) {
    return say(lang,
               "The clipboard holds no channels to paste. Copy channel rows here or in a "
               "spreadsheet first.",
               "剪贴板中没有可粘贴的信道。请先在此处或电子表格中复制信道行。");
}

std::string moveAtEndText(int step, int lang) {
    // The sign of step picks the end named: negative means channel 0 at the top, otherwise channel
    // 199.
    return step < 0 ? say(lang, "Channel 0 is selected: the selection cannot move further up.",
                          "已选中信道 0：所选信道无法再上移。")
                    : say(lang, "Channel 199 is selected: the selection cannot move further down.",
                          "已选中信道 199：所选信道无法再下移。");
}

} // namespace radio
