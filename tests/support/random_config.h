// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "channels/channel_record.h"
#include "channels/default_image.h"
#include "features/optional_features.h"
#include "features/slot_tables.h"
#include "signalling/ascii_name.h"
#include "signalling/dtmf.h"
#include "signalling/five_tone.h"
#include "signalling/fsk.h"
#include "signalling/two_tone.h"
#include "support/images.h"

#include <random>
#include <string>

namespace radio::test {

// A dual-band image with every value drawn at random from what its editor can store: channels
// (each in use with probability inUse) and VFOs on the 2.5 kHz grid with tones, options and
// names, the radio-wide lists, the FM and AM tables and the signalling codes and names.
// full: every channel in use with a transmit side, every optional value present and every text
// as long as its field, the VFOs shifted upwards (VFO0 on UHF for an odd seed, VHF for an even
// one, VFO1 on the other band), so that every bit a value is read from shows in it.
inline RadioImage randomConfigImage(unsigned seed, double inUse = 0.75, bool full = false) {
    std::mt19937 rng(seed);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const auto chars = [&](const std::string& from, int longest) {
        std::string text;
        for (int i = full ? longest : pick(longest + 1); i > 0; --i) {
            text += from[static_cast<std::size_t>(pick(static_cast<int>(from.size())))];
        }
        return text;
    };
    const std::string printable = "!#$%&()*+-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcxyz";
    const auto frequency = [&](bool uhf) {
        const std::int64_t lower = uhf ? 400 : 136, span = uhf ? 70 : 38;
        return formatFrequency(lower * UnitsPerMHz + 250 * pick(static_cast<int>(span * 400)));
    };
    const ToneTable tones;
    const auto tone = [&] { return tones[pick(ToneTable::Count)]; };
    const auto options = [&](RadioImage& image, int r, bool channel) {
        setOption(image, r, ChannelField::WideNarrow, static_cast<unsigned>(pick(2)));
        setOption(image, r, ChannelField::BusyLock, static_cast<unsigned>(pick(3)));
        if (channel) {
            setOption(image, r, ChannelField::Scan, static_cast<unsigned>(pick(2)));
        }
        setOption(image, r, ChannelField::TxPower, static_cast<unsigned>(pick(3)));
        setOption(image, r, ChannelField::MuteType, static_cast<unsigned>(pick(2)));
        setOption(image, r, ChannelField::PttId, static_cast<unsigned>(pick(4)));
        setOption(image, r, ChannelField::OptSignal, static_cast<unsigned>(pick(5)));
        setOption(image, r, ChannelField::CallGroup, static_cast<unsigned>(pick(16)));
    };
    const auto randomLists = [&](const BindingTable& table, BoundValues& values) {
        for (std::size_t i = 0; i < table.rows.size(); ++i) {
            const Binding& row = table.rows[i];
            values[i] = static_cast<unsigned>(
                pick(row.kind == Binding::Kind::Check ? 2 : static_cast<int>(row.entries.size())));
        }
    };

    RadioImage image = defaultImage();
    for (int n = 0; n < ChannelCount; ++n) {
        eraseChannel(image, n);
        setMapBit(image, ChannelMap::Used, n, false);
        setMapBit(image, ChannelMap::Scan, n, false);
        if (!full && std::uniform_real_distribution<double>(0, 1)(rng) >= inUse) {
            continue;
        }
        writeFrequency(image, n, Side::Rx, frequency(pick(2) == 1));
        createChannel(image, n);
        writeTone(image, n, ToneSide::Decode, tone());
        if (!full && pick(8) == 0) {
            clearTransmit(image, n);
        } else {
            writeTransmit(image, n, frequency(pick(2) == 1));
            writeTone(image, n, ToneSide::Encode, tone());
        }
        options(image, n, true);
        writeChName(image, n, chars("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-", 6));
    }
    for (const int v : {Vfo0Record, Vfo1Record}) {
        const bool uhf = full ? (seed % 2 == 1) == (v == Vfo0Record) : pick(2) == 1;
        std::string rx = frequency(uhf), tx = frequency(uhf);
        if (full) {
            rx = formatFrequency((uhf ? 440 : 150) * UnitsPerMHz + 250 * pick(4000));
            tx = formatFrequency(frequencyUnits(rx) + (uhf ? 500'000 : 60'000));
        }
        writeFrequency(image, v, Side::Rx, rx);
        updateVfoShift(image, v, rx, tx);
        writeTone(image, v, ToneSide::Decode, tone());
        writeTone(image, v, ToneSide::Encode, tone());
        options(image, v, false);
    }

    BoundValues features = loadBound(optional_features::table(), image);
    randomLists(optional_features::table(), features);
    saveBound(optional_features::table(), features, image);
    for (const SlotTableKind kind : {SlotTableKind::Fm, SlotTableKind::Am}) {
        const SlotTable& table = slotTable(kind);
        for (int slot = 0; slot < SlotCount; ++slot) {
            const std::size_t address = slotAddress(table, slot);
            const auto steps =
                static_cast<int>((table.highestKHz - table.lowestKHz) / table.stepKHz);
            if (!full && pick(5) == 0) {
                image.fill(address, 4, 0xFF);
            } else {
                writeSlotFrequency(
                    image, address,
                    formatFrequency((table.lowestKHz + table.stepKHz * pick(steps + 1)) *
                                    (UnitsPerMHz / 1000)));
            }
        }
    }

    const std::string dtmfCharacters = "0123456789ABCD*#";
    DtmfSettings dtmf = loadDtmf(image);
    randomLists(dtmfLists(), dtmf.lists);
    dtmf.ani = chars("0123456789", 3);
    dtmf.stun = chars(dtmfCharacters, 14);
    dtmf.kill = chars(dtmfCharacters, 14);
    dtmf.bot = chars(dtmfCharacters, 24);
    dtmf.eot = chars(dtmfCharacters, 24);
    for (auto& call : dtmf.calls) {
        if (call) {
            call = chars(dtmfCharacters, 24);
        }
    }
    saveDtmf(dtmf, image);

    two_tone::Data twoTone = two_tone::load(image);
    randomLists(two_tone::lists(), twoTone.lists);
    const auto toneHz = [&] {
        return !full && pick(4) == 0
                   ? std::string()
                   : two_tone::toneText(static_cast<std::uint16_t>(4000 + pick(21501)));
    };
    for (auto& row : twoTone.encode) {
        row = {toneHz(), toneHz(), chars(printable, 6)};
    }
    for (auto& row : twoTone.decode) {
        // Decode takes tone B with tone A: a tone A alone is its own tone B.
        row = {toneHz(), toneHz(), toneHz()};
        if (row[two_tone::ToneB].empty()) {
            row[two_tone::ToneB] = row[two_tone::ToneA];
        }
    }
    two_tone::save(twoTone, image);

    five_tone::Data fiveTone = five_tone::load(image);
    randomLists(five_tone::lists(), fiveTone.lists);
    for (auto& entry : fiveTone.entries) {
        const bool has = full || pick(3) != 0;
        std::string id;
        for (int i = 0; has && i < 5; ++i) {
            id += "0123456789ABCD"[pick(14)];
        }
        entry = {id, has ? five_tone::standards()[static_cast<std::size_t>(pick(8))] : "",
                 chars(printable, 6)};
    }
    five_tone::save(fiveTone, image);

    FskSettings fsk = loadFsk(image);
    const auto fskId = [&] {
        std::string id;
        for (int i = 0; (full || pick(4) != 0) && i < 3; ++i) {
            id += "0123456789*"[pick(11)];
        }
        return id.size() == 3 ? id : std::string();
    };
    fsk.id = fskId();
    fsk.name = chars(printable, 6);
    for (auto& call : fsk.calls) {
        call = fskId();
    }
    saveFsk(fsk, image);
    return image;
}

} // namespace radio::test

namespace radio::test {

// The radio-wide areas of the image: the FM and AM tables, the DTMF codes and call list (its
// entries on the channel maps left out), the optional features with the FM and AM VFOs, the
// DTMF settings and the FSK, 2-Tone and 5-Tone blocks.
struct ImageArea {
    std::size_t from;
    std::size_t to; // one past the last byte
};
inline const std::vector<ImageArea>& radioWideAreas() {
    static const std::vector<ImageArea> areas{
        {0x0C80, 0x0E18}, {0x0E60, 0x0ED0}, {0x0FD0, 0x0FF8}, {0x14B0, 0x14DE}, {0x1500, 0x1730}};
    return areas;
}

// A random image whose radio-wide bytes are then drawn again, each with probability share,
// as a radio or another program can leave them: values no dialog writes, codes past their
// lists, texts cut by stray bytes.
inline RadioImage scrambledConfigImage(unsigned seed, double share = 0.5) {
    RadioImage image = randomConfigImage(seed, 0.3);
    std::mt19937 rng(seed * 7919u + 1);
    for (const ImageArea& area : radioWideAreas()) {
        scrambleBytes(image, area.from, area.to, rng, share);
    }
    return image;
}

// A scrambled configuration image whose channel and VFO records (the VFOs' offset records
// too), channel names and channel maps are drawn again as well, each byte with probability
// share. Most channels then get a receive frequency within 136-174 or 400-470 MHz at any
// 10 Hz, on the grid's steps or off them, so that the grid shows them; their transmit side is
// the same, another such frequency, or left as drawn (shown, or cleared as out of band).
inline RadioImage scrambledRecordsImage(unsigned seed, double share = 0.5) {
    RadioImage image = scrambledConfigImage(seed, share);
    std::mt19937 rng(seed * 104729u + 7);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const auto anyInBand = [&] {
        const bool uhf = pick(2) == 1;
        const std::int64_t low = (uhf ? 400 : 136) * UnitsPerMHz;
        const std::int64_t span = (uhf ? 70 : 38) * UnitsPerMHz;
        const std::int64_t units =
            pick(3) == 0 ? low + 250 * pick(static_cast<int>(span / 250) + 1)
                         : low + std::uniform_int_distribution<std::int64_t>(0, span)(rng);
        return formatFrequency(units);
    };
    for (int n = 0; n < ChannelCount; ++n) {
        const std::size_t a = recordAddress(n);
        scrambleBytes(image, a, a + 16, rng, share);
        if (pick(5) == 0) {
            continue; // as drawn: mostly not in use
        }
        writeFrequency(image, n, Side::Rx, anyInBand());
        switch (pick(4)) {
        case 0:
            writeFrequency(image, n, Side::Tx, readFrequency(image, n, Side::Rx));
            break;
        case 1:
            break;
        default:
            writeFrequency(image, n, Side::Tx, anyInBand());
        }
    }
    scrambleBytes(image, recordAddress(Vfo0Record), recordAddress(Vfo1Record + 2), rng, share);
    scrambleBytes(image, ChannelUsedMapBase, ChannelScanMapBase + ChannelCount / 8, rng, share);
    scrambleBytes(image, ChannelNameBase, channelNameAddress(ChannelCount), rng, share);
    return image;
}

} // namespace radio::test
