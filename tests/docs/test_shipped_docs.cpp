// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <set>

using radio::test::binPath;
using radio::test::sourcePath;
using radio::test::buildPath;

// The manual pages and shell completions the build made from the programs' help, as a user's
// shell and man read them.
namespace {

// The build's docs folder, with the bash, zsh (leading underscore) and fish (.fish) scripts in its
// completion subfolder.
const QString Docs = buildPath("docs");
const QString Completion = Docs + "/completion";

// Runs the built program with --help, or "COMMAND --help", waits up to 30 seconds, and keeps only
// standard output.
QString helpOf(const QString& program, const QString& command = {}) {
    QProcess process;
    process.start(binPath(program),
                  command.isEmpty() ? QStringList{"--help"} : QStringList{command, "--help"});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Returns an empty string when the file cannot be opened, which is why callers check isEmpty.
QString fileText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(f.readAll());
}

// Every option the help names anywhere, found without the generator's reading of it.
QStringList optionsIn(const QString& help) {
    // An option must follow the line start, whitespace, '[', '(', '|' or a comma, and its first
    // letter must come straight after the dashes; so "136-174" and hyphenated words are not
    // counted. Each option is kept once, in order of first appearance.
    static const QRegularExpression option(R"((?:^|[\s\[(|,])(--?[A-Za-z][\w-]*))");
    QStringList options;
    for (const auto& m : option.globalMatch(help)) {
        if (!options.contains(m.captured(1))) {
            options << m.captured(1);
        }
    }
    return options;
}

// The commands: the words at the start of the lines of the Commands section, each once.
QStringList commandsIn(const QString& help) {
    QStringList commands;
    bool inCommands = false;
    for (const QString& line : help.split('\n')) {
        // An unindented line is a heading or a blank line; any heading other than "Commands:", or
        // a blank line, ends the section.
        if (!line.startsWith(' ')) {
            inCommands = line == "Commands:";
            continue;
        }
        // Exactly two spaces and then a lower-case word, so the 6-space description lines never
        // match; "  write --port P" gives "write".
        static const QRegularExpression command(R"(^  ([a-z][a-z-]*)(?: |$))");
        if (const auto m = command.match(line);
            inCommands && m.hasMatch() && !commands.contains(m.captured(1))) {
            commands << m.captured(1);
        }
    }
    return commands;
}

// The option names of the entries under "Options:" of a command's help ("-o, --output FILE").
QStringList entryOptions(const QString& help) {
    QStringList options;
    // The entries run from the "Options:" heading to the next blank line.
    const QString entries = help.section("\nOptions:\n", 1).section("\n\n", 0, 0);
    static const QRegularExpression name(R"((?:^|, )(--?[a-z][\w-]*))");
    for (const QString& line : entries.split('\n', Qt::SkipEmptyParts)) {
        // The term is the text before the first double space: "-o, --output FILE  the data file"
        // gives "-o, --output FILE", which yields -o and --output.
        const QString term = line.trimmed().section("  ", 0, 0);
        for (const auto& m : name.globalMatch(term)) {
            options << m.captured(1);
        }
    }
    return options;
}

struct Shell {
    QString output;
    QString error;
    int exitCode;
};

// The working folder is the test folder, so file completions list the files makeFiles created
// there.
Shell runShell(const QString& shell, const QStringList& args, const QString& folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(shell, args);
    process.waitForFinished(30000);
    return {QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError()), process.exitCode()};
}

// A set of the offered words, so order and duplicates do not matter; a trailing '/' is dropped so
// a folder equals its plain name.
std::set<QString> lines(const QString& output) {
    std::set<QString> set;
    for (QString line : output.split('\n', Qt::SkipEmptyParts)) {
        line = line.section('\t', 0, 0); // fish: the candidate, then its description
        if (line.endsWith('/')) {
            line.chop(1);
        }
        set.insert(line);
    }
    return set;
}

// What bash offers for the words after radioprog-cli (the last one at the cursor), asking the
// function that complete -p names for the program, as bash itself does on Tab.
Shell bashOffers(const QStringList& words, const QString& folder) {
    // $0 is "bash", $1 is the script to source, and the rest become the words. The function named
    // after -F in complete -p is called with the program, the current word and the previous word.
    // For {"show", ""}, COMP_WORDS is (radioprog-cli show "") and COMP_CWORD is 2.
    return runShell(QStandardPaths::findExecutable("bash"),
                    QStringList{"-c",
                                "source \"$1\" || exit 1\n"
                                "set -- \"${@:2}\"\n"
                                "read -ra spec <<< \"$(complete -p radioprog-cli)\" || exit 1\n"
                                "for ((i = 0; i < ${#spec[@]}; i++)); do\n"
                                "    [[ ${spec[i]} == -F ]] && fn=${spec[i + 1]}\n"
                                "done\n"
                                "COMP_WORDS=(radioprog-cli \"$@\")\n"
                                "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
                                "COMP_LINE=\"${COMP_WORDS[*]}\"\n"
                                "COMP_POINT=${#COMP_LINE}\n"
                                "\"$fn\" radioprog-cli \"${COMP_WORDS[COMP_CWORD]}\" "
                                "\"${COMP_WORDS[COMP_CWORD - 1]}\" || exit 1\n"
                                "printf '%s\\n' \"${COMPREPLY[@]}\"",
                                "bash", Completion + "/radioprog-cli"} +
                        words,
                    folder);
}

// What fish offers for the same words.
Shell fishOffers(const QStringList& words, const QString& folder) {
    // The words are joined with spaces, so an empty last word leaves a trailing space and fish
    // completes a new word; --no-config keeps the user's own fish setup out.
    QString line = "radioprog-cli";
    for (const QString& w : words) {
        line += " " + w;
    }
    return runShell(QStandardPaths::findExecutable("fish"),
                    {"--no-config", "-c",
                     "source " + Completion + "/radioprog-cli.fish; complete -C '" + line + "'"},
                    folder);
}

// A folder with a file of each kind the command line takes.
void makeFiles(const QString& folder) {
    // Empty files of every kind with mixed-case extensions, and a folder, which is offered
    // wherever files are; notes.txt matches no kind and must never be offered.
    for (const char* name :
         {"radio.dat", "other.DAT", "list.csv", "doc.json", "Radio.INI", "notes.txt"}) {
        QFile f(folder + "/" + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(folder).mkdir("folder"));
}

} // namespace

class TestShippedDocs : public QObject {
    Q_OBJECT

private slots:
    void completionsOfEveryCommandAndOption() {
        const QString help = helpOf("radioprog-cli");
        const QStringList commands = commandsIn(help);
        // At least nine commands, so a help the search misreads cannot pass with nothing to check.
        QVERIFY2(commands.size() >= 9, qPrintable(help));
        const QString bash = fileText(Completion + "/radioprog-cli");
        const QString zsh = fileText(Completion + "/_radioprog-cli");
        const QString fish = fileText(Completion + "/radioprog-cli.fish");
        QVERIFY(!bash.isEmpty() && !zsh.isEmpty() && !fish.isEmpty());
        for (const QString& command : commands) {
            QVERIFY2(bash.contains(QRegularExpression("\\b" + command + "\\b")),
                     qPrintable(command));
            QVERIFY2(zsh.contains("'" + command + ":"), qPrintable(command));
            QVERIFY2(fish.contains("-a " + command + " "), qPrintable(command));
        }
        for (const QString& option : optionsIn(help)) {
            // fish spells --name as "-l name" and -x as "-s x".
            const QString fishName =
                option.startsWith("--") ? "-l " + option.mid(2) : "-s " + option.mid(1);
            QVERIFY2(bash.contains(option + " ") || bash.contains(option + "'") ||
                         bash.contains(option + "\""),
                     qPrintable(option));
            QVERIFY2(zsh.contains(option + "[") || zsh.contains(option + ":") ||
                         zsh.contains(option + "'"),
                     qPrintable(option));
            QVERIFY2(fish.contains(fishName + " ") || fish.contains(fishName + "\n"),
                     qPrintable(option));
        }
    }

    void bashAndFish_data() {
        QTest::addColumn<QStringList>("words"); // the last one is the word at the cursor
        QTest::addColumn<QStringList>("offered");
        // Data files match .dat in either case, and the folder is offered so the user can move
        // into it.
        const QStringList dat{"radio.dat", "other.DAT", "folder"};
        QTest::newRow("options before a command")
            << QStringList{"--"} << QStringList{"--config", "--help", "--version"};
        // --config's argument is skipped, so "sh" is completed as a command, giving show.
        QTest::newRow("a command after --config")
            << QStringList{"--config", "Radio.INI", "sh"} << QStringList{"show"};
        QTest::newRow("settings file")
            << QStringList{"--config", ""} << QStringList{"Radio.INI", "folder"};
        QTest::newRow("show: a data file") << QStringList{"show", ""} << dat;
        QTest::newRow("show: its options")
            << QStringList{"show", "radio.dat", "--"} << QStringList{"--json", "--lang", "--help"};
        QTest::newRow("show --lang")
            << QStringList{"show", "radio.dat", "--lang", ""} << QStringList{"en", "zh"};
        QTest::newRow("read --band")
            << QStringList{"read", "--band", ""} << QStringList{"136-174", "400-470", "dual"};
        // A number has no completions, so nothing is offered.
        QTest::newRow("read --retry: a number")
            << QStringList{"read", "--retry", ""} << QStringList{};
        QTest::newRow("read -o") << QStringList{"read", "-o", ""} << dat;
        // A port is completed as a path: "./fo" gives "./folder".
        QTest::newRow("a port by its path")
            << QStringList{"read", "--port", "./fo"} << QStringList{"./folder"};
        // After --port and its value, the next word is the data file.
        QTest::newRow("write: the file after the port")
            << QStringList{"write", "--port", "./x", ""} << dat;
        QTest::newRow("export -o: CSV")
            << QStringList{"export", "radio.dat", "-o", ""} << QStringList{"list.csv", "folder"};
        QTest::newRow("import: the CSV second")
            << QStringList{"import", "radio.dat", ""} << QStringList{"list.csv", "folder"};
        QTest::newRow("apply: the document second")
            << QStringList{"apply", "radio.dat", ""} << QStringList{"doc.json", "folder"};
        QTest::newRow("diff: two data files") << QStringList{"diff", "radio.dat", ""} << dat;
    }
    void bashAndFish() {
        QFETCH(QStringList, words);
        QFETCH(QStringList, offered);
        QTemporaryDir folder;
        makeFiles(folder.path());
        const std::set<QString> expected(offered.begin(), offered.end());

        // bash must be present, while fish is optional and its half of the row is skipped without
        // it.
        QVERIFY(!QStandardPaths::findExecutable("bash").isEmpty());
        const Shell fromBash = bashOffers(words, folder.path());
        QVERIFY2(fromBash.error.isEmpty() && fromBash.exitCode == 0, qPrintable(fromBash.error));
        QCOMPARE(lines(fromBash.output), expected);

        if (QStandardPaths::findExecutable("fish").isEmpty()) {
            QSKIP("fish is not installed (scripts/test.sh installs it)");
        }
        const Shell fromFish = fishOffers(words, folder.path());
        QVERIFY2(fromFish.error.isEmpty(), qPrintable(fromFish.error));
        QCOMPARE(lines(fromFish.output), expected);
    }

    // Every command offers every option its own help lists, whichever of its forms names it
    // (write --<Tab> offers --report as well as --verify), and each option completes to
    // itself; help <Tab> offers the commands. zsh has one branch per command too.
    void everyOptionOfEveryCommand() {
        // For each command, the options come from its own help's entries, found without the
        // generator.
        const QStringList commands = commandsIn(helpOf("radioprog-cli"));
        QVERIFY(commands.contains("help"));
        QTemporaryDir folder;
        const bool withFish = !QStandardPaths::findExecutable("fish").isEmpty();
        const QString zsh = fileText(Completion + "/_radioprog-cli");
        for (const QString& command : commands) {
            const QStringList options = entryOptions(helpOf("radioprog-cli", command));
            QVERIFY2(options.contains("--help"), qPrintable(command));
            const std::set<QString> all(options.begin(), options.end());
            // "-" at the cursor must offer exactly the command's options.
            const Shell offered = bashOffers({command, "-"}, folder.path());
            QVERIFY2(offered.exitCode == 0 && offered.error.isEmpty(), qPrintable(offered.error));
            QCOMPARE(lines(offered.output), all);
            for (const QString& option : options) {
                std::set<QString> completed;
                // Typing a whole option offers only the options that begin with it: "-o" gives
                // just "-o", because "--output" begins with "--".
                for (const QString& o : options) {
                    if (o.startsWith(option)) {
                        completed.insert(o);
                    }
                }
                QCOMPARE(lines(bashOffers({command, option}, folder.path()).output), completed);
            }
            if (withFish) {
                // fish is asked for "--" and must offer exactly the long options.
                std::set<QString> long_;
                for (const QString& o : options) {
                    if (o.startsWith("--")) {
                        long_.insert(o);
                    }
                }
                QCOMPARE(lines(fishOffers({command, "--"}, folder.path()).output), long_);
            }
            const QRegularExpression branch("^ +" + command + "\\)$",
                                            QRegularExpression::MultilineOption);
            QCOMPARE(zsh.count(branch), 1);
        }
        const std::set<QString> names(commands.begin(), commands.end());
        // "help" followed by an empty word offers every command name.
        QCOMPARE(lines(bashOffers({"help", ""}, folder.path()).output), names);
        if (withFish) {
            QCOMPARE(lines(fishOffers({"help", ""}, folder.path()).output), names);
        }
    }

    // zsh reads the script, and compinit finds it for radioprog-cli by its first line.
    void zshFindsItsScript() {
        const QString zsh = QStandardPaths::findExecutable("zsh");
        if (zsh.isEmpty()) {
            QSKIP("zsh is not installed (scripts/test.sh installs it)");
        }
        // zsh -n only parses the script, without running it.
        const Shell parsed = runShell(zsh, {"-n", Completion + "/_radioprog-cli"}, Docs);
        QVERIFY2(parsed.exitCode == 0 && parsed.error.isEmpty(), qPrintable(parsed.error));
        QTemporaryDir home;
        // compinit searches the completion folder first, -u skips its ownership check, and -d
        // writes its dump into the temporary home; $_comps must map the program to _radioprog-cli,
        // and autoload +X loads the function now so a load error shows up on stderr.
        const Shell found = runShell(
            zsh,
            {"-fc", "fpath=(" + Completion + " $fpath); autoload -U compinit; compinit -u -d " +
                        home.filePath("dump") +
                        "; print -r -- $_comps[radioprog-cli]; autoload -Uz +X _radioprog-cli"},
            home.path());
        QVERIFY2(found.exitCode == 0 && found.error.isEmpty(), qPrintable(found.error));
        QCOMPARE(found.output, QString("_radioprog-cli\n"));
    }

    // The pages give the settings keys the shipped file leaves out with the values the
    // programs take without them.
    void settingsDefaultsInTheManualPages_data() {
        QTest::addColumn<QString>("program");
        QTest::newRow("radioprog") << "radioprog";
        QTest::newRow("radioprog-cli") << "radioprog-cli";
    }
    void settingsDefaultsInTheManualPages() {
        QFETCH(QString, program);
        // Newlines become spaces, so a key and its default split across man source lines still
        // match.
        const QString page = fileText(Docs + "/man/" + program + ".1").replace("\n", " ");
        // The file that ships, not the build tree's copy (which is the developer's own).
        const QString shipped = fileText(sourcePath("resources/Radio.INI"));
        QVERIFY(!page.isEmpty() && !shipped.isEmpty());
        // A default-constructed Settings supplies the values the programs use when a key is
        // missing.
        const radio::Settings defaults;
        const std::pair<QString, QString> keys[] = {
            {"ComSendDelay[ms]", QString::number(defaults.sendDelay)},
            {"ComStallTime[ms]", QString::number(defaults.stallTime)},
            {"VerifyAfterWrite", defaults.verifyAfterWrite ? "1" : "0"},
            {"PortName", defaults.portName.empty() ? "none" : "?"},
        };
        for (const auto& [key, value] : keys) {
            QVERIFY2(page.contains(key + " (default " + value), qPrintable(key));
            // A key set at the start of a line is one the shipped file gives a value to; it must
            // not do so, or the default the page states would not be the value in effect.
            const QRegularExpression set("^\\s*" + QRegularExpression::escape(key) + "\\s*=",
                                         QRegularExpression::MultilineOption);
            QVERIFY2(!shipped.contains(set), qPrintable(key));
        }
    }

    void manualPages_data() {
        QTest::addColumn<QString>("program");
        QTest::newRow("radioprog") << "radioprog";
        QTest::newRow("radioprog-cli") << "radioprog-cli";
        QTest::newRow("radioprog-sim") << "radioprog-sim";
    }
    void manualPages() {
        QFETCH(QString, program);
        const QString help = helpOf(program);
        const QString path = Docs + "/man/" + program + ".1";
        const QString page = fileText(path);
        // The title holds the upper-cased name with escaped hyphens: "radioprog-cli" becomes
        // "RADIOPROG\-CLI".
        QVERIFY(page.contains(".TH \"" + program.toUpper().replace("-", "\\-") + "\" \"1\""));
        for (const char* section :
             {".SH NAME", ".SH SYNOPSIS", ".SH DESCRIPTION", ".SH OPTIONS", ".SH \"EXIT STATUS\"",
              ".SH FILES", ".SH EXAMPLES", ".SH \"SEE ALSO\""}) {
            QVERIFY2(page.contains(section), section);
        }
        for (const QString& option : optionsIn(help)) {
            QVERIFY2(page.contains(QString(option).replace("-", "\\-")), qPrintable(option));
        }
        for (const QString& command : commandsIn(help)) {
            QVERIFY2(page.contains("\\fB" + command + "\\fR"), qPrintable(command));
            // Everything the command's own help says is in its subsection: every option
            // (-h, said once under OPTIONS, aside) and the example.
            const QString own = helpOf(program, command);
            // The command's subsection ends at the next .SS or .SH heading.
            const QString subsection = page.section(".SS " + command + "\n", 1)
                                           .section(".SS ", 0, 0)
                                           .section(".SH ", 0, 0);
            QVERIFY2(!subsection.isEmpty(), qPrintable(command));
            for (const QString& option : entryOptions(own)) {
                if (option != "-h" && option != "--help") {
                    QVERIFY2(
                        subsection.contains("\\fB" + QString(option).replace("-", "\\-") + "\\fR"),
                        qPrintable(command + " " + option));
                }
            }
            // The first line under "Example:", trimmed, must appear in the subsection once font
            // escapes are removed, compared with its hyphens escaped.
            const QString example = own.section("\nExample:\n", 1).section('\n', 0, 0).trimmed();
            const QString plain = QString(subsection).remove("\\fB").remove("\\fI").remove("\\fR");
            QVERIFY2(!example.isEmpty() && plain.contains(QString(example).replace("-", "\\-")),
                     qPrintable(command + ": " + example));
        }
        // Every exit status the help lists is an entry of EXIT STATUS.
        const QString statuses = page.section(".SH \"EXIT STATUS\"", 1).section(".SH ", 0, 0);
        // A status line is two spaces, one digit and three spaces; each such digit must be a bold
        // .TP entry under EXIT STATUS.
        static const QRegularExpression status(R"(^  (\d)   )",
                                               QRegularExpression::MultilineOption);
        for (const auto& m : status.globalMatch(help)) {
            QVERIFY2(statuses.contains(".TP\n\\fB" + m.captured(1) + "\\fR\n"),
                     qPrintable(m.captured(1)));
        }
        if (program != "radioprog-sim") { // the virtual radio keeps no backups
            QVERIFY(page.contains("~/.config/radioprog/Radio.INI"));
            QVERIFY(page.contains("~/.local/share/radioprog/backups"));
            QVERIFY(page.contains("~/.local/share/radioprog/reports"));
        }

        const QString man = QStandardPaths::findExecutable("man");
        if (man.isEmpty()) {
            QSKIP("man is not installed");
        }
        QProcess reader;
        // man renders the page at 80 columns in UTF-8 with --warnings, so formatter complaints go
        // to stderr; -l reads the built file rather than an installed page.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("MANWIDTH", "80");
        environment.insert("LC_ALL", "C.UTF-8");
        reader.setProcessEnvironment(environment);
        reader.start(man, {"--warnings", "-E", "UTF-8", "-l", path});
        QVERIFY(reader.waitForFinished(30000));
        const QString shown = QString::fromUtf8(reader.readAllStandardOutput());
        // Any output on stderr or a nonzero exit fails the test, and the rendered text is shown.
        QVERIFY2(reader.readAllStandardError().isEmpty() && reader.exitCode() == 0,
                 qPrintable(shown));
        QVERIFY(shown.contains("EXIT STATUS"));
    }
};

QTEST_GUILESS_MAIN(TestShippedDocs)
#include "test_shipped_docs.moc"
