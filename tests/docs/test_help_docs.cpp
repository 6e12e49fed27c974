// SPDX-License-Identifier: GPL-3.0-or-later
#include "docs/completion.h"
#include "docs/help_text.h"
#include "docs/man_page.h"

#include <QRegularExpression>
#include <QtTest>

using namespace radio::docs;

namespace {

// The shape of radioprog-cli's help, with a command it does not have yet: one given twice,
// an option repeated, a word list given only in the running text.
const char* const CliHelp = "Usage: tool [--config FILE] COMMAND [ARGUMENTS]\n"
                            "\n"
                            "Commands:\n"
                            "  show FILE [--json] [--lang en|zh]\n"
                            "      print a data file\n"
                            "  write --port P [--port P]... FILE [--verify] [--report OUT.json]\n"
                            "      write FILE to every radio;\n"
                            "      --verify reads it back\n"
                            "  import FILE IN.csv -o OUT [--at N]\n"
                            "      put the CSV's channels into FILE\n"
                            "  history [--band B]\n"
                            "      list what was read and written\n"
                            "\n"
                            "Options:\n"
                            "  --config FILE   read the settings from FILE (a FILE that\n"
                            "                  does not exist is an error)\n"
                            "  -o, --output FILE\n"
                            "                  the file a command writes\n"
                            "  -h, --help      show this help\n"
                            "\n"
                            "Radio commands: --band 136-174|400-470|dual names the band.\n"
                            "diff: exit status 2 on a file that cannot be read.\n"
                            "\n"
                            "Exit status:\n"
                            "  0   done\n"
                            "  4   a write stopped after blocks went out (write\n"
                            "      it again)\n";

// A program whose commands come in several forms and answer COMMAND --help themselves.
const char* const FormsHelp = "Usage: tool COMMAND [ARGUMENTS]\n"
                              "\n"
                              "Commands:\n"
                              "  read --port P [-o FILE] [--band B]\n"
                              "      read one radio into FILE\n"
                              "  read --port P1 --port P2 ... -o DIR\n"
                              "      read every radio into DIR\n"
                              "  help [COMMAND]\n"
                              "      show a command's help\n"
                              "\n"
                              "Options:\n"
                              "  -o, --output FILE\n"
                              "                  the file a command writes\n"
                              "  -h, --help      show this help\n";

// The command's own help: a "Usage:" heading holding two forms, the second continued on a line
// indented deeper that starts with '['.
const char* const ReadHelp = "Usage:\n"
                             "  tool read --port P [-o FILE] [--band B]\n"
                             "      read one radio into FILE\n"
                             "  tool read --port P1 --port P2 ... -o DIR [--verify]\n"
                             "        [--report OUT.json]\n"
                             "      read every radio into DIR\n"
                             "\n"
                             "Options:\n"
                             "  --port P           the serial port\n"
                             "  -o, --output FILE  the data file; with several radios, the folder\n"
                             "  --band 1|2|dual    the band\n"
                             "  --verify           read it twice\n"
                             "  --report OUT.json  the result of every radio\n"
                             "  -h, --help         show this help\n"
                             "\n"
                             "Example:\n"
                             "  tool read --port /dev/ttyUSB0 -o radio.dat\n"
                             "      the radio on the first adapter\n";

const char* const HelpHelp = "Usage:\n"
                             "  tool help [COMMAND]\n"
                             "      show a command's help\n"
                             "\n"
                             "Options:\n"
                             "  -h, --help  show this help\n";

// Pairs each command name with its parsed help, the form in which commandLineSpec and manPage take
// each command's own help.
std::vector<CommandHelp> formsDetails() {
    return {{"read", parseHelp(ReadHelp)}, {"help", parseHelp(HelpHelp)}};
}

// Flattens the names of every option in order, so "-o, --output" adds two entries; this lets one
// comparison check both order and aliases.
std::vector<std::string> namesOf(const std::vector<OptionSpec>& options) {
    std::vector<std::string> names;
    for (const OptionSpec& o : options) {
        names.insert(names.end(), o.names.begin(), o.names.end());
    }
    return names;
}

} // namespace

class TestHelpDocs : public QObject {
    Q_OBJECT

private slots:
    void headingsEntriesAndParagraphs() {
        // The "Usage: " prefix is removed from the usage line; the text after "Radio commands:" is
        // not counted as a heading, which leaves three sections.
        const HelpDocument help = parseHelp(CliHelp);
        QCOMPARE(help.usage.size(), std::size_t(1));
        QCOMPARE(help.usage[0], std::string("tool [--config FILE] COMMAND [ARGUMENTS]"));
        QCOMPARE(help.sections.size(), std::size_t(3));
        QCOMPARE(help.sections[0].title, std::string("Commands"));
        QCOMPARE(help.sections[1].title, std::string("Options"));
        QCOMPARE(help.sections[2].title, std::string("Exit status"));

        const auto& commands = help.sections[0].blocks;
        // Four commands: show, write, import and history, each made from an entry line and its
        // indented text.
        QCOMPARE(commands.size(), std::size_t(4));
        QCOMPARE(commands[1].term,
                 std::string("write --port P [--port P]... FILE [--verify] [--report OUT.json]"));
        // The two indented lines of text are joined with one space into a single paragraph.
        QCOMPARE(commands[1].text,
                 std::string("write FILE to every radio; --verify reads it back"));

        const auto& options = help.sections[1].blocks;
        QCOMPARE(options.size(), std::size_t(4)); // three entries, then the text under them
        // The term is the part before the run of spaces; "-o, --output FILE" has its text on the
        // next line instead.
        QCOMPARE(options[0].term, std::string("--config FILE"));
        QCOMPARE(
            options[0].text,
            std::string("read the settings from FILE (a FILE that does not exist is an error)"));
        QCOMPARE(options[1].term, std::string("-o, --output FILE"));
        QCOMPARE(options[1].text, std::string("the file a command writes"));
        // "Radio commands: ..." and "diff: ..." are text, not headings.
        QCOMPARE(options[3].term, std::string());
        QVERIFY(options[3].text.starts_with("Radio commands: --band"));
        QVERIFY(options[3].text.ends_with("file that cannot be read."));

        const auto& statuses = help.sections[2].blocks;
        // Exit statuses are entries too: "4" is the term, and its wrapped text is joined like a
        // command's.
        QCOMPARE(statuses[1].term, std::string("4"));
        QCOMPARE(statuses[1].text,
                 std::string("a write stopped after blocks went out (write it again)"));
    }

    // A program of a few options: its help has no headings.
    void withoutHeadings() {
        // Help with no headings still yields a section: its option lines go under the standard
        // options title.
        const HelpDocument gui = parseHelp("Usage: app [--config FILE]\n\n"
                                           "  --config FILE   the settings\n"
                                           "  --version       the version\n");
        QCOMPARE(gui.sections.size(), std::size_t(1));
        QCOMPARE(gui.sections[0].title, std::string(OptionsTitle));
        QCOMPARE(gui.sections[0].blocks.size(), std::size_t(2));

        // The deeper-indented second line continues the usage, and unindented prose after it
        // becomes a description section before the options.
        const HelpDocument sim = parseHelp("Usage: sim [OPTIONS]\n"
                                           "           [--band 1|2|3]\n"
                                           "A virtual radio. The first line is its path;\n"
                                           "open it.\n\n"
                                           "  --echo   echo every byte\n");
        QCOMPARE(sim.usage[0], std::string("sim [OPTIONS] [--band 1|2|3]"));
        QCOMPARE(sim.sections.size(), std::size_t(2));
        QCOMPARE(sim.sections[0].title, std::string(DescriptionTitle));
        QCOMPARE(sim.sections[0].blocks[0].text,
                 std::string("A virtual radio. The first line is its path; open it."));
        QCOMPARE(sim.sections[1].title, std::string(OptionsTitle));
    }

    void extraSectionsMerge() {
        // The extra document brings a Name, a Description, an Exit status entry "9" and Files.
        const HelpDocument extra = parseHelp("Name:\na tool\n\nDescription:\nIt does things.\n\n"
                                             "Exit status:\n  9   never\n\n"
                                             "Files:\n  ~/.config/tool\n      the settings\n");
        const HelpDocument merged = mergeHelp(parseHelp(CliHelp), extra);
        std::vector<std::string> titles;
        for (const HelpSection& s : merged.sections) {
            titles.push_back(s.title);
        }
        // Description comes first, the CLI's own sections keep their order, and headings new to
        // the CLI (Name, Files) follow at the end.
        QCOMPARE(titles, (std::vector<std::string>{"Description", "Commands", "Options",
                                                   "Exit status", "Name", "Files"}));
        // Sections with the same title merge: the extra "9" is appended after the CLI's own
        // statuses.
        QCOMPARE(merged.sections[3].blocks.back().term, std::string("9"));
        // Section lookup ignores case: "files" finds "Files".
        QCOMPARE(merged.section("files")->blocks[0].term, std::string("~/.config/tool"));
    }

    void manPage() {
        // The Name section supplies the one-line description, and Examples brings a text line
        // starting with '.' and one with a backslash.
        HelpDocument document =
            mergeHelp(parseHelp(CliHelp),
                      parseHelp("Name:\ndo things with radios\n\nExamples:\n  tool show a.dat\n"
                                "      .dat files \\ backslashes\n"));
        const QString page = QString::fromStdString(
            radio::docs::manPage(document, {"tool", "tool 1.2", "2026-12-17"}));
        const QStringList lines = page.split('\n');
        // The title line has the upper-cased program name, section 1, the given date and version,
        // and "User Commands".
        QVERIFY(lines.contains(R"(.TH "TOOL" "1" "2026-12-17" "tool 1.2" "User Commands")"));
        QVERIFY(lines.contains(R"(tool \- do things with radios)"));
        // The synopsis: the usage line, then one line per command.
        const auto synopsis = lines.indexOf(".SH SYNOPSIS");
        // Program name and options are bold, placeholders are italic, brackets stay plain, and
        // every hyphen becomes \-.
        QCOMPARE(
            lines[synopsis + 1],
            QString(R"(\fBtool\fR [\fB\-\-config\fR \fIFILE\fR] \fICOMMAND\fR [\fIARGUMENTS\fR])"));
        QCOMPARE(
            lines[synopsis + 3],
            QString(R"(\fBtool\fR \fBshow\fR \fIFILE\fR [\fB\-\-json\fR] [\fB\-\-lang\fR en|zh])"));
        // A placeholder with a dot (IN.csv) is still italic, and the short option -o is bold.
        QVERIFY(lines.contains(
            R"(\fBtool\fR \fBimport\fR \fIFILE\fR \fIIN.csv\fR \fB\-o\fR \fIOUT\fR [\fB\-\-at\fR \fIN\fR])"));
        // A section title with a space is quoted on the .SH request.
        QVERIFY(lines.contains(R"(.SH "EXIT STATUS")"));
        // Options in running text are bold; other hyphens are still minus signs.
        QVERIFY(lines.contains(R"(write FILE to every radio; \fB\-\-verify\fR reads it back)"));
        // In running text only the option is bold, while the ranges keep escaped hyphens: 136-174
        // is written 136\-174.
        QVERIFY(page.contains(
            R"(Radio commands: \fB\-\-band\fR 136\-174|400\-470|dual names the band.)"));
        // A line of text never starts a request, and a backslash is printed as one.
        QVERIFY(lines.contains(R"(\&.dat files \e backslashes)"));
        // In an example only the program name is bold; the rest is printed as written.
        QVERIFY(lines.contains(R"(\fBtool\fR show a.dat)"));
        // The one-line description is the NAME section's, not a section of its own.
        QCOMPARE(lines.count(".SH NAME"), 1);
        QCOMPARE(page.count("do things with radios"), 1);
    }

    // A usage too long for one line goes on, deeper, at its next option in brackets; the
    // lines after it are its text.
    void wrappedUsage() {
        // The continuation is indented 8 spaces, deeper than the command's 2, and begins with '[';
        // the 6-space lines are text even where one begins with "[--verify]".
        const HelpDocument help = parseHelp("Commands:\n"
                                            "  write FILE [--verify]\n"
                                            "        [--per-radio T.csv [--allow-missing]]\n"
                                            "      write FILE;\n"
                                            "      [--verify] reads it back\n");
        const HelpBlock& write = help.sections[0].blocks[0];
        QCOMPARE(write.term,
                 std::string("write FILE [--verify] [--per-radio T.csv [--allow-missing]]"));
        QCOMPARE(write.text, std::string("write FILE; [--verify] reads it back"));
        // The joined term is read as a command line: three options, with the nested brackets and
        // the argument T.csv still understood.
        const CommandLineSpec spec = commandLineSpec(help);
        const CommandSpec& command = spec.commands[0];
        QCOMPARE(command.options.size(), std::size_t(3));
        QCOMPARE(command.options[1].kind, ArgumentKind::CsvFile);
        QCOMPARE(command.options[2].names, std::vector<std::string>{"--allow-missing"});
    }

    void commandLine() {
        // The program name comes from the usage line, and global options are those under Options
        // that no command's usage names.
        const CommandLineSpec spec = commandLineSpec(parseHelp(CliHelp));
        QCOMPARE(spec.program, std::string("tool"));

        std::vector<std::vector<std::string>> globals;
        for (const OptionSpec& o : spec.globalOptions) {
            globals.push_back(o.names);
        }
        // -o is a command's option: its commands' usage names it.
        QCOMPARE(globals, (std::vector<std::vector<std::string>>{{"--config"}, {"-h", "--help"}}));
        // The kind comes from the option and its argument; --config FILE is taken as a settings
        // file.
        QCOMPARE(spec.globalOptions[0].kind, ArgumentKind::IniFile);
        QVERIFY(spec.globalOptions[0].description.starts_with("read the settings"));

        QCOMPARE(spec.commands.size(), std::size_t(4));
        const CommandSpec& show = spec.commands[0];
        // show's options are --json and then --lang, whose choices come from "en|zh" in its usage.
        QCOMPARE(show.options[1].names, std::vector<std::string>{"--lang"});
        QCOMPARE(show.options[1].kind, ArgumentKind::Choices);
        QCOMPARE(show.options[1].choices, (std::vector<std::string>{"en", "zh"}));
        QCOMPARE(show.positionals[0].kind, ArgumentKind::DataFile);

        const CommandSpec& write = spec.commands[1];
        // write has three options: --port appears twice in its usage but is counted once and
        // repeats because of the "...", --verify has no argument, and --report takes OUT.json, a
        // JSON file.
        QCOMPARE(write.options.size(), std::size_t(3));
        QCOMPARE(write.options[0].names, std::vector<std::string>{"--port"});
        QCOMPARE(write.options[0].kind, ArgumentKind::Port);
        QVERIFY(write.options[0].repeats);
        QVERIFY(!write.options[1].repeats);
        QCOMPARE(write.options[1].argument, std::string());
        QCOMPARE(write.options[2].kind, ArgumentKind::JsonFile);
        QCOMPARE(write.positionals.size(), std::size_t(1));
        QCOMPARE(write.positionals[0].argument, std::string("FILE"));

        const CommandSpec& import = spec.commands[2];
        // import has two positionals, FILE and IN.csv, and the .csv extension makes the second a
        // CSV file.
        QCOMPARE(import.positionals.size(), std::size_t(2));
        QCOMPARE(import.positionals[1].kind, ArgumentKind::CsvFile);
        // The alias and description come from the entry of -o under Options.
        QCOMPARE(import.options[0].names, (std::vector<std::string>{"-o", "--output"}));
        QCOMPARE(import.options[0].argument, std::string("OUT"));
        // The argument name OUT comes from this command's usage, and its kind is a data file; --at
        // N is plain text.
        QCOMPARE(import.options[0].kind, ArgumentKind::DataFile);
        QCOMPARE(import.options[0].description, std::string("the file a command writes"));
        QCOMPARE(import.options[1].kind, ArgumentKind::None);

        // The words of --band are given only in the running text.
        const CommandSpec& history = spec.commands[3];
        QCOMPARE(history.summary, std::string("list what was read and written"));
        // history's usage has only "--band B"; its choices are read from the "Radio commands:
        // --band ..." sentence elsewhere in the help.
        QCOMPARE(history.options[0].choices,
                 (std::vector<std::string>{"136-174", "400-470", "dual"}));
    }

    // A heading "Usage:" of its own holds the forms, each with what it does; a form too long
    // for a line goes on at its next option in brackets.
    void commandHelpDocument() {
        const HelpDocument read = parseHelp(ReadHelp);
        // Under a "Usage:" heading every form is a usage line, and the wrapped second form is
        // joined into one.
        QCOMPARE(read.usage,
                 (std::vector<std::string>{
                     "tool read --port P [-o FILE] [--band B]",
                     "tool read --port P1 --port P2 ... -o DIR [--verify] [--report OUT.json]"}));
        const HelpSection* forms = read.section(UsageTitle);
        QVERIFY(forms);
        QCOMPARE(forms->blocks[1].text, std::string("read every radio into DIR"));
        // Six option entries: --port, -o/--output, --band, --verify, --report and -h/--help.
        QCOMPARE(read.section(OptionsTitle)->blocks.size(), std::size_t(6));
        QCOMPARE(read.section("Example")->blocks[0].term,
                 std::string("tool read --port /dev/ttyUSB0 -o radio.dat"));
    }

    // A command of several forms is one command; without its own help its options are those
    // its forms name, an option of two forms once and not taken for a repeated one.
    void formsOfOneCommand() {
        // The two "read" entries become one command, so FormsHelp yields two commands: read and
        // help.
        const CommandLineSpec spec = commandLineSpec(parseHelp(FormsHelp));
        QCOMPARE(spec.commands.size(), std::size_t(2));
        const CommandSpec& read = spec.commands[0];
        // The summary is the first form's text.
        QCOMPARE(read.summary, std::string("read one radio into FILE"));
        // Options are listed in order of first appearance across the forms. --port repeats because
        // the second form names it twice, while -o appears in both forms once each and does not
        // repeat.
        QCOMPARE(namesOf(read.options),
                 (std::vector<std::string>{"--port", "-o", "--output", "--band"}));
        QVERIFY(read.options[0].repeats);
        QVERIFY(!read.options[1].repeats);
        // The first form's argument FILE decides the kind, not the second form's DIR.
        QCOMPARE(read.options[1].kind, ArgumentKind::DataFile); // as its first form has it
    }

    // With each command's own help, a command has every option that help lists, described
    // there; the program keeps its own options; help COMMAND offers the commands.
    void optionsFromTheCommandsHelp() {
        // With each command's help supplied, read's options come from ReadHelp's Options entries
        // in their order, including --verify and --report, which FormsHelp never names.
        const CommandLineSpec spec = commandLineSpec(parseHelp(FormsHelp), formsDetails());
        QCOMPARE(spec.commands.size(), std::size_t(2));
        const CommandSpec& read = spec.commands[0];
        QCOMPARE(namesOf(read.options),
                 (std::vector<std::string>{"--port", "-o", "--output", "--band", "--verify",
                                           "--report", "-h", "--help"}));
        // -o takes its description from ReadHelp, not from FormsHelp's Options entry.
        QCOMPARE(read.options[1].description,
                 std::string("the data file; with several radios, the folder"));
        // --band's choices come from the term "--band 1|2|dual" in ReadHelp's Options.
        QCOMPARE(read.options[2].choices, (std::vector<std::string>{"1", "2", "dual"}));
        QCOMPARE(read.options[4].kind, ArgumentKind::JsonFile);
        // The program keeps only -h/--help as global, since -o is named by a command.
        QCOMPARE(namesOf(spec.globalOptions), (std::vector<std::string>{"-h", "--help"}));

        const CommandSpec& help = spec.commands[1];
        QCOMPARE(help.positionals.size(), std::size_t(1));
        // help's COMMAND positional is offered the command names, in the order the commands are
        // listed.
        QCOMPARE(help.positionals[0].kind, ArgumentKind::Choices);
        QCOMPARE(help.positionals[0].choices, (std::vector<std::string>{"read", "help"}));
    }

    // Each shell's script has one branch per command, with the options of all its forms.
    void oneBranchPerCommand() {
        const CommandLineSpec spec = commandLineSpec(parseHelp(FormsHelp), formsDetails());
        // bash gets one case branch for "read" that offers the options of both forms, plus a "help
        // 0" branch that offers the command names.
        const QString bash = QString::fromStdString(bashCompletion(spec));
        QCOMPARE(bash.count("\"read\")"), 1);
        QVERIFY(bash.contains(
            "\"read\") _tool_words '--port -o --output --band --verify --report -h --help'"));
        QVERIFY(bash.contains("\"help 0\") _tool_words 'read help'"));
        const QString zsh = QString::fromStdString(zshCompletion(spec));
        // zsh has a single line that holds only indentation and "read)".
        QCOMPARE(zsh.count(QRegularExpression("^ +read\\)$", QRegularExpression::MultilineOption)),
                 1);
        const QString fish = QString::fromStdString(fishCompletion(spec));
        // fish lists each of read's options once under the condition that read is the command.
        QCOMPARE(fish.count("-n '__tool_is read' -l verify"), 1);
        QCOMPARE(fish.count("-n '__tool_is read' -l port"), 1);
    }

    // A command with its own help gets a subsection with all of it; what the program's
    // OPTIONS says in the same words is not said again.
    void manPageOfCommands() {
        // The man page built with each command's help gives every command its own .SS subsection.
        const QString page = QString::fromStdString(radio::docs::manPage(
            parseHelp(FormsHelp), {"tool", "tool 1.2", "2026-12-17"}, formsDetails()));
        const QStringList lines = page.split('\n');
        QCOMPARE(lines.count(".SS read"), 1);
        QCOMPARE(lines.count(".SS help"), 1);
        // read's subsection runs from its .SS line to the next .SS.
        const QString read = page.section(".SS read\n", 1).section(".SS ", 0, 0);
        QVERIFY(read.contains("\\fBtool\\fR \\fBread\\fR \\fB\\-\\-port\\fR \\fIP1\\fR"));
        QVERIFY(read.contains("read every radio into DIR"));
        // An option entry is a .TP paragraph: the bold name on one line and its description on the
        // next.
        QVERIFY(read.contains(".TP\n\\fB\\-\\-verify\\fR\nread it twice\n"));
        QVERIFY(read.contains("\\fIExample:\\fR"));
        QVERIFY(read.contains("the radio on the first adapter"));
        // "show this help" is given by FormsHelp, ReadHelp and HelpHelp, yet appears once: the
        // same words are not repeated.
        QCOMPARE(page.count("show this help"), 1);
        // Every form is still a line of the synopsis.
        QCOMPARE(page.section(".SH SYNOPSIS", 1).section(".SH ", 0, 0).count("\\fBread\\fR"), 2);
    }

    void argumentKinds_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("kind");
        // Rows are named from the option and argument, and the kind is stored as an int so the
        // column can use a type the test framework already knows.
        auto row = [](const char* o, const char* a, ArgumentKind k) {
            QTest::addRow("%s %s", o, a) << o << a << static_cast<int>(k);
        };
        // Either the option or the argument decides: PATH is a port after --port but any file
        // after --link; "report.JSON" is JSON despite its upper-case extension; "X.Y.Z" has dots
        // yet is no file.
        row("--config", "FILE", ArgumentKind::IniFile);
        row("--port", "PATH", ArgumentKind::Port);
        row("", "FILE", ArgumentKind::DataFile);
        row("-o", "OUT.csv", ArgumentKind::CsvFile);
        row("", "report.JSON", ArgumentKind::JsonFile);
        row("", "SETTINGS", ArgumentKind::JsonFile);
        row("--retry", "N", ArgumentKind::None);
        row("--firmware", "X.Y.Z", ArgumentKind::None);
        row("--save", "DIR", ArgumentKind::Directory);
        row("--link", "PATH", ArgumentKind::AnyFile);
        row("--esn", "ESN", ArgumentKind::None);
    }
    void argumentKinds() {
        QFETCH(QString, option);
        QFETCH(QString, argument);
        QFETCH(int, kind);
        QCOMPARE(static_cast<int>(argumentKind(option.toStdString(), argument.toStdString())),
                 kind);
    }
};

QTEST_GUILESS_MAIN(TestHelpDocs)
#include "test_help_docs.moc"
