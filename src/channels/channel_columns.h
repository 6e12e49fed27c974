// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "channels/batch_fill.h"
#include "channels/channel_edit.h"
#include "channels/channel_record.h"
#include "channels/channel_rows.h"
#include "core/wording.h"

#include <array>
#include <optional>
#include <span>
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

// What a new row shows in an option column, and which writers store that value.
struct NewValue {
    unsigned value = 0;
    // A new channel keeps the column's bits of byte 12 as they were; the rest of its option
    // bytes start as a new record's (writeNewRecordOptions).
    bool keptByNewChannel = false;
    // A band change writes the option bytes of its channels as erased memory with this
    // column at its new value.
    bool setByBandChange = false;
};

// One entry of a batch dialog list: the value it stores, shown as the value's text in the
// editing list unless it has one of its own.
struct BatchEntry {
    unsigned value;
    Wording text{};
};

// How the batch dialog offers a column: as its option list number slot (lblBatch6(slot) and
// CboBatch6(slot), in the order of their numbers), in the row of lists or held hidden.
struct BatchList {
    int slot = -1; // -1: the dialog has no list for the column
    bool shown = false;
    std::span<const BatchEntry> entries;
    int BatchSettings::*setting = nullptr; // the entry kept in the settings; none: stores nothing
    std::optional<BitField> storedIn;      // the record bits it writes, where not the column's
};

// One column of the channel grid, written once: the grid and its in-place editors, the rows of
// the JSON document (show, apply, diff), the paste of a table text, the CSV codec, a new row,
// the band change and the batch dialog all read these rows.
struct ColumnInfo {
    int column;                    // its place in a row (ChannelColumn)
    Wording header;                // "CH", "RX Freq", …
    const char* jsonKey = nullptr; // nullptr: not in the document
    const char* csvName = nullptr; // the CSV column of an option; nullptr for the others
    bool csvOwn = false;           // one of our own CSV columns, after the common layout's
    EditorKind editor = EditorKind::None;
    RecordField field{};
    // A VFO row has no such cell (grey, not edited, not in its document row).
    bool channelOnly = false;
    bool visible = true; // shown by the grid, copied and pasted

    // An option column only. Its bits in a record; TxPower keeps High there and Mid in
    // secondBits, and reads 2 when High is set, else Mid's bit.
    BitField bits{};
    std::optional<BitField> secondBits{};
    // What each stored value shows, value 0 first; a value past them shows as 0 does.
    std::span<const Wording> shown{};
    // The text of value 0 in the editing list and a freshly started row, where it differs.
    Wording editedZero{};
    // The values the editing list offers, in its order.
    std::span<const unsigned> listed{};
    NewValue newRow{};
    BatchList batch{};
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

namespace column_values {

// The option bytes of a record: 12 to 15.
inline constexpr std::size_t A = OptionOffset, B = OptionOffset + 1, C = OptionOffset + 2,
                             D = OptionOffset + 3;

template <unsigned N>
inline constexpr std::array<unsigned, N> FirstValues = [] {
    std::array<unsigned, N> values{};
    for (unsigned v = 0; v < N; ++v) {
        values[v] = v;
    }
    return values;
}();
inline constexpr unsigned AddFirst[] = {1, 0};

constexpr Wording id(int textId) {
    return Wording::id(textId);
}
constexpr Wording both(const char* english, const char* chinese = "") {
    return Wording::both(english, chinese);
}

// clang-format off
inline constexpr Wording WideNarrow[] = {id(1218), id(1217)};
// The BCL bit is tested before the BTL bit: 3 shows BCL.
inline constexpr Wording BusyLock[] = {id(1101), both("BCL"), both("BTL"), both("BCL")};
inline constexpr Wording Scan[] = {id(1220), id(1221)};
inline constexpr Wording TxPower[] = {id(1214), both("Mid", "中"), id(1215)};
inline constexpr Wording MuteType[] = {both("Carrier", "载波"), both("Opt Signal")};
inline constexpr Wording PttId[] = {both("Off", "无"), both("BOT"), both("EOT"), both("BOTH")};
inline constexpr Wording OptSignal[] = {
    both("None", "无"), both("DTMF"), both("FSK"), both("2-Tone", "两音"), both("5-Tone", "五音"),
    both("None", "无"), both("None", "无"), both("None", "无")};
inline constexpr Wording CallGroup[] = {
    both("1"), both("2"), both("3"), both("4"), both("5"), both("6"), both("7"), both("8"),
    both("9"), both("10"), both("11"), both("12"), both("13"), both("14"), both("15"), both("16")};
inline constexpr Wording ScrambleGroup[] = {
    both("Off", "关"), both("1"), both("2"), both("3"), both("4"), both("5"), both("6"), both("7"),
    both("8"), both("Off", "关"), both("Off", "关"), both("Off", "关"), both("Off", "关"),
    both("Off", "关"), both("Off", "关"), both("Off", "关")};

// The batch dialog's lists. Its W/N list is Wide first; the busy lock's third entry reads
// QT/DQT; the hidden PTT ID list reads Off, On.
inline constexpr BatchEntry BatchWideNarrow[] = {{1}, {0}};
inline constexpr BatchEntry BatchScan[] = {{1}, {0}};
inline constexpr BatchEntry BatchTxPower[] = {{2}, {0}};
inline constexpr BatchEntry BatchBusyLock[] = {{0}, {1}, {2, both("QT/DQT")}};
inline constexpr BatchEntry BatchOptSignal[] = {{0}, {1}};
inline constexpr BatchEntry BatchPttId[] = {{0}, {1, id(1100)}};
// clang-format on

} // namespace column_values

// clang-format off
inline constexpr std::array<ColumnInfo, ChannelColumnCount> ChannelColumns = [] {
    namespace v = column_values;
    using v::A, v::B, v::C, v::D, v::id;
    using S = BatchSettings;
    return std::array<ColumnInfo, ChannelColumnCount>{{
    {.column = ColumnLabel, .header = id(1239)},
    {.column = ColumnRx, .header = id(1200), .jsonKey = "rx", .editor = EditorKind::Text,
     .field = frequencyField(Side::Rx)},
    {.column = ColumnTx, .header = id(1202), .jsonKey = "tx", .editor = EditorKind::Text,
     .field = frequencyField(Side::Tx)},
    {.column = ColumnDecode, .header = id(1211), .jsonKey = "decode",
     .editor = EditorKind::ToneList, .field = toneField(ToneSide::Decode)},
    {.column = ColumnEncode, .header = id(1212), .jsonKey = "encode",
     .editor = EditorKind::ToneList, .field = toneField(ToneSide::Encode)},
    {.column = ColumnWideNarrow, .header = id(1216), .jsonKey = "wide_narrow", .csvName = "Mode",
     .editor = EditorKind::OptionList, .field = optionField(ChannelField::WideNarrow),
     .bits = singleBit(A, 4), .shown = v::WideNarrow, .listed = v::FirstValues<2>,
     .newRow = {.value = 1, .keptByNewChannel = true},
     .batch = {.slot = 0, .entries = v::BatchWideNarrow, .setting = &S::wideNarrowEntry,
               .storedIn = HiddenWideNarrowBit}},
    {.column = ColumnBusyLock, .header = id(1227), .jsonKey = "bcl", .csvName = "BusyLock",
     .csvOwn = true, .editor = EditorKind::OptionList, .field = optionField(ChannelField::BusyLock),
     .bits = {A, 2, 1}, .shown = v::BusyLock, .listed = v::FirstValues<3>,
     .newRow = {.value = 0, .setByBandChange = true},
     .batch = {.slot = 3, .shown = true, .entries = v::BatchBusyLock,
               .setting = &S::busyLockEntry}},
    {.column = ColumnScan, .header = id(1219), .jsonKey = "scan", .csvName = "Skip",
     .editor = EditorKind::OptionList, .field = optionField(ChannelField::Scan),
     .channelOnly = true, .bits = singleBit(A, 3), .shown = v::Scan, .listed = v::AddFirst,
     .newRow = {.value = 1, .keptByNewChannel = true},
     .batch = {.slot = 1, .shown = true, .entries = v::BatchScan, .setting = &S::scanEntry}},
    {.column = ColumnTxPower, .header = id(1213), .jsonKey = "power", .csvName = "Power",
     .editor = EditorKind::OptionList, .field = optionField(ChannelField::TxPower),
     .bits = singleBit(A, 5), .secondBits = singleBit(B, 3), .shown = v::TxPower,
     .listed = v::FirstValues<3>, .newRow = {.value = 2, .keptByNewChannel = true},
     .batch = {.slot = 2, .shown = true, .entries = v::BatchTxPower, .setting = &S::powerEntry}},
    {.column = ColumnMuteType, .header = v::both("Mute Type", "静噪方式"), .jsonKey = "mute",
     .csvName = "MuteType", .csvOwn = true, .editor = EditorKind::OptionList,
     .field = optionField(ChannelField::MuteType), .bits = singleBit(B, 2), .shown = v::MuteType,
     .listed = v::FirstValues<2>, .newRow = {.value = 0, .setByBandChange = true}},
    {.column = ColumnPttId, .header = id(1458), .jsonKey = "ptt_id", .csvName = "PttId",
     .csvOwn = true, .editor = EditorKind::OptionList, .field = optionField(ChannelField::PttId),
     .bits = {B, 1, 0}, .shown = v::PttId, .editedZero = v::both("Off", "关"),
     .listed = v::FirstValues<4>, .newRow = {.value = 0, .setByBandChange = true},
     .batch = {.slot = 5, .entries = v::BatchPttId}},
    {.column = ColumnOptSignal, .header = id(1247), .jsonKey = "opt_signal",
     .csvName = "OptSignal", .csvOwn = true, .editor = EditorKind::OptionList,
     .field = optionField(ChannelField::OptSignal), .bits = {C, 2, 0}, .shown = v::OptSignal,
     .listed = v::FirstValues<5>, .newRow = {.value = 0},
     .batch = {.slot = 4, .entries = v::BatchOptSignal}},
    {.column = ColumnCallGroup, .header = v::both("Call Group", "呼叫组别"),
     .jsonKey = "call_group", .csvName = "CallGroup", .csvOwn = true,
     .editor = EditorKind::OptionList, .field = optionField(ChannelField::CallGroup),
     .bits = {C, 7, 4}, .shown = v::CallGroup, .listed = v::FirstValues<16>,
     .newRow = {.value = 0, .setByBandChange = true}},
    {.column = ColumnScramble, .header = v::both("Scramble Group", "扰频组别"),
     .csvName = "ScrambleGroup", .csvOwn = true, .editor = EditorKind::OptionList,
     .field = optionField(ChannelField::ScrambleGroup), .visible = false, .bits = {D, 3, 0},
     .shown = v::ScrambleGroup, .listed = v::FirstValues<9>, .newRow = {.value = 0}},
    {.column = ColumnName, .header = id(1255), .jsonKey = "name", .editor = EditorKind::Text,
     .field = NameField, .channelOnly = true},
    }};
}();
// clang-format on

constexpr const ColumnInfo& columnInfo(int column) {
    return ChannelColumns[static_cast<std::size_t>(column)];
}

// The columns the grid shows, in its order (all but the hidden scramble group).
std::vector<int> visibleColumns();

// The column that shows an option, and its row.
constexpr int columnOfOption(ChannelField option) {
    for (const ColumnInfo& info : ChannelColumns) {
        if (info.field.kind == RecordField::Kind::Option && info.field.option == option) {
            return info.column;
        }
    }
    return -1;
}
constexpr const ColumnInfo& optionColumn(ChannelField option) {
    return columnInfo(columnOfOption(option));
}

// The text of an option column's value: as a row shows it, or as its editing list does.
constexpr const Wording& valueWording(const ColumnInfo& info, unsigned value, TextUse use) {
    if (use == TextUse::Editing && value == 0 && !info.editedZero.empty()) {
        return info.editedZero;
    }
    return value < info.shown.size() ? info.shown[value] : info.shown.front();
}

// The bits a cell of record r is read from; a VFO's transmit frequency is its receive
// frequency moved by its shift direction and the offsets of the record after it.
std::vector<BitField> columnBits(const ColumnInfo& info, int r);

} // namespace radio
