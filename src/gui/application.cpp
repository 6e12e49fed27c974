// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/application.h"

#include "gui/editor/accessible_names.h"
#include "gui/editor/dialogs.h"
#include "gui/message_box_prompter.h"
#include "gui/shell/main_form.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <iostream>
#include <optional>

namespace radio::gui {

// The status returned is that of the load alone. The caller uses it to warn that the default
// settings are in use.
Status setUpState(AppState& state, const std::string& appFolder, const std::string& configPath) {
    state.settingsLocation = locateSettings(appFolder, configPath, defaultUserConfigFolder());
    const Status loaded = loadSettings(state.settingsLocation, state.settings);
    // The user's own file from the first start on, for the manual to point to. Without it the
    // program still runs on what it read; closing says so if it still cannot be written.
    if (loaded) {
        // A failure to create the file is only printed. It does not change the status returned, so
        // a good load still counts as one.
        if (Status created = createSettingsFile(state.settingsLocation, state.settings); !created) {
            std::cerr << "radioprog: " << created.error() << "\n";
        }
    }
    state.appFolder = appFolder;
    state.currentFileName = UntitledFileName;
    // The language comes from whatever state.settings holds after the load.
    state.setLanguage(state.settings.lang);
    state.firmwareVersion = InitialVersion;
    state.hardwareVersion = InitialVersion;
    return loaded;
}

// Returns a status only when checkNamedSettings fails. In that case the message goes to stderr and
// to the prompter, and the result is 1, the status the usage text gives for a --config file that
// does not exist. Otherwise it returns nullopt and the start goes on.
std::optional<int> refuseMissingSettings(const SettingsLocation& location, Prompter& prompter) {
    const Status named = checkNamedSettings(location);
    if (named) {
        return std::nullopt;
    }
    std::cerr << "radioprog: " << named.error() << "\n";
    // The settings hold the language, so both are shown.
    prompter.ask(
        {PromptIcon::Critical,
         PromptButtons::Ok,
         PromptAnswer::Ok,
         {},
         named.error() + "\n\n命令行 --config 指定的设置文件“" + location.readPath + "”不存在。"});
    return 1;
}

namespace {

void printUsage() {
    std::cout << "Usage: radioprog [--config FILE] [DATA_FILE]\n\n"
                 "  DATA_FILE       open this data file (.dat) at start, as File > Open does\n"
                 "  --config FILE   read and write the settings in FILE instead of Radio.INI;\n"
                 "                  a FILE that does not exist is an error: the program says so\n"
                 "                  (here and in a message box) and ends with status 1\n"
                 "  -h, --help      show this help\n"
                 "  --version       show the version\n\n"
                 "Exit status:\n"
                 "  0   the program was closed\n"
                 "  1   the settings file --config names does not exist, or the program failed\n"
                 "  2   usage\n";
}

} // namespace

int runApplication(int argc, char** argv) {
    // Help needs no display: answered before the toolkit starts.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            printUsage();
            return 0;
        }
        if (arg == "--version") {
            std::cout << "radioprog " << VersionText << "\n";
            return 0;
        }
    }
    QApplication app(argc, argv);
    // Greyed values that are still saved (VOX gain and delay with VOX off) stay readable.
    QApplication::setPalette(withReadableDisabledText(QApplication::palette()));
    QApplication::setApplicationName(QStringLiteral("radioprog"));
    QApplication::setApplicationVersion(QString::fromUtf8(VersionText));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/radioprog.svg")));

    std::string configPath;
    std::string dataFile;
    const QStringList args = QApplication::arguments();
    // Only the first argument not starting with '-' is taken as the data file. A second such
    // argument, or any dash argument but --config, ends with status 2, so "radioprog a.dat b.dat"
    // exits with 2.
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--config")) {
            // --config as the last argument has no file name after it, which is a usage error.
            if (i + 1 >= args.size()) {
                std::cerr << "radioprog: --config needs a file name\n";
                return 2;
            }
            configPath = args[++i].toStdString();
        } else if (!args[i].startsWith(QLatin1Char('-')) && dataFile.empty()) {
            dataFile = args[i].toStdString();
        } else {
            std::cerr << "radioprog: unknown argument \"" << args[i].toStdString() << "\"\n";
            return 2;
        }
    }

    const std::string appFolder = appFolderOf(QApplication::applicationFilePath().toStdString());
    MessageBoxPrompter prompter;
    // Checked before the state is set up and the window built, so a missing --config file ends the
    // program with 1 before any window opens. locateSettings is given the same arguments here as
    // in setUpState, so the file checked is the one that is then loaded.
    if (const std::optional<int> status = refuseMissingSettings(
            locateSettings(appFolder, configPath, defaultUserConfigFolder()), prompter)) {
        return *status;
    }
    AppState state;
    const Status settings = setUpState(state, appFolder, configPath);
    QtDialogs dialogs;
    MainForm window(state, prompter, dialogs);
    prompter.setMainWindow(&window);
    window.showMaximized();
    if (!dataFile.empty()) {
        // Once the window shows, so that a question or a refusal has it to stand on.
        QTimer::singleShot(0, &window, [&window, dataFile] { window.openFile(dataFile); });
    }
    if (!settings) {
        // A failed load does not stop the start. It is printed now and shown once the event loop
        // runs, and the program carries on with the settings state holds.
        const std::string text = settings.error() + " The default settings are used.";
        std::cerr << "radioprog: " << text << "\n";
        // Captures by reference: prompter, state and text are locals that last until exec returns.
        // The zero timeout delays the message until the window is showing.
        QTimer::singleShot(0, &window, [&] {
            prompter.ask({PromptIcon::Warning, PromptButtons::Ok, PromptAnswer::Ok,
                          state.settings.softName, text});
        });
    }
    // The program's exit status is whatever exec returns once the window is closed.
    return QApplication::exec();
}

} // namespace radio::gui
