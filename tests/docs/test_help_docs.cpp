// SPDX-License-Identifier: GPL-3.0-or-later
#include "docs/completion.h"
#include "docs/help_text.h"
#include "docs/man_page.h"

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

} // namespace

class TestHelpDocs : public QObject {
    Q_OBJECT

private slots:
    void headingsEntriesAndParagraphs() {
        const HelpDocument help = parseHelp(CliHelp);
        QCOMPARE(help.usage.size(), std::size_t(1));
        QCOMPARE(help.usage[0], std::string("tool [--config FILE] COMMAND [ARGUMENTS]"));
        QCOMPARE(help.sections.size(), std::size_t(3));
        QCOMPARE(help.sections[0].title, std::string("Commands"));
        QCOMPARE(help.sections[1].title, std::string("Options"));
        QCOMPARE(help.sections[2].title, std::string("Exit status"));

        const auto& commands = help.sections[0].blocks;
        QCOMPARE(commands.size(), std::size_t(4));
        QCOMPARE(commands[1].term,
                 std::string("write --port P [--port P]... FILE [--verify] [--report OUT.json]"));
        QCOMPARE(commands[1].text,
                 std::string("write FILE to every radio; --verify reads it back"));

        const auto& options = help.sections[1].blocks;
        QCOMPARE(options.size(), std::size_t(4)); // three entries, then the text under them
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
        QCOMPARE(statuses[1].term, std::string("4"));
        QCOMPARE(statuses[1].text,
                 std::string("a write stopped after blocks went out (write it again)"));
    }

    // A program of a few options: its help has no headings.
    void withoutHeadings() {
        const HelpDocument gui = parseHelp("Usage: app [--config FILE]\n\n"
                                           "  --config FILE   the settings\n"
                                           "  --version       the version\n");
        QCOMPARE(gui.sections.size(), std::size_t(1));
        QCOMPARE(gui.sections[0].title, std::string(OptionsTitle));
        QCOMPARE(gui.sections[0].blocks.size(), std::size_t(2));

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
        const HelpDocument extra = parseHelp("Name:\na tool\n\nDescription:\nIt does things.\n\n"
                                             "Exit status:\n  9   never\n\n"
                                             "Files:\n  ~/.config/tool\n      the settings\n");
        const HelpDocument merged = mergeHelp(parseHelp(CliHelp), extra);
        std::vector<std::string> titles;
        for (const HelpSection& s : merged.sections) {
            titles.push_back(s.title);
        }
        QCOMPARE(titles, (std::vector<std::string>{"Description", "Commands", "Options",
                                                   "Exit status", "Name", "Files"}));
        QCOMPARE(merged.sections[3].blocks.back().term, std::string("9"));
        QCOMPARE(merged.section("files")->blocks[0].term, std::string("~/.config/tool"));
    }

    void manPage() {
        HelpDocument document =
            mergeHelp(parseHelp(CliHelp),
                      parseHelp("Name:\ndo things with radios\n\nExamples:\n  tool show a.dat\n"
                                "      .dat files \\ backslashes\n"));
        const QString page = QString::fromStdString(
            radio::docs::manPage(document, {"tool", "tool 1.2", "2026-12-17"}));
        const QStringList lines = page.split('\n');
        QVERIFY(lines.contains(R"(.TH "TOOL" "1" "2026-12-17" "tool 1.2" "User Commands")"));
        QVERIFY(lines.contains(R"(tool \- do things with radios)"));
        // The synopsis: the usage line, then one line per command.
        const auto synopsis = lines.indexOf(".SH SYNOPSIS");
        QCOMPARE(
            lines[synopsis + 1],
            QString(R"(\fBtool\fR [\fB\-\-config\fR \fIFILE\fR] \fICOMMAND\fR [\fIARGUMENTS\fR])"));
        QCOMPARE(
            lines[synopsis + 3],
            QString(R"(\fBtool\fR \fBshow\fR \fIFILE\fR [\fB\-\-json\fR] [\fB\-\-lang\fR en|zh])"));
        QVERIFY(lines.contains(
            R"(\fBtool\fR \fBimport\fR \fIFILE\fR \fIIN.csv\fR \fB\-o\fR \fIOUT\fR [\fB\-\-at\fR \fIN\fR])"));
        QVERIFY(lines.contains(R"(.SH "EXIT STATUS")"));
        // Options in running text are bold; other hyphens are still minus signs.
        QVERIFY(lines.contains(R"(write FILE to every radio; \fB\-\-verify\fR reads it back)"));
        QVERIFY(page.contains(
            R"(Radio commands: \fB\-\-band\fR 136\-174|400\-470|dual names the band.)"));
        // A line of text never starts a request, and a backslash is printed as one.
        QVERIFY(lines.contains(R"(\&.dat files \e backslashes)"));
        QVERIFY(lines.contains(R"(\fBtool\fR show a.dat)"));
        // The one-line description is the NAME section's, not a section of its own.
        QCOMPARE(lines.count(".SH NAME"), 1);
        QCOMPARE(page.count("do things with radios"), 1);
    }

    // A usage too long for one line goes on, deeper, at its next option in brackets; the
    // lines after it are its text.
    void wrappedUsage() {
        const HelpDocument help = parseHelp("Commands:\n"
                                            "  write FILE [--verify]\n"
                                            "        [--per-radio T.csv [--allow-missing]]\n"
                                            "      write FILE;\n"
                                            "      [--verify] reads it back\n");
        const HelpBlock& write = help.sections[0].blocks[0];
        QCOMPARE(write.term,
                 std::string("write FILE [--verify] [--per-radio T.csv [--allow-missing]]"));
        QCOMPARE(write.text, std::string("write FILE; [--verify] reads it back"));
        const CommandLineSpec spec = commandLineSpec(help);
        const CommandSpec& command = spec.commands[0];
        QCOMPARE(command.options.size(), std::size_t(3));
        QCOMPARE(command.options[1].kind, ArgumentKind::CsvFile);
        QCOMPARE(command.options[2].names, std::vector<std::string>{"--allow-missing"});
    }

    void commandLine() {
        const CommandLineSpec spec = commandLineSpec(parseHelp(CliHelp));
        QCOMPARE(spec.program, std::string("tool"));

        std::vector<std::vector<std::string>> globals;
        for (const OptionSpec& o : spec.globalOptions) {
            globals.push_back(o.names);
        }
        // -o is a command's option: its commands' usage names it.
        QCOMPARE(globals, (std::vector<std::vector<std::string>>{{"--config"}, {"-h", "--help"}}));
        QCOMPARE(spec.globalOptions[0].kind, ArgumentKind::IniFile);
        QVERIFY(spec.globalOptions[0].description.starts_with("read the settings"));

        QCOMPARE(spec.commands.size(), std::size_t(4));
        const CommandSpec& show = spec.commands[0];
        QCOMPARE(show.options[1].names, std::vector<std::string>{"--lang"});
        QCOMPARE(show.options[1].kind, ArgumentKind::Choices);
        QCOMPARE(show.options[1].choices, (std::vector<std::string>{"en", "zh"}));
        QCOMPARE(show.positionals[0].kind, ArgumentKind::DataFile);

        const CommandSpec& write = spec.commands[1];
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
        QCOMPARE(import.positionals.size(), std::size_t(2));
        QCOMPARE(import.positionals[1].kind, ArgumentKind::CsvFile);
        // The alias and description come from the entry of -o under Options.
        QCOMPARE(import.options[0].names, (std::vector<std::string>{"-o", "--output"}));
        QCOMPARE(import.options[0].argument, std::string("OUT"));
        QCOMPARE(import.options[0].kind, ArgumentKind::DataFile);
        QCOMPARE(import.options[0].description, std::string("the file a command writes"));
        QCOMPARE(import.options[1].kind, ArgumentKind::None);

        // The words of --band are given only in the running text.
        const CommandSpec& history = spec.commands[3];
        QCOMPARE(history.summary, std::string("list what was read and written"));
        QCOMPARE(history.options[0].choices,
                 (std::vector<std::string>{"136-174", "400-470", "dual"}));
    }

    void argumentKinds_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("kind");
        auto row = [](const char* o, const char* a, ArgumentKind k) {
            QTest::addRow("%s %s", o, a) << o << a << static_cast<int>(k);
        };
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
