// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/frequency.h"
#include "core/radio_image.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace radio {

// Channel lists as CSV in the layout other programming software and repeater directories use:
// the 21 common columns, then columns of our own for what those cannot say.
inline constexpr const char* CsvCommonHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE";
// Then our own: the options the common layout has no column for, by their CSV names in the
// channel column table (BusyLock, MuteType, PttId, OptSignal, CallGroup, ScrambleGroup), and
// ExtraBits: record bytes 12-15 as eight hex digits, holding only the bits no other column
// covers (masks C1 F0 08 F0), so that an export imports back to the same bytes. A channel whose
// stored bytes other bytes show alike (a busy lock of 3, an Opt Signal of 5-7, the mid power bit
// beside the high one, a tone code the tone table lacks, name bytes the name drops, map bits out
// of step) gets thirty hex digits instead: bytes 12-15 whole, bytes 8-11, the six name bytes and
// the map bits (bit 0 in use, bit 1 scan). A part that a column shows is taken only where it
// shows as that column says; the map bits, which no column shows, always.
std::string csvOwnHeader();

// UTF-8, comma-separated, CRLF, a header row and one row per channel in use, taken from a
// copy of the image repaired as the channel grid shows it.
std::string exportChannelsCsv(const RadioImage& image, const BandState& band);

struct CsvIssue {
    int line = 0;              // of the file, from 1; 0 for the file as a whole
    std::string column;        // header name, or "" for the row as a whole
    std::string reason;        // in the language of the import
    bool refused = true;       // false: the row was taken with this value left out or cut
    bool wholeFile = false;    // the file cannot be imported at all
    int channel = -1;          // a refused row: the channel it was for, when it named one
    bool channelInUse = false; // and whether that channel keeps contents of its own
};

// The issues an import lists; more are only counted.
inline constexpr std::size_t MaxCsvIssues = 1000;

struct CsvImportResult {
    std::vector<int> changedChannels; // in ascending order, each once
    std::vector<CsvIssue> issues;     // in file order, the first MaxCsvIssues of them
    int unlistedIssues = 0;           // issues past those
    int rowsTaken = 0;
    int rowsRefused = 0;
    bool failed = false; // the file as a whole could not be read (issues say why)
};

// The largest CSV file the importers read: a channel list is far smaller.
inline constexpr std::size_t MaxCsvFileSize = 16u << 20;

// Imports CSV rows into the channels of image. Columns are found by their header names (any
// order, any case); unknown ones are ignored and missing ones leave what a newly typed channel
// gets; a header that names a column twice is refused. Comma, semicolon or tab separators,
// quoted fields, UTF-8 (with or without its byte-order mark) or UTF-16, CRLF or LF and
// decimal commas are all taken. Each row goes to the channel of its Location, or with
// startChannel >= 0 the rows fill channels from startChannel on; a list without a Location
// column fills channels from unlocatedStart on. Every value goes through the grid's commit
// rules; a row that breaks one is refused and its channel left as it was, and so is a row with
// values past the header's columns, a second row for one Location and a row whose quote never
// closes (the lines after it are read as rows again). With replaceChannels every channel is
// emptied first, so that the channels in use afterwards are exactly the rows taken. A power
// given in watts ("0.5W") becomes the lowest level that gives at least as much, Low at or
// below Low's rating, said once for the whole file.
CsvImportResult importChannelsCsv(RadioImage& image, const BandState& band, std::string_view csv,
                                  int lang, int startChannel = -1, int unlocatedStart = 0,
                                  bool replaceChannels = false);

// "line 12, Frequency: Frequency is out of range." in the language lang.
std::string describeCsvIssue(const CsvIssue& issue, int lang);
// "…and 12 more issues." for the issues an import does not list.
std::string unlistedCsvIssues(int count, int lang);

} // namespace radio
