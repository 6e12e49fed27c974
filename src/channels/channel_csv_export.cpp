// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/channel_csv.h"

#include "channels/channel_columns.h"
#include "channels/channel_record.h"
#include "channels/channel_rows.h"
#include "channels/csv_extra_bits.h"
#include "channels/csv_text.h"
#include "core/delimited_text.h"

#include <cstdint>

// Channels out to the CSV layout: one row per channel in use, as the grid shows it.

namespace radio {
namespace {

using csv::csvOptionColumns;
using csv::DefaultCtcss;
using csv::DefaultDcs;

// Frequencies are counted in the fifth decimal of a MHz, as the import parses them; the appended
// zero gives the six decimals the common layout's Frequency and Offset columns carry.
std::string sixDecimals(std::int64_t units) {
    return formatFrequency(units) + "0";
}

// A tone as the grid shows it ("None", "88.5", "D023N"): kind 'T' CTCSS, 'D' DCS, 0 none.
struct ToneSpec {
    char kind = 0;
    std::string value;   // "88.5" or "023"
    char polarity = 'N'; // N or R, the letters the common layout uses
};

ToneSpec toneSpec(const std::string& text) {
    if (text.empty() || text == "None") {
        return {};
    }
    if (text.size() == 5 && text[0] == 'D') {
        return {'D', text.substr(1, 3), text[4] == 'I' ? 'R' : 'N'};
    }
    return {'T', text, 'N'};
}

struct ToneColumns {
    std::string mode;
    std::string rTone = DefaultCtcss, cTone = DefaultCtcss;
    std::string dtcs = DefaultDcs, polarity = "NN", rxDtcs = DefaultDcs;
    std::string cross = "Tone->Tone";
};

// Transmit is the encode tone, receive the decode tone. Equal kinds and values give Tone, TSQL or
// DTCS; any other pair is Cross, so nothing out with 88.5 in gives "->Tone".
ToneColumns toneColumns(const ToneSpec& tx, const ToneSpec& rx) {
    ToneColumns c;
    if (tx.kind == 0 && rx.kind == 0) {
        return c;
    }
    if (tx.kind == 'T') {
        c.rTone = tx.value;
    }
    if (rx.kind == 'T') {
        c.cTone = rx.value;
    }
    if (tx.kind == 'D') {
        c.dtcs = tx.value;
    }
    if (rx.kind == 'D') {
        c.rxDtcs = rx.value;
    }
    c.polarity = {tx.kind == 'D' ? tx.polarity : 'N', rx.kind == 'D' ? rx.polarity : 'N'};
    auto name = [](char kind) { return kind == 'T' ? "Tone" : kind == 'D' ? "DTCS" : ""; };
    if (tx.kind == 'T' && rx.kind == 0) {
        c.mode = "Tone";
    } else if (tx.kind == 'T' && rx.kind == 'T' && tx.value == rx.value) {
        c.mode = "TSQL";
    } else if (tx.kind == 'D' && rx.kind == 'D' && tx.value == rx.value) {
        c.mode = "DTCS";
    } else {
        c.mode = "Cross";
        c.cross = std::string(name(tx.kind)) + "->" + name(rx.kind);
    }
    return c;
}

// The widest usual step (kHz) that both frequencies lie on.
std::string stepText(std::int64_t rx, std::int64_t tx) {
    static constexpr std::pair<std::int64_t, const char*> steps[] = {
        {2500, "25.00"}, {1250, "12.50"}, {625, "6.25"}, {500, "5.00"}, {250, "2.50"}};
    for (const auto& [units, text] : steps) {
        if (rx % units == 0 && tx % units == 0) {
            return text;
        }
    }
    for (const auto& [units, text] : steps) {
        if (rx % units == 0) {
            return text;
        }
    }
    return "2.50";
}

} // namespace

std::string csvOwnHeader() {
    std::string header;
    for (const ColumnInfo* info : csvOptionColumns()) {
        if (info->csvOwn) {
            header += std::string(info->csvName) + ",";
        }
    }
    return header + "ExtraBits";
}

// Repairs and reads a copy, leaving the caller's image as it is; texts are built for language 0
// whatever the interface language.
std::string exportChannelsCsv(const RadioImage& source, const BandState& band) {
    RadioImage image = source;
    const ToneTable tones(0);
    repairChannels(image, band);
    const ChannelRows rows = channelRows(image, band, tones, 0);
    std::string out = std::string(CsvCommonHeader) + "," + csvOwnHeader() + "\r\n";
    for (int n = 0; n < ChannelCount; ++n) {
        const RowTexts& row = rows.channels[n];
        // An empty receive frequency marks a channel not in use, which gets no row.
        if (row[ColumnRx].empty()) {
            continue;
        }
        const std::int64_t rx = frequencyUnits(row[ColumnRx]);
        std::int64_t tx = rx;
        std::string duplex, offset = sixDecimals(0);
        // No transmit frequency writes off; an equal one leaves Duplex empty. Both on one side of
        // 200 MHz give + or - with the distance, otherwise split with the transmit frequency as
        // Offset: 145.000 in, 435.000 out gives split, 435.000000.
        if (row[ColumnTx].empty()) {
            duplex = "off";
        } else if (tx = frequencyUnits(row[ColumnTx]); tx != rx) {
            const std::int64_t split = 200 * UnitsPerMHz;
            if ((rx < split) == (tx < split)) {
                duplex = tx > rx ? "+" : "-";
                offset = sixDecimals(tx > rx ? tx - rx : rx - tx);
            } else {
                duplex = "split";
                offset = sixDecimals(tx);
            }
        }
        const ToneColumns t = toneColumns(toneSpec(row[ColumnEncode]), toneSpec(row[ColumnDecode]));
        auto option = [&](ChannelField field) {
            return optionText(field, readOption(image, n, field), 0);
        };
        // The 21 values in CsvCommonHeader's order; Comment and the four digital-voice columns
        // stay empty.
        const std::string fields[] = {
            std::to_string(n),
            quotedField(row[ColumnName], ",;"),
            sixDecimals(rx),
            duplex,
            offset,
            t.mode,
            t.rTone,
            t.cTone,
            t.dtcs,
            t.polarity,
            t.rxDtcs,
            t.cross,
            readOption(image, n, ChannelField::WideNarrow) ? "FM" : "NFM",
            stepText(rx, tx),
            readOption(image, n, ChannelField::Scan) ? "" : "S",
            option(ChannelField::TxPower),
            "",
            "",
            "",
            "",
            "",
        };
        for (const std::string& f : fields) {
            out += f;
            out += ",";
        }
        // Same order as csvOwnHeader, so each value lands under its header.
        for (const ColumnInfo* info : csvOptionColumns()) {
            if (info->csvOwn) {
                out += option(info->field.option);
                out += ",";
            }
        }
        // Whether the channel transmits goes along, as the import passes it when taking these
        // digits back.
        out += extraBitsText(image, n, tones, !row[ColumnTx].empty());
        out += "\r\n";
    }
    return out;
}

} // namespace radio
