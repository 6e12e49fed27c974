// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/channel_columns.h"

#include <algorithm>

namespace radio {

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

std::vector<int> visibleColumns() {
    std::vector<int> columns;
    for (const ColumnInfo& info : ChannelColumns) {
        if (info.visible) {
            columns.push_back(info.column);
        }
    }
    return columns;
}

int columnOfOption(ChannelField option) {
    const auto it = std::find_if(ChannelColumns.begin(), ChannelColumns.end(), [&](const auto& c) {
        return c.field.kind == RecordField::Kind::Option && c.field.option == option;
    });
    return it == ChannelColumns.end() ? -1 : it->column;
}

std::vector<BitField> columnBits(const ColumnInfo& info, int r) {
    const RecordField& field = info.field;
    switch (field.kind) {
    case RecordField::Kind::Frequency:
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
    case RecordField::Kind::None:
        break;
    }
    return {};
}

} // namespace radio
