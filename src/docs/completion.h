// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "docs/help_text.h"

#include <string>
#include <vector>

namespace radio::docs {

// What a word after an option or in a command's place may be.
enum class ArgumentKind {
    None, // a number or a name: nothing to offer
    AnyFile,
    DataFile, // *.dat
    CsvFile,  // *.csv
    JsonFile, // *.json
    IniFile,  // a settings file
    Directory,
    Port,    // a serial device
    Choices, // the words the help lists (en|zh)
    Command, // a command of the program (help COMMAND)
};

struct OptionSpec {
    std::vector<std::string> names; // "-o", "--output"
    std::string argument;           // "FILE"; empty for a flag
    ArgumentKind kind = ArgumentKind::None;
    std::vector<std::string> choices;
    std::string description;
    bool repeats = false; // given more than once ("--port P [--port P]...")
};

struct PositionalSpec {
    std::string argument; // "IN.csv"
    ArgumentKind kind = ArgumentKind::None;
    std::vector<std::string> choices; // the command names, for a COMMAND
};

struct CommandSpec {
    std::string name;
    std::string summary;
    std::vector<OptionSpec> options;
    std::vector<PositionalSpec> positionals;
};

struct CommandLineSpec {
    std::string program;
    std::vector<OptionSpec> globalOptions;   // before the command, or of a program without any
    std::vector<PositionalSpec> positionals; // of a program without commands
    std::vector<CommandSpec> commands;
};

// The kind of an option's argument or a positional argument: by the option first (--port,
// --config), then by the metavariable's extension (IN.csv, OUT.json), then by the metavariable
// (FILE is a data file, P a port); any other is a value to type. A new option with a new kind
// of argument is one row in the tables of completion.cpp.
ArgumentKind argumentKind(std::string_view option, std::string_view argument);

// Commands from the "Commands" section (the name, then its usage; a command given in several
// forms is one command with the options of them all); the options of a command from its
// usage, with the aliases and description of the entry in "Options" that names them; global
// options from the usage line and the other entries of "Options". The words an option takes
// come from "--lang en|zh" wherever the help writes them. A command whose own help is among
// commands takes its options from there instead: the options of its usage forms and every
// entry of its "Options".
CommandLineSpec commandLineSpec(const HelpDocument& help,
                                const std::vector<CommandHelp>& commands = {});

// Completion scripts, each for where its shell looks:
// bash: /usr/share/bash-completion/completions/PROGRAM
// zsh:  /usr/share/zsh/vendor-completions/_PROGRAM
// fish: /usr/share/fish/vendor_completions.d/PROGRAM.fish
std::string bashCompletion(const CommandLineSpec& spec);
std::string zshCompletion(const CommandLineSpec& spec);
std::string fishCompletion(const CommandLineSpec& spec);

} // namespace radio::docs
