// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/channel_csv.h"
#include "cli/command_help.h"
#include "cli/commands.h"
#include "core/file_io.h"

#include <optional>
#include <ostream>

namespace radio::cli {

// FILE and -o/--output may come in any order; a second file or any other argument starting with a
// dash is a usage error. The channels of the loaded image go out as CSV, either to standard output
// or to the named file.
int runExport(CliContext& context) {
    std::optional<std::string> file, output;
    const std::vector<std::string>& args = context.args;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o" || args[i] == "--output") {
            // An empty name counts as a missing one, so -o "" is a usage error.
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                context.err << "radioprog-cli export: -o needs a file name\n";
                return ExitUsage;
            }
            output = args[++i];
        } else if (args[i].starts_with("-") || file) {
            context.err << "radioprog-cli export: unexpected argument \"" << args[i] << "\"\n";
            return ExitUsage;
        } else {
            file = args[i];
        }
    }
    if (!file) {
        printCommandUsage(context.err, *findCommand("export"));
        return ExitUsage;
    }
    // loadDataFile reports what went wrong itself, so only the status is given here.
    if (!loadDataFile(context, *file)) {
        return ExitFailed;
    }
    AppState& state = context.state;
    const std::string csv = exportChannelsCsv(state.image(), state.band);
    if (!output) {
        context.out << csv; // main reports output that cannot be written
        return ExitOk;
    }
    if (const Status saved = saveFile(*output, csv); !saved) {
        context.err << "radioprog-cli: " << saved.error() << "\n";
        return ExitFailed;
    }
    return ExitOk;
}

} // namespace radio::cli
