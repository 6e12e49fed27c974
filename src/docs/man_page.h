// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "docs/help_text.h"

#include <string>
#include <vector>

namespace radio::docs {

struct ManPageInfo {
    std::string program; // "radioprog-cli"
    std::string version; // the footer's source: "radioprog 1.0.8"
    std::string date;    // "2026-12-17"
    std::string section = "1";
    std::string manual = "User Commands";
};

inline constexpr std::string_view NameTitle = "Name";

// The manual page (man(7) macros) of a program from its help merged with the sections its
// help does not hold: "Name" (the one-line description), a longer description, files,
// examples. The synopsis is the usage line, and for a program of commands one line per
// command. Options, commands, file paths and metavariables (FILE, IN.csv) are set in bold or
// italics; every other character is the help's own. A command whose own help is among
// commands gets a subsection of COMMANDS with all of it (what the program's help says of
// every command alike, such as -h, is said once, under OPTIONS).
std::string manPage(const HelpDocument& document, const ManPageInfo& info,
                    const std::vector<CommandHelp>& commands = {});

} // namespace radio::docs
