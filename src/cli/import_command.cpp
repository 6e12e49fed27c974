// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/channel_csv.h"
#include "channels/channel_record.h"
#include "cli/command_help.h"
#include "cli/commands.h"
#include "core/file_io.h"

#include <charconv>
#include <optional>
#include <ostream>

namespace radio::cli {

int runImport(CliContext& context) {
    std::vector<std::string> files;
    std::optional<std::string> output;
    int start = -1;
    bool strict = false;
    bool replace = false;
    const std::vector<std::string>& args = context.args;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o" || a == "--output") {
            // A missing or empty name after -o is refused here rather than failing later at save
            // time.
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                context.err << "radioprog-cli import: -o needs a file name\n";
                return ExitUsage;
            }
            output = args[++i];
        } else if (a == "--at") {
            const std::string n = i + 1 < args.size() ? args[++i] : std::string();
            // The whole value must be a decimal number from 0 to ChannelCount - 1. "12x" fails the
            // end check, "-1" fails start < 0, and a missing value leaves n empty, which fails
            // too.
            const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), start);
            if (n.empty() || ec != std::errc() || end != n.data() + n.size() || start < 0 ||
                start >= ChannelCount) {
                context.err << "radioprog-cli import: --at takes a channel number 0-199\n";
                return ExitUsage;
            }
        } else if (a == "--strict") {
            strict = true;
        } else if (a == "--replace-channels") {
            replace = true;
        } else if (a.starts_with("-")) {
            context.err << "radioprog-cli import: unknown option \"" << a << "\"\n";
            return ExitUsage;
        } else {
            files.push_back(a);
        }
    }
    // Exactly two positional files, the data file and then the CSV, plus -o are required.
    if (files.size() != 2 || !output) {
        printCommandUsage(context.err, *findCommand("import"));
        return ExitUsage;
    }
    // When the data file does not load, the file names are checked for a swapped order. endsWith
    // lowercases ASCII letters, so "IN.CSV" matches ".csv" as well.
    if (!loadDataFile(context, files[0])) {
        const auto endsWith = [](std::string name, std::string_view ending) {
            for (char& c : name) {
                c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            }
            return name.ends_with(ending);
        };
        if (endsWith(files[0], ".csv") || endsWith(files[0], ".txt") ||
            endsWith(files[1], ".dat")) {
            context.err << pick(context.state.lang(),
                                "radioprog-cli import: the data file comes first, then the CSV: "
                                "radioprog-cli import FILE.dat IN.csv -o OUT.dat\n",
                                "radioprog-cli import：先给数据文件，再给 CSV：radioprog-cli "
                                "import FILE.dat IN.csv -o OUT.dat\n");
        }
        return ExitFailed;
    }
    AppState& state = context.state;
    std::string csv;
    bool missing = false;
    // The CSV is read whole, up to MaxCsvFileSize. A missing or oversized file ends the command
    // before anything changes.
    if (const Status read = readRegularFile(files[1], MaxCsvFileSize, csv, missing); !read) {
        context.err << "radioprog-cli: " << read.error() << "\n";
        return ExitFailed;
    }
    // The rows go into a copy of the shown file that is saved as OUT.
    RadioImage image = state.image();
    const CsvImportResult result =
        importChannelsCsv(image, state.band, csv, state.lang(), start, 0, replace);
    for (const CsvIssue& issue : result.issues) {
        context.err << files[1] << ": " << describeCsvIssue(issue, state.lang()) << "\n";
    }
    // Issues beyond those listed one by one are summed up in a single line.
    if (result.unlistedIssues > 0) {
        context.err << files[1] << ": " << unlistedCsvIssues(result.unlistedIssues, state.lang())
                    << "\n";
    }
    // A failed import saves nothing. Only the issues printed above explain it.
    if (result.failed) {
        return ExitFailed;
    }
    const int lang = state.lang();
    context.err << result.rowsTaken << pick(lang, " rows imported, ", " 行已导入，")
                << result.changedChannels.size()
                << pick(lang, " channels changed, ", " 个信道有改动，") << result.rowsRefused
                << pick(lang, " rows refused.", " 行被拒绝。") << "\n";
    // With --strict, a single refused row stops the command before OUT is written.
    if (strict && result.rowsRefused > 0) {
        context.err << pick(lang, "Nothing was written (--strict).", "未写入任何内容（--strict）。")
                    << "\n";
        return ExitFailed;
    }
    // Without --strict, OUT is saved even when rows were refused, but the exit status still
    // reports failure. For example, with 10 rows and 2 refused, the file is written and the
    // command exits with ExitFailed.
    if (const Status saved = saveImageFile(*output, image); !saved) {
        context.err << "radioprog-cli: " << saved.error() << "\n";
        return ExitFailed;
    }
    return result.rowsRefused > 0 ? ExitFailed : ExitOk;
}

} // namespace radio::cli
