// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/app_state.h"
#include "core/frequency.h"
#include "core/radio_image.h"
#include "core/tones.h"

#include <array>
#include <string>

namespace radio {

// Columns of the channel grid; column 13 (scramble group) is hidden.
enum ChannelColumn {
    ColumnLabel = 0,
    ColumnRx,
    ColumnTx,
    ColumnDecode,
    ColumnEncode,
    ColumnWideNarrow,
    ColumnBusyLock,
    ColumnScan,
    ColumnTxPower,
    ColumnMuteType,
    ColumnPttId,
    ColumnOptSignal,
    ColumnCallGroup,
    ColumnScramble,
    ColumnName,
    ChannelColumnCount
};

using RowTexts = std::array<std::string, ChannelColumnCount>;

// The header of a column in the language lang ("CH", "RX Freq", … / "信道", "接收频率", …).
std::string columnHeader(int column, int lang);

// The texts of a VFO row, shown as stored (its transmit frequency computed from the shift).
RowTexts vfoRow(const RadioImage& image, int vfoRecord, const ToneTable& tones, int lang);

// The grid's repairs of channel n, made in the image as the grid makes them while it fills: a
// channel whose receive frequency lies outside 136-174 / 400-470 MHz is erased, a transmit side
// outside the band limits is cleared, and the scramble bits are cleared.
void repairChannel(RadioImage& image, int n, const BandState& band);
// The repairs of every channel.
void repairChannels(RadioImage& image, const BandState& band);

// The texts of channel n as the grid shows it once repaired: nothing but its number for a
// channel the repair erases, no transmit side where the repair clears it, scramble group 0.
// The image itself is only read.
RowTexts channelRow(const RadioImage& image, int n, const BandState& band, const ToneTable& tones,
                    int lang);

struct ChannelRows {
    std::array<RowTexts, 2> vfos;
    std::array<RowTexts, 200> channels;
};
ChannelRows channelRows(const RadioImage& image, const BandState& band, const ToneTable& tones,
                        int lang);
ChannelRows channelRows(const AppState& state);

// The grid's repairs made in state's image itself, in state's band.
void repairChannels(AppState& state);

// The image as the main window shows it once it is in place (a file loaded, a read completed,
// an Undo): the band in force read from it and the channel grid's repairs made in it.
void makeImageAsShown(AppState& state);

// The lowest channel in use, or -1; and its storing as the radio's current channel (left
// unchanged when no channel is in use).
int lowestChannelInUse(const RadioImage& image);
void setCurrentChannel(RadioImage& image);

} // namespace radio
