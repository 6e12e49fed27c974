// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_help.h"

#include "cli/commands.h"

#include <algorithm>
#include <iterator>
#include <ostream>
#include <sstream>

namespace radio::cli {
namespace {

// The name that help's usage lines and error messages start with; the fixed text of printUsage
// spells it out again by hand.
constexpr const char* Program = "radioprog-cli";
// The widest line printFilled makes, counting its indent; the option table of printCommandHelp and
// the fixed text of printUsage are not measured against it.
constexpr std::size_t Width = 80;

// Options several commands share, written once so that their help says the same.
const CommandOption PortOption{"--port P",
                               "the serial port (/dev/ttyUSB0, ttyUSB0; default: PortName)"};
// Only read and info list it, so the help of write and check never offers --band.
const CommandOption BandOption{"--band 136-174|400-470|dual",
                               "the radio's band configuration (default: any)"};
// Listed by read, write and info; check lists only the port and the trace.
const CommandOption RetryOption{"--retry N",
                                "answer \"Connection Fail!\" with Retry up to N times"};
// Listed by read, write, info and check; a run on several radios refuses it in
// checkFleetArguments, since it takes one port.
const CommandOption TraceOption{
    "--trace FILE",
    "write every frame with its time, the version and the settings to FILE (-: standard error)"};
// Listed by read and write, the two commands whose forms name several ports.
const CommandOption ReportOption{"--report OUT.json",
                                 "the result of every radio as JSON (kept in the history too)"};
// Kept out of every command's own table: printCommandHelp appends it to a copy, so each Options
// list ends with it.
const CommandOption HelpOption{"-h, --help", "show this help"};

// Splits at runs of whitespace and drops leading and trailing blanks; empty or all-blank text
// gives no words, and printFilled then prints a line of only the indent.
std::vector<std::string> words(std::string_view text) {
    std::istringstream in{std::string(text)};
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// The pieces joined with blanks into lines of at most Width columns, the first after indent,
// the others after next; a piece longer than a line gets one of its own.
void printFilled(std::ostream& out, const std::vector<std::string>& pieces, std::size_t indent,
                 std::size_t next) {
    std::string line(indent, ' ');
    // True while the line holds only its indent, so no blank goes before its first piece and a
    // break never prints a line without one.
    bool empty = true;
    for (const std::string& piece : pieces) {
        // The joining blank counts: a line of 74 columns still takes a five-letter piece (74+1+5 =
        // 80), but one of 75 does not (81), and that piece starts the next line after next blanks.
        if (!empty && line.size() + 1 + piece.size() > Width) {
            out << line << "\n";
            line.assign(next, ' ');
            empty = true;
        }
        line += (empty ? "" : " ") + piece;
        empty = false;
    }
    // The last line is printed even when no piece was added, so an empty list still gives one line
    // of indentation.
    out << line << "\n";
}

// A usage too long for a line goes on, deeper, at an option in brackets: the help's readers
// (the manual page, the completions) take such a line as more of the usage.
std::vector<std::string> usagePieces(std::string_view usage) {
    std::vector<std::string> pieces;
    int depth = 0;
    std::string piece;
    for (std::size_t i = 0; i < usage.size(); ++i) {
        const char c = usage[i];
        // Depth counts open brackets, so only a blank outside every bracket can split: in
        // "[--per-radio FLEET.csv [--allow-missing]]" the blank before "[--allow-missing]" is at
        // depth 1 and stays inside its piece.
        depth += c == '[' ? 1 : c == ']' ? -1 : 0;
        // The splitting blank is dropped, and printFilled puts one back when joining: "read --port
        // P [-o FILE] [--band B]" gives "read --port P", "[-o FILE]" and "[--band B]". Any other
        // blank stays in its piece.
        if (c == ' ' && depth == 0 && i + 1 < usage.size() && usage[i + 1] == '[') {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    // The last piece is pushed even when it is empty, so an empty usage still gives one piece.
    pieces.push_back(piece);
    return pieces;
}

std::string formUsage(const Command& command, const CommandForm& form) {
    const std::string arguments = form.arguments;
    // A form without arguments, such as that of ports, gives just the name, with no trailing
    // blank.
    return std::string(command.name) + (arguments.empty() ? "" : " " + arguments);
}

// An entry of a list: its term, then its text below, indented deeper.
void printEntry(std::ostream& out, const std::string& term, std::string_view text) {
    // The term wraps at its bracketed options from column 2 and continues at column 8, deeper than
    // the description's column 6.
    printFilled(out, usagePieces(term), 2, 8);
    printFilled(out, words(text), 6, 6);
}

} // namespace

const std::vector<Command>& commands() {
    // Built once, on the first call, as a function-local static; the vector is const and lives
    // until the program ends, so the pointers findCommand returns stay valid. Its order is also
    // the order of the command list that runHelp prints for an unknown command, and help comes
    // last with no run function.
    static const std::vector<Command> all = {
        {"show",
         {{"FILE [--json] [--lang en|zh]",
           "print the band configuration, the VFOs, every channel in use and the settings of a "
           "data file"}},
         {{"--json", "print every value as one JSON document (what apply takes)"},
          {"--lang en|zh", "the language of the texts (default: Lang of the settings)"}},
         {"radioprog-cli show radio.dat",
          "the band, the VFOs, the channels and every setting of radio.dat"},
         runShow},
        {"read",
         {{"--port P [-o FILE] [--band B] [--retry N] [--trace FILE]",
           "read the radio into FILE (default radio.dat), written only when the read completes"},
          {"--port P1 --port P2 ... -o DIR [--report OUT.json] [--retry N]",
           "read every radio at once into DIR (created when missing) as <ESN>.dat (the port's "
           "name when the ESN is blank; -2, -3 ... rather than overwrite)"}},
         {PortOption,
          {"-o, --output FILE", "the file (default radio.dat); the folder for several radios"},
          BandOption,
          RetryOption,
          TraceOption,
          ReportOption},
         {"radioprog-cli read --port /dev/ttyUSB0 -o radio.dat",
          "read the radio on the first USB serial adapter into radio.dat"},
         runRead},
        {"write",
         {{"--port P FILE [--verify] [--retry N] [--trace FILE]",
           "write the data file FILE to the radio"},
          {"--port P1 --port P2 ... FILE [--verify] [--backup-first] [--per-radio FLEET.csv "
           "[--allow-missing]] [--report OUT.json]",
           "write FILE to every radio at once, each identified by its ESN first"}},
         {PortOption,
          {"--verify", "read every block written back and compare"},
          RetryOption,
          TraceOption,
          {"--backup-first", "read and keep each radio as a backup before writing it"},
          {"--per-radio FLEET.csv", "each radio's own values (a row per ESN or port)"},
          {"--allow-missing", "also write the radios without a row in FLEET.csv"},
          ReportOption},
         {"radioprog-cli write --port /dev/ttyUSB0 radio.dat --verify",
          "program the radio from radio.dat and read every block back to compare"},
         runWrite},
        {"info",
         {{"--port P [--band B] [--retry N] [--trace FILE]",
           "show the radio's ESN, firmware and hardware versions and band"}},
         {PortOption, BandOption, RetryOption, TraceOption},
         {"radioprog-cli info --port ttyUSB0", "identify the radio on /dev/ttyUSB0"},
         runInfo},
        {"check",
         {{"--port P [--trace FILE]",
           "check the connection: open the port, read the radio's identity a few times, time "
           "the replies and say what stands in the way of a transfer (exit status 0: none)"}},
         {PortOption, TraceOption},
         {"radioprog-cli check --port /dev/ttyUSB0",
          "whether reading and writing the radio would work, and what to do when not"},
         runCheck},
        {"ports",
         {{"", "list the serial ports of this system and the virtual radios running"}},
         {},
         {"radioprog-cli ports", "the names to give --port, with what the system says of each"},
         runPorts},
        {"export",
         {{"FILE [-o OUT.csv]",
           "write the channels in use of a data file as CSV (to standard output without -o)"}},
         {{"-o, --output OUT.csv", "the CSV file to write (default: standard output)"}},
         {"radioprog-cli export radio.dat -o channels.csv",
          "the channels as a CSV list for a spreadsheet"},
         runExport},
        {"import",
         {{"FILE IN.csv -o OUT [--at N] [--strict] [--replace-channels]",
           "put the CSV's channels into FILE and save it as OUT"}},
         {{"-o, --output OUT", "the data file to write"},
          {"--at N", "fill channels N, N+1, ... (0-199), not the rows' Location"},
          {"--strict", "write nothing when a row is refused"},
          {"--replace-channels", "empty all channels first: one that no row sets stays empty"}},
         {"radioprog-cli import radio.dat channels.csv -o new.dat",
          "the edited list back into a copy of radio.dat"},
         runImport},
        {"diff",
         {{"A B [--json]", "list what differs from data file A to B: values as show --json "
                           "names them, then bytes"}},
         {{"--json", "print the differences as a JSON array of path, old and new"}},
         {"radioprog-cli diff radio.dat new.dat", "what changed, value by value"},
         runDiff},
        {"apply",
         {{"FILE SETTINGS -o OUT [--replace-channels]",
           "set the values of a document like show --json's (SETTINGS -: standard input), "
           "write OUT"}},
         {{"-o, --output OUT", "the data file to write"},
          {"--replace-channels", "delete the channels in use that the document does not list"}},
         {"radioprog-cli show --json a.dat | radioprog-cli apply b.dat - -o c.dat",
          "make c.dat show exactly as a.dat"},
         runApply},
        {"history",
         {{"[--esn E] [--json]",
           "list every radio read (its backups) and written (its reports), newest first: date "
           "and time, ESN, band, what happened, port, file"}},
         {{"--esn E", "only the reads and writes of the radio with this ESN"},
          {"--json", "print the list as a JSON array"}},
         {"radioprog-cli history --esn ESN-4711", "every read and write of the radio ESN-4711"},
         runHistory},
        {"help",
         {{"[COMMAND]", "show a command's forms, options and an example (this help without "
                        "COMMAND)"}},
         {},
         {"radioprog-cli help write", "how to write one radio or several"},
         nullptr},
    };
    return all;
}

const Command* findCommand(std::string_view name) {
    const auto& all = commands();
    // A linear search comparing the name with each entry; the names in the table are distinct, so
    // the first match is the only one, and an unknown or empty name gives nullptr.
    const auto found = std::ranges::find_if(all, [&](const Command& c) { return name == c.name; });
    return found == all.end() ? nullptr : &*found;
}

void printUsage(std::ostream& out) {
    out << "Usage: " << Program << " [--config FILE] COMMAND [ARGUMENTS]\n\nCommands:\n";
    // Forms are printed in commands() order, each as a wrapped entry whose term leaves out the
    // program name; the text after them is fixed and not wrapped.
    for (const Command& command : commands()) {
        for (const CommandForm& form : command.forms) {
            printEntry(out, formUsage(command, form), form.description);
        }
    }
    // These exit statuses are written out by hand and must be kept in step with ExitStatus in
    // cli_context.h.
    out << "\nOptions:\n  --config FILE   read the settings from FILE instead of Radio.INI (a FILE "
           "that\n"
           "                  does not exist or cannot be read is an error: exit status 1)\n"
           "  -o, --output FILE\n"
           "                  the file a command writes (read, export, import, apply)\n"
           "  -h, --help      show this help\n"
           "  --version       show the version\n\n"
           "radioprog-cli help COMMAND, or COMMAND --help, shows the options of a command\n"
           "and an example.\n"
           "Radio commands: --port names the serial port (/dev/ttyUSB0, COM3; default: PortName\n"
           "of the settings), --retry N answers \"Connection Fail!\" with Retry up to N times,\n"
           "--trace FILE writes every frame with its time, the version and the settings to FILE\n"
           "(for a question to support; -: the frames on standard error; a FILE that exists and\n"
           "is no trace is never overwritten). --band 136-174|400-470|dual names the radio's band\n"
           "configuration for read and info (default: any of the three).\n"
           "Ctrl+C, SIGTERM, SIGHUP and SIGPIPE stop a transfer cleanly.\n"
           "Several radios (read and write with more than one --port, or with --report,\n"
           "--per-radio or --backup-first): the same port twice, or two names of one device, is\n"
           "a usage error; a line per radio and stage on standard error, a table (port, ESN,\n"
           "result, seconds) on standard output; --report writes the result of every radio as\n"
           "JSON, and the report is kept in $XDG_DATA_HOME/radioprog/reports. Exit status: 0 when\n"
           "every radio succeeded, else 4 when one was partly written, else 5 when one's verify\n"
           "failed, else 3 when one is of another model or band, else 1.\n"
           "Every completed read is also kept as a backup in $XDG_DATA_HOME/radioprog/backups\n"
           "(~/.local/share/radioprog/backups; none without a home); standard error says where.\n"
           "Every write is kept as a report beside them, in $XDG_DATA_HOME/radioprog/reports;\n"
           "history lists both.\n"
           "A file whose permissions forbid writing (chmod 444) is never written over.\n"
           "apply: each value that cannot be set is reported with its path (/options/squelch;\n"
           "/channels/12/rx is channel 12) and nothing is written. --replace-channels deletes\n"
           "the channels in use that the document does not list, as a whole document (every\n"
           "section show --json prints) always does.\n\n"
           "Exit status:\n"
           "  0   done (diff: the files are equal)\n"
           "  1   failed or cancelled (import: a CSV row was refused; diff: the files differ)\n"
           "  2   usage (diff: also a file that cannot be read or output that cannot be written)\n"
           "  3   the radio is of another model or band\n"
           "  4   a write stopped after blocks went out to the radio (it holds part of the new\n"
           "      data: write it again before use)\n"
           "  5   write --verify read blocks back differently, could not read them back or was\n"
           "      stopped reading back\n"
           "  10  check: no such port            11  check: no permission to open the port\n"
           "  12  check: the port is in use      13  check: nothing answers\n"
           "  14  check: the replies are garbled 15  check: a reply stopped partway\n"
           "  16  check: the port failed         17  check: replies too slow for the settings\n";
}

void printCommandHelp(std::ostream& out, const Command& command) {
    out << "Usage:\n";
    for (const CommandForm& form : command.forms) {
        // Here the term carries the program name, unlike in printUsage, so each usage line is a
        // whole command.
        printEntry(out, std::string(Program) + " " + formUsage(command, form), form.description);
    }
    // A copy, so appending HelpOption leaves the table in commands() as it is.
    std::vector<CommandOption> options = command.options;
    options.push_back(HelpOption);
    // The descriptions line up after the terms, bar one much longer than the others, which
    // keeps its description on its own line too: a reader looks an option up by its line.
    constexpr std::size_t LongTerm = 20;
    // For read: --port P is 8 characters long, -o, --output FILE and --report OUT.json are 17,
    // --trace FILE is 12, -h, --help is 10, and --band 136-174|400-470|dual is 27, which is
    // skipped, so column is 17.
    std::size_t column = 0;
    for (const CommandOption& option : options) {
        const std::size_t length = std::string_view(option.term).size();
        column = length <= LongTerm ? std::max(column, length) : column;
    }
    out << "\nOptions:\n";
    for (const CommandOption& option : options) {
        const std::string_view term = option.term;
        // Each description starts two blanks after the column: --port P gets 17-8+2 = 11 blanks,
        // and the 27-character band term gets max(17,27)-27+2 = 2. Descriptions are not wrapped.
        out << "  " << term << std::string(std::max(column, term.size()) - term.size() + 2, ' ')
            << option.description << "\n";
    }
    out << "\nExample:\n";
    // The whole example command line is the term, so it breaks only at a blank before '['; the
    // examples in commands() have none and each stays one piece.
    printEntry(out, command.example.arguments, command.example.description);
}

void printCommandUsage(std::ostream& out, const Command& command) {
    const char* label = "Usage: ";
    for (const CommandForm& form : command.forms) {
        out << label << Program << " " << formUsage(command, form) << "\n";
        // Later lines get seven blanks, the width of "Usage: ", so the program name of every form
        // starts in the same column; nothing here is wrapped.
        label = "       ";
    }
}

bool asksForHelp(const std::vector<std::string>& args) {
    // Only whole arguments match, in any position, so "--helpful" does not count.
    return std::ranges::any_of(args,
                               [](const std::string& a) { return a == "-h" || a == "--help"; });
}

int runHelp(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> names = args;
    // erase_if returns how many arguments it removed, so ownHelp is true when -h or --help
    // appeared at least once; names keeps the other arguments in their order.
    const bool ownHelp =
        std::erase_if(names, [](const std::string& a) { return a == "-h" || a == "--help"; }) > 0;
    if (names.empty()) {
        if (ownHelp) {
            // "help --help" shows help's own entry; commands() lists help, so this lookup never
            // gives nullptr.
            printCommandHelp(out, *findCommand("help"));
        } else {
            printUsage(out);
        }
        return ExitOk;
    }
    // Only a single name is looked up: with two or more, command stays null and the error is "name
    // one command". "help help" prints the same as "help --help".
    const Command* command = names.size() == 1 ? findCommand(names[0]) : nullptr;
    if (!command) {
        err << Program << " help: ";
        if (names.size() > 1) {
            err << "name one command";
        } else {
            err << "no command \"" << names[0] << "\"";
        }
        err << "; the commands are:";
        // The list comes from commands(), in its order, so a command added there is named here
        // too.
        for (const Command& c : commands()) {
            err << " " << c.name;
        }
        err << "\n";
        // The usage status, as for any wrong arguments, and nothing is written to out.
        return ExitUsage;
    }
    printCommandHelp(out, *command);
    return ExitOk;
}

} // namespace radio::cli
