// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/channel_columns.h"
#include "channels/channel_rows.h"
#include "cli/command_help.h"
#include "cli/commands.h"
#include "config/config_document.h"
#include "core/texts.h"
#include "core/utf8.h"

#include <iostream>
#include <optional>
#include <variant>

namespace radio::cli {
namespace {

// Terminal columns a UTF-8 text takes: East Asian wide characters take two.
std::size_t displayWidth(const std::string& s) {
    // Each decoded character adds its columns: a Chinese character such as U+8BFB lies in the
    // 0x2E80-0xA4CF range and counts 2, so "读取" (six bytes) is four columns wide. Every code point
    // outside the listed ranges counts 1.
    std::size_t width = 0;
    for (std::size_t i = 0; i < s.size();) {
        // A byte that starts no character takes a column, as the terminal's replacement does.
        const Utf8Char c = decodeUtf8(s, i).value_or(Utf8Char{0xFFFD, 1});
        const char32_t cp = c.code;
        const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                          (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                          (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                          (cp >= 0xFFE0 && cp <= 0xFFE6);
        width += wide ? 2 : 1;
        // The replacement carries length 1, so an undecodable byte still moves i on by one and the
        // loop cannot stall.
        i += c.length;
    }
    return width;
}

// Pads by columns rather than bytes: "读取" padded to 6 gets two spaces, not none. A text already as
// wide or wider is returned uncut.
std::string padded(const std::string& s, std::size_t width) {
    const std::size_t w = displayWidth(s);
    return s + std::string(width > w ? width - w : 0, ' ');
}

// Declared ahead because a record's fields are shown values themselves, so recordLine and
// sectionLine call each other.
std::string sectionLine(const ShownValue& value);

// A record on one line: "key: value" pairs separated by ", ".
std::string recordLine(const ShownRecord& record) {
    std::string line;
    bool first = true;
    for (const auto& [key, value] : record.fields) {
        line += (first ? "" : ", ") + key + ": " + sectionLine(value);
        first = false;
    }
    return line;
}

std::string sectionLine(const ShownValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    if (const auto* yes = std::get_if<bool>(&value)) {
        return *yes ? "yes" : "no";
    }
    if (const auto* records = std::get_if<std::vector<ShownRecord>>(&value)) {
        // A table prints one numbered row per line under its key.
        std::string lines;
        // Rows are numbered from 1 and each starts with a newline, so two records give "\n  1.
        // ...\n  2. ...". The result therefore begins with '\n', which printTable checks to leave
        // out the space after the key.
        for (std::size_t i = 0; i < records->size(); ++i) {
            lines += "\n  " + std::to_string(i + 1) + ". " + recordLine((*records)[i]);
        }
        return lines;
    }
    // Empty items keep their places (an empty FM channel), so the separator does not depend
    // on what was joined so far.
    std::string joined;
    bool first = true;
    const auto join = [&](const std::string& item) {
        joined += (first ? "" : ", ") + item;
        first = false;
    };
    if (const auto* gaps = std::get_if<std::vector<std::optional<std::string>>>(&value)) {
        for (const auto& item : *gaps) {
            // A missing item becomes an empty text in its place: "A", none, "C" joins as "A, , C".
            join(item.value_or(""));
        }
        return joined;
    }
    for (const std::string& item : std::get<std::vector<std::string>>(value)) {
        join(item);
    }
    return joined;
}

void printTable(std::ostream& out, const AppState& state, const std::string& file,
                const ChannelRows& rows, const std::vector<ShownSection>& sections) {
    const int lang = state.lang();
    out << text(1106, lang) << ": " << file << "\n";
    out << text(1252, lang) << ": " << bandListText(state.band.code) << " MHz\n\n";

    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> header;
    const std::vector<int> tableColumns = visibleColumns(); // the hidden scramble group left out
    for (const int column : tableColumns) {
        header.push_back(columnHeader(column, lang));
    }
    lines.push_back(header);
    // Cells are taken in the same column order as the header, so every line has as many cells as
    // widths has entries.
    auto addRow = [&](const RowTexts& row) {
        std::vector<std::string> cells;
        for (const int column : tableColumns) {
            cells.push_back(row[column]);
        }
        lines.push_back(cells);
    };
    for (const RowTexts& row : rows.vfos) {
        addRow(row);
    }
    // VFO rows are always listed; a channel row is listed only when its receive cell is not empty.
    for (const RowTexts& row : rows.channels) {
        if (!row[ColumnRx].empty()) {
            addRow(row);
        }
    }
    std::vector<std::size_t> widths(header.size(), 0);
    for (const auto& line : lines) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            widths[i] = std::max(widths[i], displayWidth(line[i]));
        }
    }
    for (const auto& line : lines) {
        std::string text;
        for (std::size_t i = 0; i < line.size(); ++i) {
            // Every cell but the last is padded to its column's widest text plus two spaces; the
            // last is left unpadded.
            text += i + 1 < line.size() ? padded(line[i], widths[i] + 2) : line[i];
        }
        // Trailing spaces are trimmed. A line of only spaces gives npos, and npos + 1 wraps to 0,
        // so it prints empty.
        out << text.substr(0, text.find_last_not_of(' ') + 1) << "\n";
    }
    for (const ShownSection& section : sections) {
        out << "\n[" << section.name << "]\n";
        for (const auto& [key, value] : section.fields) {
            const std::string line = sectionLine(value);
            // A table's rows follow on their own lines.
            out << key << ":" << (line.starts_with('\n') ? "" : " ") << line << "\n";
        }
    }
}

} // namespace

int runShow(CliContext& context) {
    std::optional<std::string> file;
    bool json = false;
    // Options and the file may come in any order; --lang takes effect before the file is loaded
    // and its texts are built.
    for (std::size_t i = 0; i < context.args.size(); ++i) {
        const std::string& a = context.args[i];
        if (a == "--json") {
            json = true;
        } else if (a == "--lang" && i + 1 < context.args.size()) {
            const std::string lang = context.args[++i];
            if (lang != "en" && lang != "zh") {
                context.err << "radioprog-cli show: --lang takes en or zh\n";
                return ExitUsage;
            }
            context.state.setLanguage(lang == "zh" ? 1 : 0);
        } else if (!a.empty() && a[0] == '-') {
            context.err << "radioprog-cli show: unknown option \"" << a << "\"\n";
            return ExitUsage;
        } else if (!file) {
            file = a;
        } else {
            context.err << "radioprog-cli show: only one file can be shown\n";
            return ExitUsage;
        }
    }
    if (!file) {
        printCommandUsage(context.err, *findCommand("show"));
        return ExitUsage;
    }
    if (!loadDataFile(context, *file)) {
        return ExitFailed;
    }
    AppState& state = context.state;
    // The rows are shown as the channel editor shows them; its repairs touch only this copy.
    RadioImage shown = state.image();
    const ShownConfig config = shownConfig(shown, state.tones, state.lang());
    if (json) {
        // The JSON is printed with two-space indentation; the table path prints the same config's
        // rows and sections.
        context.out << configJson(config).dump(2) << "\n";
    } else {
        printTable(context.out, state, *file, config.rows, config.sections);
    }
    return ExitOk;
}

} // namespace radio::cli
