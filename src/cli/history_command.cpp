// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_help.h"
#include "cli/commands.h"
#include "core/texts.h"
#include "core/utf8.h"
#include "fleet/radio_history.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ostream>

namespace radio::cli {
namespace {

// The columns a text takes on a terminal: Chinese characters take two.
std::size_t displayWidth(std::string_view text) {
    // Each decoded code point at or above U+2E80 counts as two columns, anything else as one. A
    // byte that does not decode counts one column and advances one byte, so the loop always moves
    // forward. For example, "ESN 频" gives 4 + 2 = 6.
    std::size_t width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = decodeUtf8(text, i);
        width += c && c->code >= 0x2E80 ? 2 : 1;
        i += c ? c->length : 1;
    }
    return width;
}

// Columns as wide as their widest cell (ESNs and paths may be Chinese).
void printTable(std::ostream& out, const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        // Rows may differ in length, so the width list grows to the longest row seen so far, and
        // each new column starts at 0.
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t c = 0; c < row.size(); ++c) {
            widths[c] = std::max(widths[c], displayWidth(row[c]));
        }
    }
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            line += row[c];
            if (c + 1 < row.size()) {
                // Each cell but the last is padded to its column's widest cell plus two spaces.
                // With widths[c] = 6 and the cell "abc", that is 6 - 3 + 2 = 5 spaces. The last
                // cell gets no padding, so lines carry no trailing blanks.
                line += std::string(widths[c] - displayWidth(row[c]) + 2, ' ');
            }
        }
        out << line << "\n";
    }
}

} // namespace

int runHistory(CliContext& context) {
    std::optional<std::string> esn;
    bool json = false;
    // Only --json and --esn VALUE are accepted. Anything else, including --esn with no value after
    // it, prints the usage and ends with ExitUsage.
    for (std::size_t i = 0; i < context.args.size(); ++i) {
        const std::string& a = context.args[i];
        if (a == "--json") {
            json = true;
        } else if (a == "--esn" && i + 1 < context.args.size()) {
            esn = context.args[++i];
        } else {
            printCommandUsage(context.err, *findCommand("history"));
            return ExitUsage;
        }
    }
    std::vector<HistoryEntry> history = radioHistory();
    if (esn) {
        // The ESN must match exactly, byte for byte. An ESN with no entries leaves an empty list:
        // [] in JSON, or only the header row in the table.
        std::erase_if(history, [&](const HistoryEntry& e) { return e.esn != *esn; });
    }
    const int lang = context.state.lang();
    if (json) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const HistoryEntry& e : history) {
            std::string time = historyTimeText(e.time);
            // Index 10 is overwritten with 'T', joining date and time in ISO 8601 style. This
            // relies on historyTimeText returning at least 11 characters.
            time[10] = 'T';
            const std::string band = historyBandText(e.bandCode);
            // A blank band or backup becomes JSON null rather than an empty string.
            list.push_back({
                {"time", time},
                {"esn", e.esn},
                {"band", band.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(band)},
                {"action", e.action},
                {"port", e.port},
                {"file", e.file},
                {"backup",
                 e.backup.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(e.backup)},
            });
        }
        // The list is indented by two spaces and non-ASCII text stays as UTF-8. Invalid UTF-8, for
        // example in an ESN, is replaced instead of making dump throw.
        context.out << list.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                    << "\n";
    } else {
        std::vector<std::vector<std::string>> rows{
            {std::string(pick(lang, "Date and time", "日期时间")), "ESN",
             std::string(pick(lang, "Band", "频段")), std::string(pick(lang, "Action", "操作")),
             std::string(pick(lang, "Port", "端口")), std::string(pick(lang, "File", "文件"))}};
        // Blank cells show "-" so they stay visible in the aligned table. The file column is left
        // as it is.
        const auto orDash = [](const std::string& text) { return text.empty() ? "-" : text; };
        for (const HistoryEntry& e : history) {
            // An ESN holds whatever the radio's bytes are: no control character reaches the
            // terminal.
            rows.push_back({historyTimeText(e.time), orDash(excerpt(e.esn, 64)),
                            orDash(historyBandText(e.bandCode)), historyActionText(e.action, lang),
                            orDash(e.port), e.file});
        }
        printTable(context.out, rows);
    }
    // A failed flush, such as output into a closed pipe, turns the run into ExitFailed even though
    // rows were produced.
    if (!context.out.flush()) {
        return ExitFailed;
    }
    return ExitOk;
}

} // namespace radio::cli
