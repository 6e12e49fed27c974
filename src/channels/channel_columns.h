// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "channels/channel_edit.h"
#include "channels/channel_record.h"
#include "channels/channel_rows.h"

#include <array>
#include <string>
#include <vector>

namespace radio {

// Where a column's value is kept in a channel record.
struct RecordField {
    enum class Kind { None, Frequency, Tone, Option, Name };
    Kind kind = Kind::None;
    Side side = Side::Rx;
    ToneSide tone = ToneSide::Decode;
    ChannelField option = ChannelField::WideNarrow;
};

// One column of the channel grid, written once: the grid and its in-place editors, the rows of
// the JSON document (show, apply, diff), the paste of a table text and the CSV codec all read
// these rows.
struct ColumnInfo {
    int column;          // its place in a row (ChannelColumn)
    int headerId;        // text id of the header, 0 for the pair of texts below
    const char* english; // the header when it has no text id
    const char* chinese;
    const char* jsonKey; // nullptr: not in the document
    const char* csvName; // the CSV column of an option; nullptr for the others
    bool csvOwn;         // one of our own CSV columns, after the common layout's
    EditorKind editor;
    RecordField field;
    bool channelOnly; // a VFO row has no such cell (grey, not edited, not in its document row)
    bool visible;     // shown by the grid, copied and pasted
};

inline constexpr RecordField frequencyField(Side side) {
    return {RecordField::Kind::Frequency, side};
}
inline constexpr RecordField toneField(ToneSide tone) {
    return {RecordField::Kind::Tone, Side::Rx, tone};
}
inline constexpr RecordField optionField(ChannelField option) {
    return {RecordField::Kind::Option, Side::Rx, ToneSide::Decode, option};
}
inline constexpr RecordField NameField{RecordField::Kind::Name};

// clang-format off
inline constexpr std::array<ColumnInfo, ChannelColumnCount> ChannelColumns = {{
    {ColumnLabel,      1239, "", "", nullptr, nullptr, false, EditorKind::None, {}, false, true},
    {ColumnRx,         1200, "", "", "rx", nullptr, false, EditorKind::Text,
     frequencyField(Side::Rx), false, true},
    {ColumnTx,         1202, "", "", "tx", nullptr, false, EditorKind::Text,
     frequencyField(Side::Tx), false, true},
    {ColumnDecode,     1211, "", "", "decode", nullptr, false, EditorKind::ToneList,
     toneField(ToneSide::Decode), false, true},
    {ColumnEncode,     1212, "", "", "encode", nullptr, false, EditorKind::ToneList,
     toneField(ToneSide::Encode), false, true},
    {ColumnWideNarrow, 1216, "", "", "wide_narrow", "Mode", false, EditorKind::OptionList,
     optionField(ChannelField::WideNarrow), false, true},
    {ColumnBusyLock,   1227, "", "", "bcl", "BusyLock", true, EditorKind::OptionList,
     optionField(ChannelField::BusyLock), false, true},
    {ColumnScan,       1219, "", "", "scan", "Skip", false, EditorKind::OptionList,
     optionField(ChannelField::Scan), true, true},
    {ColumnTxPower,    1213, "", "", "power", "Power", false, EditorKind::OptionList,
     optionField(ChannelField::TxPower), false, true},
    {ColumnMuteType,   0, "Mute Type", "静噪方式", "mute", "MuteType", true,
     EditorKind::OptionList, optionField(ChannelField::MuteType), false, true},
    {ColumnPttId,      1458, "", "", "ptt_id", "PttId", true, EditorKind::OptionList,
     optionField(ChannelField::PttId), false, true},
    {ColumnOptSignal,  1247, "", "", "opt_signal", "OptSignal", true, EditorKind::OptionList,
     optionField(ChannelField::OptSignal), false, true},
    {ColumnCallGroup,  0, "Call Group", "呼叫组别", "call_group", "CallGroup", true,
     EditorKind::OptionList, optionField(ChannelField::CallGroup), false, true},
    {ColumnScramble,   0, "Scramble Group", "扰频组别", nullptr, "ScrambleGroup", true,
     EditorKind::OptionList, optionField(ChannelField::ScrambleGroup), false, false},
    {ColumnName,       1255, "", "", "name", nullptr, false, EditorKind::Text, NameField, true,
     true},
}};
// clang-format on

constexpr const ColumnInfo& columnInfo(int column) {
    return ChannelColumns[static_cast<std::size_t>(column)];
}

// The columns the grid shows, in its order (all but the hidden scramble group).
std::vector<int> visibleColumns();

// The column that shows an option.
int columnOfOption(ChannelField option);

// The bits a cell of record r is read from; a VFO's transmit frequency is its receive
// frequency moved by its shift direction and the offsets of the record after it.
std::vector<BitField> columnBits(const ColumnInfo& info, int r);

} // namespace radio
