// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A program's --help read back as a document, so the manual pages and the shell completions
// are made from the same text the program prints and cannot say something else.
namespace radio::docs {

// An indented entry ("  --port P   the serial port", a command with its summary on the next
// lines, an exit status) or, with an empty term, a paragraph of text at the left margin.
struct HelpBlock {
    std::string term;
    std::string text; // the lines joined with single spaces
};

// The text under a heading ("Options:", "Exit status:"). Entries that come before any heading
// are the options; text that comes before any heading is the description.
struct HelpSection {
    std::string title;
    std::vector<HelpBlock> blocks;
};

struct HelpDocument {
    // Each "Usage:" line without its label; or, under a heading "Usage:" of its own, the
    // term of each entry (a usage with what it does below it).
    std::vector<std::string> usage;
    std::vector<HelpSection> sections;

    [[nodiscard]] const HelpSection* section(std::string_view title) const;
};

// The help of one command of a program of commands (what "PROGRAM COMMAND --help" prints).
struct CommandHelp {
    std::string name;
    HelpDocument help;
};

inline constexpr std::string_view UsageTitle = "Usage";
inline constexpr std::string_view DescriptionTitle = "Description";
inline constexpr std::string_view OptionsTitle = "Options";
inline constexpr std::string_view CommandsTitle = "Commands";

// Lines at the left margin are text; a line there that is a short phrase ending in ":" is a
// heading; an indented line starts an entry (term, two or more blanks, then its text), and the
// lines indented deeper than that entry continue it. An empty line ends an entry or paragraph.
HelpDocument parseHelp(std::string_view help);

// Sections of extra appended to help: a section of the same title (either case) gets the
// extra blocks after its own, the others follow in extra's order. The description of extra
// goes before the help's own.
HelpDocument mergeHelp(HelpDocument help, const HelpDocument& extra);

} // namespace radio::docs
