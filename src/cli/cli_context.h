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
    // check: what stands in the way of a transfer.
    ExitNoSuchPort = 10,
    ExitNoPermission = 11,
    ExitPortInUse = 12,
    ExitNothingAnswers = 13,
    ExitGarbled = 14,
    ExitReplyStopped = 15,
    ExitPortFailed = 16,
    ExitTooSlow = 17,
};

// What a command gets: the application state (settings already read, default image loaded),
// its own arguments (after the command name) and the output streams.
struct CliContext {
    AppState& state;
    std::vector<std::string> args;
    std::ostream& out;
    std::ostream& err;
};

// One way of calling a command: its arguments, and what it does called so.
struct CommandForm {
    const char* arguments;
    const char* description;
};

// A command's own option as its help lists it: "-o, --output FILE" and, on the same line,
// what it does.
struct CommandOption {
    const char* term;
    const char* description;
};

// Everything the help says of a command: --help lists the forms, COMMAND --help (and help
// COMMAND) all of it, and the manual page and the shell completions are made from that text.
struct Command {
    const char* name;
    std::vector<CommandForm> forms;
    std::vector<CommandOption> options; // -h, --help is every command's and not listed here
    CommandForm example;                // a whole command line and what it does
    int (*run)(CliContext&);            // none for help, which needs no settings
};

// Every command the program knows, in the order --help lists them.
const std::vector<Command>& commands();

int run(int argc, char** argv);

// Loads the data file at path into the state with the band configuration it holds; a file that
// cannot be used is reported on the error stream, and the result is false.
bool loadDataFile(CliContext& context, const std::string& path);

} // namespace radio::cli
