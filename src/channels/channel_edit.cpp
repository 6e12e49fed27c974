// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/channel_edit.h"

#include "channels/channel_block.h"
#include "channels/channel_columns.h"
#include "core/texts.h"

#include <array>

namespace radio {
namespace {

constexpr int NoneText = 1104;

// Grid rows 1 and 2 are the two VFO rows; channel rows start at FirstChannelRow.
bool isVfoRow(int gridRow) {
    return gridRow == 1 || gridRow == 2;
}

// Called only from the RX Freq commit, when the row's Decode cell is still empty, which marks a
// channel not yet in use. The caller has already written the receive frequency to the image. This
// fills Decode and every option column with their new-row texts, creates record n, and then
// derives the transmit frequency from rx within the current band.
void startChannel(ChannelEditContext& context, RowTexts& row, int n, const std::string& rx) {
    const int lang = context.lang();
    row[ColumnDecode] = text(NoneText, lang);
    for (const ColumnInfo& info : ChannelColumns) {
        if (info.field.kind == RecordField::Kind::Option) {
            row[info.column] =
                optionText(info.field.option, info.newRow.value, lang, TextUse::Editing);
        }
    }
    createChannel(context.image, n);
    const std::string tx = limitDerivedTransmit(rx, context.band);
    // An empty derived transmit frequency leaves the new channel receive-only, so the transmit
    // cells and the image's transmit side are cleared.
    if (tx.empty()) {
        // A receive-only channel on a single-band radio: no transmit side.
        row[ColumnTx].clear();
        row[ColumnEncode].clear();
        clearTransmit(context.image, n);
        return;
    }
    row[ColumnTx] = tx;
    writeTransmit(context.image, n, tx);
    // An Encode text that is already present is kept; only an empty one gets the default text.
    if (row[ColumnEncode].empty()) {
        row[ColumnEncode] = text(NoneText, lang);
    }
}

} // namespace

ChannelField fieldOfColumn(int column) {
    return columnInfo(column).field.option;
}

// VFO rows map to their own records, and channel rows map by offset. With FirstChannelRow 3, grid
// row 3 gives channel 0 and row 5 gives channel 2.
int recordOfRow(int gridRow) {
    if (gridRow == 1) {
        return Vfo0Record;
    }
    if (gridRow == 2) {
        return Vfo1Record;
    }
    return gridRow - FirstChannelRow;
}

EditorKind editorOfColumn(int column) {
    // A column outside 0..ChannelColumnCount-1 yields None instead of indexing columnInfo.
    return column >= 0 && column < ChannelColumnCount ? columnInfo(column).editor
                                                      : EditorKind::None;
}

bool isCellEditable(int gridRow, int column) {
    if (gridRow < 1 || gridRow >= GridRowCount || column < ColumnRx || column > ColumnName ||
        !columnInfo(column).visible) {
        return false;
    }
    return !(isVfoRow(gridRow) && columnInfo(column).channelOnly);
}

const std::vector<ListEntry>& optionListEntries(int column, int lang) {
    // The lists never change: made once, for every column in both languages. An import looks
    // a value up in them for every option of every row.
    using Lists = std::array<std::array<std::vector<ListEntry>, 2>, ChannelColumnCount>;
    // This function-local static is built on the first call only. Non-option columns keep empty
    // vectors, so asking for one returns an empty list.
    static const Lists lists = [] {
        Lists made;
        for (int c = 0; c < ChannelColumnCount; ++c) {
            const ColumnInfo& info = columnInfo(c);
            const RecordField& field = info.field;
            if (field.kind != RecordField::Kind::Option) {
                continue;
            }
            for (int l : {0, 1}) {
                for (const unsigned value : info.listed) {
                    made[c][l].push_back(
                        {optionText(field.option, value, l, TextUse::Editing), value});
                }
            }
        }
        return made;
    }();
    // The column must lie in 0..ChannelColumnCount-1, because the index is not checked here.
    return lists[static_cast<std::size_t>(column)][pick(lang, 0, 1)];
}

void commitTextEdit(ChannelEditContext& context, RowTexts& row, int gridRow, int column,
                    const std::string& before, const std::string& text) {
    // An unchanged text writes nothing to the image.
    if (text == before) {
        return;
    }
    RadioImage& image = context.image;
    const int r = recordOfRow(gridRow);
    const bool vfo = isVfoRow(gridRow);

    // An empty text clears a name, puts back a VFO's frequency, deletes a channel when RX Freq is
    // emptied (all its cells and its record), or drops the transmit side when TX Freq is emptied.
    // Other columns ignore an empty text.
    if (text.empty()) {
        if (column == ColumnName) {
            row[ColumnName].clear();
            writeChName(image, r, "");
        } else if (vfo) {
            row[column] = before; // a VFO always has its frequencies
        } else if (column == ColumnRx) {
            for (int c = ColumnRx; c <= ColumnName; ++c) {
                row[c].clear();
            }
            clearChannel(image, r);
        } else if (column == ColumnTx) {
            row[ColumnTx].clear();
            row[ColumnEncode].clear();
            clearTransmit(image, r);
        }
        return;
    }

    switch (column) {
    case ColumnRx: {
        // The stored and written value is the limited result, not the typed text, and it may
        // differ from what was typed.
        const std::string rx = limitToFixedBands(text, context.messenger);
        row[ColumnRx] = rx;
        writeFrequency(image, r, Side::Rx, rx);
        // A non-empty Decode means the channel has already been started, so only a VFO needs its
        // shift recomputed from the new pair of frequencies.
        if (!row[ColumnDecode].empty()) {
            if (vfo) {
                updateVfoShift(image, r, row[ColumnRx], row[ColumnTx]);
            }
            return;
        }
        startChannel(context, row, r, rx);
        return;
    }
    case ColumnTx: {
        // The transmit frequency is limited to the band in force, whereas the receive frequency
        // only has to fit the fixed bands.
        const std::string tx = limitToBand(text, true, context.band, context.messenger);
        row[ColumnTx] = tx;
        writeTransmit(image, r, tx);
        if (row[ColumnEncode].empty()) {
            // The name is qualified because the parameter text hides the function of the same
            // name.
            row[ColumnEncode] = radio::text(NoneText, context.lang());
        }
        if (vfo) {
            updateVfoShift(image, r, row[ColumnRx], row[ColumnTx]);
        }
        return;
    }
    case ColumnName:
        row[ColumnName] = text;
        writeChName(image, r, text);
        return;
    // The list columns never reach this point with text; they commit through chooseListEntry.
    default:
        return;
    }
}

bool chooseListEntry(ChannelEditContext& context, RowTexts& row, int gridRow, int column,
                     const std::string& entryText, unsigned value) {
    if (entryText == row[column]) {
        return false;
    }
    row[column] = entryText;
    const int r = recordOfRow(gridRow);
    // Tone cells are written from the entry's text, and every other list column stores the entry's
    // numeric value as its option.
    if (column == ColumnDecode || column == ColumnEncode) {
        writeTone(context.image, r, column == ColumnDecode ? ToneSide::Decode : ToneSide::Encode,
                  entryText);
    } else {
        setOption(context.image, r, fieldOfColumn(column), value);
    }
    return true;
}

bool acceptsFrequencyChar(const std::string& current, bool hasSelection, char32_t c) {
    // For example, "145.500" (7 characters) still admits a digit, while a 9-character text admits
    // one only when a selection will be replaced. The count of dots is not limited here.
    const bool allowed = (c >= U'0' && c <= U'9') || c == U'.';
    return allowed && (current.size() < 9 || hasSelection);
}

bool acceptsNameChar(const std::string& current, bool hasSelection, char32_t c) {
    // Codes 32-122 run from the space through 'z', so {, |, }, ~ and every non-ASCII character are
    // refused.
    return c >= 32 && c <= 122 && (current.size() < 6 || hasSelection);
}

const FieldRule& frequencyFieldRule() {
    // The filter returns the character unchanged to admit it or nullopt to refuse it.
    static const FieldRule rule{[](const std::string& current, bool selected, char32_t c) {
                                    return acceptsFrequencyChar(current, selected, c)
                                               ? std::optional<char32_t>(c)
                                               : std::nullopt;
                                },
                                {},
                                0};
    return rule;
}

const FieldRule& nameFieldRule() {
    static const FieldRule rule{[](const std::string& current, bool selected, char32_t c) {
                                    return acceptsNameChar(current, selected, c)
                                               ? std::optional<char32_t>(c)
                                               : std::nullopt;
                                },
                                {},
                                0};
    return rule;
}

Cell cellAfterTextEnter(int gridRow, int column) {
    if (column == ColumnName) {
        // Name is the last text column, so Enter moves to RX Freq of the next row. From the last
        // row it wraps to row 1, skipping row 0.
        return {gridRow + 1 < GridRowCount ? gridRow + 1 : 1, ColumnRx};
    }
    return {gridRow, column + 1};
}

Cell cellAfterOptionListEnter(int gridRow, int column) {
    int next = column + 1;
    // The scramble group column is hidden, so the move steps over it.
    if (next == ColumnScramble) {
        ++next; // hidden
    }
    if (next < ChannelColumnCount) {
        return {gridRow, next};
    }
    // At the last column of the last row the cell stays where it is; unlike a text Enter, it does
    // not wrap.
    return gridRow + 1 < GridRowCount ? Cell{gridRow + 1, ColumnRx} : Cell{gridRow, column};
}

Cell cellAfterToneListEnter(int gridRow, int column, const RowTexts& row) {
    // Encode holds text only while the row has a transmit side, so without one Enter skips from
    // Decode straight to the wide/narrow column.
    if (column == ColumnDecode && !row[ColumnEncode].empty()) {
        return {gridRow, ColumnEncode};
    }
    return {gridRow, ColumnWideNarrow};
}

Cell editableCellFrom(Cell cell) {
    // The steps are bounded by the number of cells, so a grid with no editable cell still ends; in
    // that case the cell last reached is returned.
    for (int step = 0; step < GridRowCount * ChannelColumnCount; ++step) {
        if (isCellEditable(cell.row, cell.column)) {
            return cell;
        }
        if (++cell.column >= ChannelColumnCount) {
            cell = {cell.row + 1 < GridRowCount ? cell.row + 1 : 1, ColumnRx};
        }
    }
    return cell;
}

int columnForClick(const RowTexts& row, int column) {
    // An empty RX Freq means the channel is unused, so any click on the row starts with its
    // receive frequency.
    if (row[ColumnRx].empty()) {
        return ColumnRx;
    }
    if (row[ColumnTx].empty() && column == ColumnEncode) {
        return ColumnTx;
    }
    return column;
}

int columnForDigit(const RowTexts& row, int column) {
    // A digit typed in TX Freq of an unused row goes to RX Freq. Only the two frequency columns
    // take digits at all.
    if (column == ColumnTx && row[ColumnRx].empty()) {
        column = ColumnRx;
    }
    return column == ColumnRx || column == ColumnTx ? column : -1;
}

} // namespace radio
