// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_help.h"
#include "cli/commands.h"
#include "config/config_diff.h"

#include <iostream>
#include <optional>

namespace radio::cli {

int runDiff(CliContext& context) {
    std::vector<std::string> files;
    bool json = false;
    for (const std::string& a : context.args) {
        if (a == "--json") {
            json = true;
        } else if (!a.empty() && a[0] == '-') {
            context.err << "radioprog-cli diff: unknown option \"" << a << "\"\n";
            return ExitUsage;
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 2) {
        printCommandUsage(context.err, *findCommand("diff"));
        return ExitUsage;
    }
    AppState& state = context.state;
    RadioImage images[2];
    for (int i = 0; i < 2; ++i) {
        if (const Status loaded = loadImageFile(files[static_cast<std::size_t>(i)], images[i]);
            !loaded) {
            // Not 1: that says the files differ.
            context.err << "radioprog-cli diff: " << loaded.error() << "\n";
            return ExitUsage;
        }
    }
    const std::vector<DiffEntry> entries =
        diffImages(images[0], images[1], state.tones, state.lang());
    if (json) {
        context.out << diffJson(entries).dump(2) << "\n";
    } else {
        for (const DiffEntry& entry : entries) {
            context.out << diffLine(entry) << "\n";
        }
    }
    // Output that cannot be written is trouble like a file that cannot be read, not a
    // difference (main says what went wrong).
    if (!context.out.flush()) {
        return ExitUsage;
    }
    return entries.empty() ? ExitOk : ExitFailed;
}

} // namespace radio::cli
