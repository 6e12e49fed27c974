// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/channel_rows.h"
#include "channels/default_image.h"
#include "cli/cli_context.h"
#include "cli/command_help.h"
#include "cli/commands.h"
#include "core/path_text.h"
#ifdef _WIN32
#include "core/win32.h"

#include <windows.h>
#endif

#include <filesystem>
#include <iostream>

namespace radio::cli {
namespace {

// On Windows the module path fills a buffer of 32768 wide characters, and a length of 0 or the
// full buffer means failure or truncation, so argv0 is used. Elsewhere /proc/self/exe is read,
// with argv0 used when the link cannot be read.
std::string executablePath(const char* argv0) {
#ifdef _WIN32
    wchar_t self[32768];
    const DWORD length = ::GetModuleFileNameW(nullptr, self, std::size(self));
    if (length > 0 && length < std::size(self)) {
        return win32::narrow(std::wstring_view(self, length));
    }
    return argv0;
#else
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(argv0) : pathText(self);
#endif
}

} // namespace

// The state's image is replaced only when the file loads; a failure prints the error and returns
// false, and a success also runs makeImageAsShown.
bool loadDataFile(CliContext& context, const std::string& path) {
    if (const Status loaded = context.state.loadImageFile(path); !loaded) {
        context.err << "radioprog-cli: " << loaded.error() << "\n";
        return false;
    }
    makeImageAsShown(context.state);
    return true;
}

int run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string configPath;
    std::size_t i = 0;
    // Global options come before the command name: --config takes the next argument, help and
    // version answer at once, and the first other argument ends the loop as the command name.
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
    const Command* command = findCommand(name);
    if (!command) {
        std::cerr << "radioprog-cli: unknown command \"" << name << "\"\n\n";
        printUsage(std::cerr);
        return ExitUsage;
    }
    // Help needs neither the settings nor a port: it answers wherever the user asks for it.
    const std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                        args.end());
    // A command without a run function is the help command, which gets the remaining arguments.
    if (!command->run) {
        return runHelp(rest, std::cout, std::cerr);
    }
    if (asksForHelp(rest)) {
        printCommandHelp(std::cout, *command);
        return ExitOk;
    }

    AppState state;
    state.appFolder = appFolderOf(executablePath(argv[0]));
    state.settingsLocation = locateSettings(state.appFolder, configPath, defaultUserConfigFolder());
    // A settings file that fails to load stops the program only when --config named it; otherwise
    // the program goes on with the default settings.
    if (const Status loaded = loadSettings(state.settingsLocation, state.settings); !loaded) {
        // A file named on purpose must be right; the shipped one may be replaced by defaults.
        if (!configPath.empty()) {
            std::cerr << "radioprog-cli: " << loaded.error() << "\n";
            return ExitFailed;
        }
        std::cerr << "radioprog-cli: " << loaded.error() << " The default settings are used.\n";
    }
    state.setLanguage(state.settings.lang);
    // A damaged default image is only reported: the state still holds an image, and the command
    // goes on.
    if (const Status loaded = loadDefaultImage(state); !loaded) {
        std::cerr << "radioprog-cli: " << loaded.error() << "\n";
    }
    makeImageAsShown(state);

    CliContext context{state, rest, std::cout, std::cerr};
    // An exception from a command is printed with its message and ends the program with
    // ExitFailed.
    try {
        return command->run(context);
    } catch (const std::exception& e) {
        std::cerr << "radioprog-cli: " << e.what() << "\n";
        return ExitFailed;
    }
}

} // namespace radio::cli
