// SPDX-License-Identifier: GPL-3.0-or-later
// Any 8192 bytes a data file or a radio can hold, through every reading of the image.
#include "channels/channel_edit.h"
#include "channels/channel_rows.h"
#include "core/frequency.h"
#include "features/slot_tables.h"
#include "signalling/five_tone.h"
#include "signalling/two_tone.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace radio;
    RadioImage::Bytes bytes{};
    std::memcpy(bytes.data(), data, std::min(size, bytes.size()));
    RadioImage image;
    image.assign(bytes);
    const BandState band = readBandLimits(image);
    static const ToneTable toneTables[] = {ToneTable(0), ToneTable(1)};
    const ToneTable& tones = toneTables[size % 2];
    repairChannels(image, band);
    ChannelRows rows = channelRows(image, band, tones, static_cast<int>(size % 3));
    for (int n = 0; n < ChannelCount; ++n) {
        // Whatever the grid shows can be typed back in.
        ScriptedPrompter prompter;
        const Messenger messenger{prompter, "fuzz", 0};
        ChannelEditContext context{image, band, tones, messenger};
        const std::string rx = rows.channels[n][ColumnRx];
        commitTextEdit(context, rows.channels[n], n + FirstChannelRow, ColumnRx, "", rx);
    }
    for (const SlotTableKind kind : {SlotTableKind::Fm, SlotTableKind::Am}) {
        // What the FM and AM tables show is stored on OK and shows the same, without a message.
        const SlotTable& table = slotTable(kind);
        const SlotTableTexts shown = loadSlotTable(table, image, 0);
        RadioImage saved = image;
        saveSlotTable(table, shown.cells, saved);
        const SlotTableTexts again = loadSlotTable(table, saved, 0);
        if (again.cells != shown.cells || !again.notices.empty()) {
            std::abort();
        }
        // Any typed text commits to nothing or to a step of the table's range.
        const std::string typed(reinterpret_cast<const char*>(data),
                                std::min<std::size_t>(size, 40));
        const std::string text = slotFieldRule(kind).committed(typed, 0).text;
        const std::int64_t kHz = frequencyUnits(text) / 100;
        if (!text.empty() &&
            (text.size() < 5 || text[text.size() - 4] != '.' || kHz < table.lowestKHz ||
             kHz > table.highestKHz || kHz % table.stepKHz != 0)) {
            std::abort();
        }
    }
    // The 2-Tone and 5-Tone dialogs store what they show, which then shows the same; a second
    // OK changes nothing.
    {
        RadioImage saved = image;
        const two_tone::Data shown = two_tone::load(image);
        two_tone::save(shown, saved);
        const two_tone::Data again = two_tone::load(saved);
        RadioImage twice = saved;
        two_tone::save(again, twice);
        if (again.lists != shown.lists || again.encode != shown.encode ||
            again.decode != shown.decode || twice.bytes() != saved.bytes()) {
            std::abort();
        }
    }
    {
        RadioImage saved = image;
        const five_tone::Data shown = five_tone::load(image);
        five_tone::save(shown, saved);
        const five_tone::Data again = five_tone::load(saved);
        RadioImage twice = saved;
        five_tone::save(again, twice);
        if (again.lists != shown.lists || again.entries != shown.entries ||
            twice.bytes() != saved.bytes()) {
            std::abort();
        }
    }
    return 0;
}
