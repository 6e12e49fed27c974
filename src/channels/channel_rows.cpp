// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/channel_rows.h"

#include "channels/channel_columns.h"
#include "channels/channel_record.h"
#include "core/numbers.h"
#include "core/texts.h"

namespace radio {
namespace {

// Only visible columns are filled, and channel-only columns are skipped for a VFO. Each cell takes
// the Display wording of the stored value.
void fillOptions(RowTexts& row, const RadioImage& image, int r, int lang, bool isChannel) {
    for (const ColumnInfo& info : ChannelColumns) {
        if (info.field.kind == RecordField::Kind::Option && info.visible &&
            (isChannel || !info.channelOnly)) {
            const ChannelField field = info.field.option;
            row[info.column] = optionText(field, readOption(image, r, field), lang);
        }
    }
}

} // namespace

std::string columnHeader(int column, int lang) {
    return columnInfo(column).header.in(lang);
}

RowTexts vfoRow(const RadioImage& image, int v, const ToneTable& tones, int lang) {
    RowTexts row;
    // A VFO row has no name cell, and its scramble cell shows the stored value, whereas channelRow
    // always shows group 0.
    row[ColumnLabel] = v == Vfo0Record ? "VFO0" : "VFO1";
    row[ColumnRx] = readFrequency(image, v, Side::Rx);
    row[ColumnDecode] = readTone(image, v, ToneSide::Decode, tones);
    row[ColumnTx] = vfoTransmit(image, v, row[ColumnRx]);
    row[ColumnEncode] = readTone(image, v, ToneSide::Encode, tones);
    fillOptions(row, image, v, lang, false);
    row[ColumnScramble] = optionText(ChannelField::ScrambleGroup,
                                     readOption(image, v, ChannelField::ScrambleGroup), lang);
    return row;
}

void repairChannel(RadioImage& image, int n, const BandState& band) {
    // An erased channel returns at once, so none of the later repairs apply to it; its map bits
    // are left set or clear as they were.
    if (fixedBandCheck(numericValue(readFrequency(image, n, Side::Rx))) != 0) {
        eraseChannel(image, n);
        return;
    }
    // The transmit side is checked against the band limits in force, unlike the fixed ranges used
    // for receive.
    if (bandCheck(band, numericValue(readFrequency(image, n, Side::Tx))) != 0) {
        clearTransmit(image, n);
    }
    setOption(image, n, ChannelField::ScrambleGroup, 0);
}

void repairChannels(RadioImage& image, const BandState& band) {
    for (int n = 0; n < ChannelCount; ++n) {
        repairChannel(image, n, band);
    }
}

// Makes the same three decisions as repairChannel, in the same order, but shows their outcome
// instead of writing it.
RowTexts channelRow(const RadioImage& image, int n, const BandState& band, const ToneTable& tones,
                    int lang) {
    RowTexts row;
    row[ColumnLabel] = std::to_string(n);
    const std::string rx = readFrequency(image, n, Side::Rx);
    if (fixedBandCheck(numericValue(rx)) != 0) {
        return row;
    }
    row[ColumnRx] = rx;
    row[ColumnDecode] = readTone(image, n, ToneSide::Decode, tones);
    const std::string tx = readFrequency(image, n, Side::Tx);
    if (bandCheck(band, numericValue(tx)) == 0) {
        row[ColumnTx] = tx;
        row[ColumnEncode] = readTone(image, n, ToneSide::Encode, tones);
    }
    fillOptions(row, image, n, lang, true);
    row[ColumnScramble] = optionText(ChannelField::ScrambleGroup, 0, lang);
    row[ColumnName] = readChName(image, n);
    return row;
}

ChannelRows channelRows(const RadioImage& image, const BandState& band, const ToneTable& tones,
                        int lang) {
    ChannelRows rows;
    rows.vfos[0] = vfoRow(image, Vfo0Record, tones, lang);
    rows.vfos[1] = vfoRow(image, Vfo1Record, tones, lang);
    for (int n = 0; n < ChannelCount; ++n) {
        rows.channels[n] = channelRow(image, n, band, tones, lang);
    }
    return rows;
}

ChannelRows channelRows(const AppState& state) {
    return channelRows(state.image(), state.band, state.tones, state.lang());
}

void repairChannels(AppState& state) {
    repairChannels(state.image_, state.band);
}

void makeImageAsShown(AppState& state) {
    // The band limits are read first because repairChannel's transmit check uses state.band.
    state.readBandLimits();
    repairChannels(state);
}

// Scans channels 0-199 in order, so the first channel in use is also the lowest.
int lowestChannelInUse(const RadioImage& image) {
    for (int n = 0; n < ChannelCount; ++n) {
        if (isChannelInUse(image, n)) {
            return n;
        }
    }
    return -1;
}

void setCurrentChannel(RadioImage& image) {
    if (const int n = lowestChannelInUse(image); n >= 0) {
        // A channel number of 0-199 fits the single byte stored.
        image.set(CurrentChannelAddress, static_cast<std::uint8_t>(n));
    }
}

} // namespace radio
