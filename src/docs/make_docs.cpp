// SPDX-License-Identifier: GPL-3.0-or-later
// make-docs man PROGRAM EXTRA VERSION DATE OUT
//     the manual page of PROGRAM from its --help (and each command's COMMAND --help) and the
//     sections of the file EXTRA
// make-docs completion PROGRAM FOLDER
//     the bash, zsh and fish completion of PROGRAM from its --help (and each command's),
//     written into FOLDER
#include "docs/completion.h"
#include "docs/man_page.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

using namespace radio::docs;

std::string quoted(const std::string& word) {
    std::string out = "'";
    for (const char c : word) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// What PROGRAM [COMMAND] --help prints.
std::string helpOf(const std::string& program, const std::string& command = {}) {
    // For program /opt/x and command read this gives '/opt/x' 'read' --help; with no command it is
    // just '/opt/x' --help.
    const std::string line =
        quoted(program) + (command.empty() ? "" : " " + quoted(command)) + " --help";
    // popen runs the line through the shell and reads only standard output, so whatever the
    // program writes to standard error is not part of the help.
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) {
        throw std::runtime_error("cannot run " + program);
    }
    std::string help;
    char buffer[4096];
    // Reads until fread returns 0, at end of output or on an error.
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
        help.append(buffer, n);
    }
    // A non-zero status from pclose and an empty output both count as failure, so a program whose
    // --help exits non-zero stops the build.
    if (pclose(pipe) != 0 || help.empty()) {
        throw std::runtime_error(line + " failed");
    }
    return help;
}

// The help of each command the program's help lists.
std::vector<CommandHelp> commandHelps(const std::string& program, const HelpDocument& help) {
    std::vector<CommandHelp> helps;
    if (const HelpSection* commands = help.section(CommandsTitle)) {
        for (const HelpBlock& block : commands->blocks) {
            // The command's name is its term up to the first blank: "read FILE" gives "read", and
            // a term with no blank is the name whole.
            const std::string name = block.term.substr(0, block.term.find(' '));
            // Empty names and names already run are skipped, so a command listed under several
            // usage lines runs its --help once.
            if (!name.empty() &&
                std::ranges::none_of(helps, [&](const CommandHelp& c) { return c.name == name; })) {
                helps.push_back({name, parseHelp(helpOf(program, name))});
            }
        }
    }
    return helps;
}

// A file that cannot be opened leaves the stream failed and throws; an empty file reads as an
// empty text.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return text.str();
}

// The stream is closed before its state is checked, so an error while flushing the last bytes also
// throws.
void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

int run(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "man" && argc == 7) {
        // Commands come from the program's own help, not from the merged one, so EXTRA cannot add
        // a command to be run. The page's name is the file name of the path:
        // /build/bin/radioprog-cli gives radioprog-cli.
        const HelpDocument help = parseHelp(helpOf(argv[2]));
        const HelpDocument document = mergeHelp(help, parseHelp(fileText(argv[3])));
        const std::string program = std::filesystem::path(argv[2]).filename().string();
        writeFile(argv[6],
                  manPage(document, {program, argv[4], argv[5]}, commandHelps(argv[2], help)));
        return 0;
    }
    if (mode == "completion" && argc == 4) {
        const HelpDocument help = parseHelp(helpOf(argv[2]));
        const CommandLineSpec spec = commandLineSpec(help, commandHelps(argv[2], help));
        const std::filesystem::path folder = argv[3];
        // Creates any missing parent folders and does nothing if the folder exists.
        std::filesystem::create_directories(folder);
        writeFile(folder / spec.program, bashCompletion(spec));
        writeFile(folder / ("_" + spec.program), zshCompletion(spec));
        writeFile(folder / (spec.program + ".fish"), fishCompletion(spec));
        return 0;
    }
    // Any other mode or count of arguments prints the usage and exits with 2.
    std::cerr << "Usage: make-docs man PROGRAM EXTRA VERSION DATE OUT\n"
                 "       make-docs completion PROGRAM FOLDER\n";
    return 2;
}

} // namespace

// A thrown error is printed with the tool's name and gives exit status 1, so 0 is success, 1
// failure and 2 misuse.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "make-docs: " << e.what() << "\n";
        return 1;
    }
}
