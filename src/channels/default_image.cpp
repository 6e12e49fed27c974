// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/default_image.h"
#include "core/path_text.h"

#include "channels/channel_record.h"
#include "core/frequency.h"
#include "features/optional_features.h"

#include <filesystem>
#include <map>

namespace radio {
namespace {

struct SampleChannel {
    int number;
    const char* rx;
    const char* tx;
    const char* decode;
    const char* encode;
    const char* name;
    unsigned power; // 0 Low, 1 Mid, 2 High
    unsigned wide;  // 1 Wide, 0 Narrow
};

// A handful of channels a dealer would program for a first test: simplex and repeater pairs
// on both bands, with CTCSS and DCS tones.
constexpr SampleChannel samples[] = {
    {0, "136.025", "136.025", "None", "None", "", 2, 1},
    {1, "145.500", "145.500", "None", "None", "CALL2M", 2, 1},
    {2, "145.650", "145.050", "88.5", "88.5", "RPT2M", 2, 1},
    {3, "146.520", "146.520", "None", "None", "SIMPLX", 1, 1},
    {4, "155.000", "155.000", "D023N", "D023N", "WORK", 2, 0},
    {5, "156.800", "156.800", "None", "None", "MARINE", 0, 1},
    {6, "400.025", "400.025", "None", "None", "", 2, 1},
    {7, "433.500", "433.500", "None", "None", "CALL70", 2, 1},
    {8, "438.650", "431.050", "100.0", "100.0", "RPT70", 2, 1},
    {9, "446.00625", "446.00625", "67.0", "67.0", "PMR1", 0, 0},
    {10, "462.5625", "462.5625", "D754I", "D754I", "GMRS1", 1, 0},
    {11, "469.9875", "469.9875", "None", "None", "", 2, 1},
};

void program(RadioImage& image, const SampleChannel& c) {
    writeFrequency(image, c.number, Side::Rx, c.rx);
    createChannel(image, c.number);
    writeTransmit(image, c.number, c.tx);
    writeTone(image, c.number, ToneSide::Decode, c.decode);
    writeTone(image, c.number, ToneSide::Encode, c.encode);
    setOption(image, c.number, ChannelField::TxPower, c.power);
    setOption(image, c.number, ChannelField::WideNarrow, c.wide);
    writeChName(image, c.number, c.name);
}

void programVfo(RadioImage& image, int v, const char* rx, const char* uhfOffset,
                const char* vhfOffset) {
    writeFrequency(image, v, Side::Rx, rx);
    writeFrequency(image, v, Side::Tx, rx);
    writeTone(image, v, ToneSide::Decode, "None");
    writeTone(image, v, ToneSide::Encode, "None");
    // No shift; every option as a new row shows it.
    writeNewRecordOptions(image, v);
    image.fill(recordAddress(v + 1), RadioImage::RecordSize, 0xFF);
    writeFrequencyField(image, recordAddress(v + 1) + UhfShiftOffset, uhfOffset);
    writeFrequencyField(image, recordAddress(v + 1) + VhfShiftOffset, vhfOffset);
}

// Every option at its row's value for a new image. A row without one (the Tx prohibition)
// stays as erased memory leaves it, as does the bit of a control no dialog switches (REPEAT);
// the bits no control keeps are 0.
void setOptions(RadioImage& image) {
    const BindingTable& table = optional_features::table();
    const auto programmed = [](const Binding& row) { return row.initial || row.fixed; };
    std::map<std::size_t, unsigned> kept; // the bits some control keeps, by address
    for (const Binding& row : table.rows) {
        if (programmed(row)) {
            kept[row.field.offset] |= row.field.largest() << row.field.lo;
        }
    }
    for (const auto& [address, bits] : kept) {
        image.set(address, static_cast<std::uint8_t>(image.at(address) & bits));
    }
    for (const Binding& row : table.rows) {
        if (row.initial) {
            saveBoundRow(row, *row.initial, image);
        }
    }
}

} // namespace

RadioImage defaultImage() {
    RadioImage image;
    // A radio leaves unprogrammed memory erased.
    image.fill(0, RadioImage::Size, 0xFF);

    // Channels, names and maps: every channel empty, then the samples.
    image.fill(ChannelUsedMapBase, 32, 0x00);
    image.fill(ChannelScanMapBase, 32, 0x00);
    for (const SampleChannel& c : samples) {
        program(image, c);
    }
    image.set(CurrentChannelAddress, 0);

    // Model: dual band, 136-174 and 400-470 MHz.
    writeBandLimits(image, bandLimitsOfCode(2));

    // VFO0 on UHF simplex, VFO1 on VHF with the usual repeater shifts ready (5 MHz, 0.6 MHz).
    programVfo(image, Vfo0Record, "456.00000", "5.00000", "0.60000");
    programVfo(image, Vfo1Record, "155.00000", "5.00000", "0.60000");

    setOptions(image);

    // FM broadcast receiver: VFO on 88.0 MHz and a few stations; AM VFO on 118.0 MHz.
    writeSlotFrequency(image, 0x0FF0, "88.00000");
    writeSlotFrequency(image, 0x0C80, "88.10000");
    writeSlotFrequency(image, 0x0C84, "96.50000");
    writeSlotFrequency(image, 0x0C88, "101.70000");
    writeSlotFrequency(image, 0x0FF4, "118.00000");
    writeSlotFrequency(image, 0x0CD0, "121.50000");
    return image;
}

Status loadDefaultImage(AppState& state) {
    const std::string path = state.appFolder + DefaultImageName;
    std::error_code ec;
    if (!std::filesystem::exists(pathOf(path), ec)) {
        state.loadImage(defaultImage());
        return Status::success();
    }
    if (Status loaded = state.loadImageFile(path); !loaded) {
        state.loadImage(defaultImage());
        return Status::failure("The default image \"" + path + "\" is damaged (" + loaded.error() +
                               ") The built-in default image is used instead.");
    }
    return Status::success();
}

} // namespace radio
