// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "channels/channel_record.h"
#include "channels/channel_rows.h"
#include "core/field_rule.h"
#include "core/frequency.h"
#include "core/tones.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace radio {

// Whole channels as rows: what the channel window copies, pastes, inserts, moves, sorts and
// empties. A channel is its 16-byte record, its 6 name bytes and its bits in the used and
// scan maps; the VFOs never take part except in the table text a copy makes.

// Empties channel n as deleting its RX Freq in the grid does.
void clearChannel(RadioImage& image, int n);

// Everything that makes up one channel.
struct ChannelBytes {
    std::array<std::uint8_t, RadioImage::RecordSize> record{};
    std::array<std::uint8_t, ChannelNameLength> name{};
    bool used = false;
    bool scan = false;
    friend bool operator==(const ChannelBytes&, const ChannelBytes&) = default;
};
ChannelBytes readChannelBytes(const RadioImage& image, int n);
void writeChannelBytes(RadioImage& image, int n, const ChannelBytes& channel);

// The channel numbers among numbers (those outside 0-199 left out), ascending, no repeats.
std::vector<int> sortedChannels(const std::vector<int>& numbers);

// The memory channels among grid rows (the VFO rows 1 and 2 left out), ascending, no repeats.
std::vector<int> channelsOfRows(const std::vector<int>& gridRows);

// --- The exact form: lossless copy and paste within the program ---------------------------
inline constexpr const char* ChannelsMimeType = "application/x-radioprog-channels";

// Layout: "RPCH", version 1, a zero byte, the count (16 bits, little-endian, 1-200), then per
// channel 16 record bytes, 6 name bytes and a flag byte (bit 0 used, bit 1 scan). Only memory
// channels (numbers outside 0-199 are left out); without any the result is empty, and a copy
// of VFO rows alone puts no exact form on the clipboard.
std::vector<std::uint8_t> encodeChannels(const RadioImage& image, const std::vector<int>& channels);

struct DecodedChannels {
    std::vector<ChannelBytes> channels;
    std::string error; // empty when the bytes were well-formed
    bool ok() const { return error.empty(); }
};
// Reads bytes from the clipboard, so anything may come: every fault gives an error in the
// language lang and no channels.
DecodedChannels decodeChannels(std::span<const std::uint8_t> bytes, int lang);

// Writes the channels to k, k+1, … as far as channel 199; returns how many were written.
int pasteChannels(RadioImage& image, int k, const std::vector<ChannelBytes>& channels);

// --- Table text: to and from a spreadsheet ------------------------------------------------
// The grid rows (VFO rows too) as the grid shows them, tab-separated with a header row of the
// visible column titles in the language lang, lines ending in "\n". The image is not
// repaired: the rows are made from a copy.
std::string channelsAsTable(const RadioImage& image, const std::vector<int>& gridRows,
                            const BandState& band, const ToneTable& tones, int lang);

// How many channel rows a table text holds (its header row and blank lines not counted), and
// how many of them fit from channel k on.
int tableRowCount(std::string_view text);
int rowsThatFit(int k, int rows);

// A message of a paste, with the channel and the grid column it concerns (-1: the channel as
// a whole).
struct RowNotice {
    int channel = 0;
    Notice notice;
    int column = -1;
    friend bool operator==(const RowNotice&, const RowNotice&) = default;
};
struct PasteReport {
    int pasted = 0;
    std::vector<RowNotice> notices;
};

// Pastes a table text at channel k, overwriting k and the channels below as far as channel
// 199 (the rest of the text is left out; ask with tableRowCount / rowsThatFit first). Each
// row is emptied, then its cells are committed as a user would type or choose them, in the
// order RX, TX, tones, options, name; the messages are collected, never shown.
PasteReport pasteTable(RadioImage& image, int k, std::string_view text, const BandState& band,
                       const ToneTable& tones, int lang);

// --- Row operations ----------------------------------------------------------------------
struct RowResult {
    bool done = false;
    std::string message; // why nothing was done, in the language asked for
};

// Moves channels n..198 down by one and leaves n empty; refused while channel 199 is in use.
RowResult insertChannel(RadioImage& image, int n, int lang);

// Moves the selected channels up (-1) or down (+1) by one: each block of selected channels
// swaps places with its neighbour. When the topmost (bottommost) selected channel is already
// channel 0 (199) nothing moves at all, so a selection keeps its shape. Returns the new
// selection (the old one when nothing moved).
std::vector<int> moveChannels(RadioImage& image, const std::vector<int>& selection, int step);

enum class SortKey { RxFrequency, Name, ChannelNumber };
// Sorts the channels in use of the selection (all 200 when fewer than two are selected) by the
// key, keeping the order of equal ones, and gathers the empty channels at the end of the
// range. Unnamed channels follow the named ones when sorting by name.
void sortChannels(RadioImage& image, const std::vector<int>& selection, SortKey key);

// Empties the selected channels (Cut and Delete).
void emptyChannels(RadioImage& image, const std::vector<int>& selection);

// --- Texts the channel window shows with these ---------------------------------------------
std::string insertRefusedText(int lang);
std::string pasteWhatFitsQuestion(int rows, int fit, int lang);
std::string pasteReportHeading(int pasted, int lang);
// One notice of a paste as a line of its report, naming the column by its title in the
// language lang: "Channel 12, TX Freq: …" ("Channel 12: …" for the channel as a whole).
std::string pasteNoticeLine(const RowNotice& notice, int lang);
// Why a row command did nothing: its rows are VFO rows only, which it does not change.
// command is its caption ("Paste").
std::string vfoRowsRefusedText(std::string_view command, int lang);
// Why Paste did nothing: the clipboard holds no channel rows.
std::string nothingToPasteText(int lang);
// Why Move Up (step -1) or Move Down (+1) did nothing: the selection is at that end already.
std::string moveAtEndText(int step, int lang);

} // namespace radio
