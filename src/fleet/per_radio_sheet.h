// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/status.h"
#include "fleet/per_radio.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace radio {

// The per-radio table as it is typed in a window, before it is read: a header row ("esn" or
// "port", then the paths) and rows of cells, every one plain text. A window shows it and
// edits it in place; reading it takes the rules a table loaded from a file is read by.
struct PerRadioSheet {
    std::vector<std::string> headers{"esn"};
    // The cells of each row, as many as the headers (a shorter row has empty cells after its
    // last).
    std::vector<std::vector<std::string>> rows;

    // The sheet of a table read: its key column, its paths and its rows.
    static PerRadioSheet of(const PerRadioTable& table);

    // The first column names ports rather than ESNs.
    bool byPort() const;
    // The column headed header; -1 when there is none.
    int columnOf(std::string_view header) const;
    std::string cell(std::size_t row, std::size_t column) const;
    bool rowEmpty(std::size_t row) const;
    void dropEmptyRows();

    // The sheet as a CSV: commas between cells, each quoted where it holds a comma, a quote or
    // a line break, every row (the header's included) ending with LF.
    std::string csv() const;

    // What the row of key gives its radio, as the window's list of radios shows it: path=value
    // of each cell with a value, two spaces apart; "no row" when key has none; empty when key
    // is empty or the sheet has no path.
    std::string valuesText(std::string_view key, int lang) const;
};

// Paths a fleet usually gives each radio of its own; any other path of show --json may be
// typed.
const std::vector<std::string>& commonPerRadioPaths();

// The sheet read as a table, by the rules a loaded one is read by, its failures naming rows as
// the window numbers them once the rows left empty are dropped. Nothing when it has no row.
Status readPerRadioSheet(const PerRadioSheet& sheet, std::optional<PerRadioTable>& table, int lang);

} // namespace radio
