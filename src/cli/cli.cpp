// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/default_image.h"
#include "cli/cli_context.h"
#include "cli/commands.h"

#include <filesystem>
#include <iostream>

namespace radio::cli {
namespace {

std::string executablePath(const char* argv0) {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(argv0) : self.string();
}

void printUsage(std::ostream& out) {
    out << "Usage: radioprog-cli [--config FILE] COMMAND [ARGUMENTS]\n\nCommands:\n";
    for (const Command& c : commands()) {
        out << "  " << c.name << " " << c.usage << "\n      " << c.summary << "\n";
    }
    out << "\nOptions:\n  --config FILE   read the settings from FILE instead of Radio.INI (a FILE "
           "that\n"
           "                  does not exist or cannot be read is an error: exit status 1)\n"
           "  -o, --output FILE\n"
           "                  the file a command writes (read, export, import, apply)\n"
           "  -h, --help      show this help\n"
           "  --version       show the version\n\n"
           "Radio commands: --port names the serial port (/dev/ttyUSB0, COM3; default: PortName\n"
           "of the settings), --retry N answers \"Connection Fail!\" with Retry up to N times,\n"
           "--trace prints every frame. --band 136-174|400-470|dual names the radio's band\n"
           "configuration for read and info (default: any of the three).\n"
           "Ctrl+C, SIGTERM, SIGHUP and SIGPIPE stop a transfer cleanly.\n"
           "Several radios (read and write with more than one --port, or with --report,\n"
           "--per-radio or --backup-first): the same port twice, or two names of one device, is\n"
           "a usage error; a line per radio and stage on standard error, a table (port, ESN,\n"
           "result, seconds) on standard output; --report writes the result of every radio as\n"
           "JSON, and the report is kept in $XDG_DATA_HOME/radioprog/reports. Exit status: 0 when\n"
           "every radio succeeded, else 4 when one was partly written, else 3 when one is of\n"
           "another model or band, else 1.\n"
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
           "      stopped reading back\n";
}

} // namespace

const std::vector<Command>& commands() {
    static const std::vector<Command> all = {
        {"show", "FILE [--json] [--lang en|zh]",
         "print the band configuration, the VFOs and every channel in use of a data file", runShow},
        {"read",
         "--port P [-o FILE] [--band B] [--retry N] [--trace]\n"
         "  read --port P1 --port P2 ... -o DIR [--report OUT.json] [--retry N]",
         "read the radio into FILE (default radio.dat), written only when the read completes;\n"
         "      several ports: every radio at once into DIR (created when missing) as <ESN>.dat\n"
         "      (the port's name when the ESN is blank; -2, -3 ... rather than overwrite)",
         runRead},
        {"write",
         "--port P FILE [--verify] [--retry N] [--trace]\n"
         "  write --port P1 --port P2 ... FILE [--verify] [--backup-first]\n"
         "        [--per-radio FLEET.csv [--allow-missing]] [--report OUT.json]",
         "write the data file FILE to the radio; --verify reads every block written back and "
         "compares;\n"
         "      several ports: every radio at once, each identified by its ESN first;\n"
         "      --backup-first reads each radio whole and keeps it as a backup before writing;\n"
         "      --per-radio gives each radio its own values (first column esn or port, the\n"
         "      others show --json paths), every row checked before anything is sent; a radio\n"
         "      without a row is skipped unless --allow-missing",
         runWrite},
        {"info", "--port P [--band B] [--retry N] [--trace]",
         "show the radio's ESN, firmware and hardware versions and band", runInfo},
        {"ports", "", "list the serial ports of this system and the virtual radios running",
         runPorts},
        {"export", "FILE [-o OUT.csv]",
         "write the channels in use of a data file as CSV (to standard output without -o)",
         runExport},
        {"import", "FILE IN.csv -o OUT [--at N] [--strict]",
         "put the CSV's channels into FILE and save it as OUT; --at N fills channels from N on,\n"
         "      --strict writes nothing when a row is refused",
         runImport},
        {"diff", "A B [--json]",
         "list what differs from data file A to B: values as show --json names them, then bytes",
         runDiff},
        {"apply", "FILE SETTINGS -o OUT [--replace-channels]",
         "set the values of a document like show --json's (SETTINGS -: standard input), write OUT",
         runApply},
        {"history", "[--esn E] [--json]",
         "list every radio read (its backups) and written (its reports), newest first: date and\n"
         "      time, ESN, band, what happened, port, file; --esn lists one radio's",
         runHistory},
    };
    return all;
}

bool loadDataFile(CliContext& context, const std::string& path) {
    if (const Status loaded = context.state.loadImageFile(path); !loaded) {
        context.err << "radioprog-cli: " << loaded.error() << "\n";
        return false;
    }
    context.state.readBandLimits();
    return true;
}

int run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string configPath;
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        if (args[i] == "--config") {
            if (i + 1 >= args.size()) {
                std::cerr << "radioprog-cli: --config needs a file name\n";
                return ExitUsage;
            }
            configPath = args[++i];
        } else if (args[i] == "-h" || args[i] == "--help") {
            printUsage(std::cout);
            return ExitOk;
        } else if (args[i] == "--version") {
            std::cout << "radioprog-cli " << VersionText << "\n";
            return ExitOk;
        } else {
            break;
        }
    }
    if (i >= args.size()) {
        printUsage(std::cerr);
        return ExitUsage;
    }
    const std::string name = args[i];
    const Command* command = nullptr;
    for (const Command& c : commands()) {
        if (name == c.name) {
            command = &c;
        }
    }
    if (!command) {
        std::cerr << "radioprog-cli: unknown command \"" << name << "\"\n\n";
        printUsage(std::cerr);
        return ExitUsage;
    }

    AppState state;
    state.appFolder = appFolderOf(executablePath(argv[0]));
    state.settingsLocation = locateSettings(state.appFolder, configPath, defaultUserConfigFolder());
    if (const Status loaded = loadSettings(state.settingsLocation, state.settings); !loaded) {
        // A file named on purpose must be right; the shipped one may be replaced by defaults.
        if (!configPath.empty()) {
            std::cerr << "radioprog-cli: " << loaded.error() << "\n";
            return ExitFailed;
        }
        std::cerr << "radioprog-cli: " << loaded.error() << " The default settings are used.\n";
    }
    state.setLanguage(state.settings.lang);
    if (const Status loaded = loadDefaultImage(state); !loaded) {
        std::cerr << "radioprog-cli: " << loaded.error() << "\n";
    }
    state.readBandLimits();

    CliContext context{state,
                       {args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end()},
                       std::cout,
                       std::cerr};
    try {
        return command->run(context);
    } catch (const std::exception& e) {
        std::cerr << "radioprog-cli: " << e.what() << "\n";
        return ExitFailed;
    }
}

} // namespace radio::cli
