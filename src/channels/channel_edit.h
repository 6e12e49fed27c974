// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "channels/channel_record.h"
#include "channels/channel_rows.h"
#include "core/field_rule.h"
#include "core/frequency.h"
#include "core/prompt.h"
#include "core/tones.h"

#include <string>
#include <vector>

namespace radio {

// What the channel grid's editing needs besides the row it edits: the image, the band in
// force, the tone table, the language and where to show a message.
struct ChannelEditContext {
    RadioImage& image;
    const BandState& band;
    const ToneTable& tones;
    const Messenger& messenger;
    int lang() const { return messenger.lang; }
};

// Grid rows: 1 and 2 are the VFOs, row r >= 3 is channel r - 3.
inline constexpr int FirstChannelRow = 3;
inline constexpr int GridRowCount = FirstChannelRow + ChannelCount;
int recordOfRow(int gridRow);

// The option a list column 5-13 edits.
ChannelField fieldOfColumn(int column);

enum class EditorKind { None, Text, ToneList, OptionList };
EditorKind editorOfColumn(int column);

// Whether a cell can be edited at all: the Scan and name cells of the VFO rows are grey and
// the scramble group column is hidden.
bool isCellEditable(int gridRow, int column);

struct ListEntry {
    std::string text;
    unsigned value;
};
// The entries of the option list for columns 5-13, in list order, with the value each stores
// (none for the other columns).
const std::vector<ListEntry>& optionListEntries(int column, int lang);

// Commits a typed text into the row and the image: deleting a channel, clearing the transmit
// side, restoring an emptied VFO frequency, names, receive and transmit frequencies with their
// limits, starting a channel, the VFO shift. before is the cell's text when the edit began.
void commitTextEdit(ChannelEditContext& context, RowTexts& row, int gridRow, int column,
                    const std::string& before, const std::string& text);

// A list choice, written at once; false when the entry equals the cell (nothing happens).
bool chooseListEntry(ChannelEditContext& context, RowTexts& row, int gridRow, int column,
                     const std::string& entryText, unsigned value);

// Key filters of the text field: frequencies take digits and "." up to 9 characters, names
// codes 32-122 up to 6 characters; a selection in the field is replaced, so it always admits.
bool acceptsFrequencyChar(const std::string& current, bool hasSelection, char32_t c);
bool acceptsNameChar(const std::string& current, bool hasSelection, char32_t c);
// The same as field rules of the grid's text field (the commit is commitTextEdit's).
const FieldRule& frequencyFieldRule();
const FieldRule& nameFieldRule();

struct Cell {
    int row;
    int column;
    friend bool operator==(const Cell&, const Cell&) = default;
};
// Where the current cell goes after Enter in an editor.
Cell cellAfterTextEnter(int gridRow, int column);
Cell cellAfterOptionListEnter(int gridRow, int column);
Cell cellAfterToneListEnter(int gridRow, int column, const RowTexts& row);
// The first cell from cell on, rightwards and then from RX Freq of the next row (after the last
// row, row 1), that can be edited: Enter goes past the grey cells of a VFO row instead of
// stopping on one where the keyboard can do nothing.
Cell editableCellFrom(Cell cell);
// The cell an edit opens on for a click or Enter (an empty row always edits its RX Freq; an
// Encode without a transmit side edits TX Freq).
int columnForClick(const RowTexts& row, int column);
// The column a typed digit edits, or -1 when the key does nothing there.
int columnForDigit(const RowTexts& row, int column);

} // namespace radio
