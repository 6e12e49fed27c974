// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/app_state.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace radio::cli {

// Exit statuses of every command.
enum ExitStatus : int {
    ExitOk = 0,
    ExitFailed = 1,        // a refused file, a failed or cancelled transfer
    ExitUsage = 2,         // wrong arguments
    ExitMismatch = 3,      // the radio is of another model or band
    ExitPartlyWritten = 4, // a write stopped after the radio took some blocks
    ExitNotVerified = 5,   // a write --verify read blocks back differently, or could not
};

// What a command gets: the application state (settings already read, default image loaded),
// its own arguments (after the command name) and the output streams.
struct CliContext {
    AppState& state;
    std::vector<std::string> args;
    std::ostream& out;
    std::ostream& err;
};

struct Command {
    const char* name;
    const char* usage;   // arguments, as shown by --help
    const char* summary; // one line
    int (*run)(CliContext&);
};

// Every command the program knows, in the order --help lists them.
const std::vector<Command>& commands();

int run(int argc, char** argv);

// Loads the data file at path into the state with the band configuration it holds; a file that
// cannot be used is reported on the error stream, and the result is false.
bool loadDataFile(CliContext& context, const std::string& path);

} // namespace radio::cli
