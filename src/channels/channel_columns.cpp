// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/channel_columns.h"

namespace radio {

// Checks at compile time that each entry's column equals its index, so that ChannelColumns[c] is
// the entry for column c.
static_assert(
    [] {
        for (std::size_t i = 0; i < ChannelColumns.size(); ++i) {
            if (ChannelColumns[i].column != static_cast<int>(i)) {
                return false;
            }
        }
        return true;
    }(),
    "the column table lists the columns in their order");

// For an option held in one bit field, there must be a text for every value from 0 up to the
// largest value the bits hold. For example, a largest value of 3 needs 4 texts.
static_assert(
    [] {
        for (const ColumnInfo& info : ChannelColumns) {
            if (info.field.kind == RecordField::Kind::Option && !info.secondBits &&
                info.shown.size() != info.bits.largest() + 1) {
                return false;
            }
        }
        return true;
    }(),
    "every value an option's bits hold has its text");

// Returns the visible columns in table order.
std::vector<int> visibleColumns() {
    std::vector<int> columns;
    for (const ColumnInfo& info : ChannelColumns) {
        if (info.visible) {
            columns.push_back(info.column);
        }
    }
    return columns;
}

std::vector<BitField> columnBits(const ColumnInfo& info, int r) {
    const RecordField& field = info.field;
    switch (field.kind) {
    case RecordField::Kind::Frequency:
        // In a VFO row, the TX column covers the UHF and VHF shift bytes in the next record plus
        // the shift bits of the VFO's own record, not a transmit frequency.
        if (field.side == Side::Tx && isVfo(r)) {
            std::vector<BitField> bits;
            for (const std::size_t offset : {UhfShiftOffset, VhfShiftOffset}) {
                for (std::size_t i = 0; i < FrequencyBytes; ++i) {
                    bits.push_back(wholeByte(recordAddress(r + 1) + offset + i));
                }
            }
            bits.push_back(VfoShiftBits.at(recordAddress(r)));
            return bits;
        }
        return frequencyBits(r, field.side);
    case RecordField::Kind::Tone:
        return toneBits(r, field.tone);
    case RecordField::Kind::Option:
        return optionFields(r, field.option);
    case RecordField::Kind::Name:
        return nameBits(r);
    // A column with no record field maps to no bits.
    case RecordField::Kind::None:
        break;
    }
    return {};
}

} // namespace radio
