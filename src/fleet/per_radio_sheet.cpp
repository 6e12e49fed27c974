// SPDX-License-Identifier: GPL-3.0-or-later
#include "fleet/per_radio_sheet.h"

#include "core/delimited_text.h"
#include "core/plain_text.h"
#include "core/texts.h"

#include <algorithm>

namespace radio {

// Builds the sheet back from a read table. The header row is the key column's name and then the
// paths. Each row is its key and then its values, in the order they were read. A row holding fewer
// values than there are paths stays shorter than the header row.
PerRadioSheet PerRadioSheet::of(const PerRadioTable& table) {
    PerRadioSheet sheet;
    sheet.headers = {table.byPort ? "port" : "esn"};
    sheet.headers.insert(sheet.headers.end(), table.paths.begin(), table.paths.end());
    for (const PerRadioRow& row : table.rows) {
        std::vector<std::string> cells{row.key};
        cells.insert(cells.end(), row.values.begin(), row.values.end());
        sheet.rows.push_back(std::move(cells));
    }
    return sheet;
}

bool PerRadioSheet::byPort() const {
    // With no headers there is no key column, so the sheet counts as keyed by ESN.
    if (headers.empty()) {
        return false;
    }
    // The header is compared after ASCII lowering, so "Port" and "PORT" also key the sheet by
    // port.
    return lowerAscii(headers.front()) == "port";
}

int PerRadioSheet::columnOf(std::string_view header) const {
    // Matches whole headers exactly and is case-sensitive; when two headers are equal, the first
    // one is returned.
    const auto at = std::find(headers.begin(), headers.end(), header);
    return at == headers.end() ? -1 : static_cast<int>(at - headers.begin());
}

std::string PerRadioSheet::cell(std::size_t row, std::size_t column) const {
    // A row or column out of range reads as an empty string rather than failing. This is what lets
    // a short row read as having empty cells after its last one.
    return row < rows.size() && column < rows[row].size() ? rows[row][column] : std::string();
}

bool PerRadioSheet::rowEmpty(std::size_t row) const {
    // A row past the end counts as empty, and so does a row with no cells, since all_of over
    // nothing is true.
    return row >= rows.size() || std::all_of(rows[row].begin(), rows[row].end(),
                                             [](const std::string& c) { return c.empty(); });
}

void PerRadioSheet::dropEmptyRows() {
    std::vector<std::vector<std::string>> kept;
    // The rows kept stay in their order. The window's row numbers then count only these rows.
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (!rowEmpty(row)) {
            kept.push_back(std::move(rows[row]));
        }
    }
    rows = std::move(kept);
}

std::string PerRadioSheet::csv() const {
    std::string text;
    appendRecord(text, headers, ',', "\n");
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // Each record is cut or padded to the headers' width through cell(). With headers esn and
        // /dtmf/ani, a row {"A1"} becomes the two cells "A1" and "", and a cell beyond the last
        // header is left out.
        std::vector<std::string> cells(headers.size());
        for (std::size_t c = 0; c < cells.size(); ++c) {
            cells[c] = cell(row, c);
        }
        appendRecord(text, cells, ',', "\n");
    }
    return text;
}

std::string PerRadioSheet::valuesText(std::string_view key, int lang) const {
    if (key.empty() || headers.size() < 2) {
        return {};
    }
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // Only the first row whose key matches exactly is shown; later rows with the same key are
        // not looked at here.
        if (cell(row, 0) != key) {
            continue;
        }
        std::string text;
        for (std::size_t c = 1; c < headers.size(); ++c) {
            if (const std::string value = cell(row, c); !value.empty()) {
                // Empty cells are left out, as they leave the common image's value. For example,
                // "101" under /dtmf/ani and "" under /fsk/id_code give "/dtmf/ani=101".
                text += (text.empty() ? "" : "  ") + headers[c] + "=" + value;
            }
        }
        return text;
    }
    return std::string(pick(lang, "no row", "无对应行"));
}

const std::vector<std::string>& commonPerRadioPaths() {
    static const std::vector<std::string> paths{"/dtmf/ani", "/dtmf/bot", "/dtmf/eot",
                                                "/fsk/id_code", "/fsk/local_name"};
    return paths;
}

Status readPerRadioSheet(const PerRadioSheet& sheet, std::optional<PerRadioTable>& table,
                         int lang) {
    // Cleared first, so the caller holds nothing after a failure or after a sheet with no rows.
    table.reset();
    // Works on a copy, so the window's own sheet, empty rows included, stays as it was typed.
    PerRadioSheet rows = sheet;
    rows.dropEmptyRows();
    if (rows.rows.empty()) {
        return Status::success();
    }
    PerRadioTable read;
    // Read as typed, so failures name rows as the window numbers them. That is why the empty rows
    // are dropped before the CSV is built.
    if (Status s = readPerRadioTable(rows.csv(), read, lang, true); !s) {
        return s;
    }
    table = std::move(read);
    return Status::success();
}

} // namespace radio
