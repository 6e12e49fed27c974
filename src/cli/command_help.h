// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/cli_context.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace radio::cli {

// The command of that name; none when there is no such command.
const Command* findCommand(std::string_view name);

// radioprog-cli --help: the usage, every command's forms, the options, the exit statuses.
void printUsage(std::ostream& out);
// COMMAND --help and help COMMAND: its forms with what each does, its options one a line,
// and an example.
void printCommandHelp(std::ostream& out, const Command& command);
// The "Usage:" lines of a command, as a usage error shows them.
void printCommandUsage(std::ostream& out, const Command& command);

// -h or --help anywhere among a command's arguments.
bool asksForHelp(const std::vector<std::string>& args);

// help [COMMAND]: the general usage, or the command's help; an unknown command is a usage
// error that lists the commands.
int runHelp(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace radio::cli
