// SPDX-License-Identifier: GPL-3.0-or-later
// radioprog-cli's help as a new user asks for it: for the program, and for each command in
// each of the ways people try (COMMAND --help, COMMAND -h after other arguments, help COMMAND).

#include "support/cli_run.h"

#include <QRegularExpression>
#include <QtTest>

using radio::test::Run;
using radio::test::runCli;

namespace {

const QStringList Commands{"show", "read",  "write", "info",    "check", "ports",
                           "export", "import", "diff", "apply", "history", "help"};

QStringList lines(const QByteArray& text) {
    return QString::fromUtf8(text).split('\n');
}

// The lines under a heading of the help, up to the next empty line.
QStringList section(const QByteArray& help, const QString& heading) {
    const QStringList all = lines(help);
    QStringList under;
    for (qsizetype i = all.indexOf(heading) + 1; i > 0 && i < all.size() && !all[i].isEmpty();
         ++i) {
        under << all[i];
    }
    return under;
}

// Every option a usage line names ("--port", "-o").
QStringList optionsIn(const QString& text) {
    static const QRegularExpression option(R"((?:^|[\s\[])(--?[a-z][\w-]*))");
    QStringList options;
    for (const auto& m : option.globalMatch(text)) {
        if (!options.contains(m.captured(1))) {
            options << m.captured(1);
        }
    }
    return options;
}

// The usage forms under "Usage:", each whole (a form too long for a line goes on at "[").
QStringList forms(const QByteArray& help) {
    QStringList forms;
    for (const QString& line : section(help, "Usage:")) {
        if (line.startsWith("  radioprog-cli ")) {
            forms << line.trimmed();
        } else if (line.startsWith("        [") && !forms.isEmpty()) {
            forms.last() += " " + line.trimmed();
        }
    }
    return forms;
}

} // namespace

class TestCliHelp : public QObject {
    Q_OBJECT

private slots:
    // Every way of asking gives the same help on standard output, with status 0, whatever
    // else the line holds and without a port or usable settings.
    void commandHelp_data() {
        QTest::addColumn<QString>("command");
        for (const QString& command : Commands) {
            QTest::newRow(qPrintable(command)) << command;
        }
    }
    void commandHelp() {
        QFETCH(QString, command);
        const Run asked = runCli({command, "--help"});
        QCOMPARE(asked.exitCode, 0);
        QVERIFY2(asked.err.isEmpty(), asked.err.constData());
        QList<QStringList> ways{
            QStringList{command, "-h"}, QStringList{"help", command},
            QStringList{"--config", "/nonexistent/Radio.INI", command, "--help"}};
        if (command != "help") {
            ways << QStringList{command, "--port", "/dev/nothing", "x.dat", "-h"};
        }
        for (const QStringList& args : ways) {
            const Run again = runCli(args);
            QVERIFY2(again.exitCode == 0 && again.err.isEmpty(),
                     qPrintable(args.join(' ') + ": " + again.err));
            QCOMPARE(again.out, asked.out);
        }

        // Each form of the command with what it does, each option on one line with its
        // description, and an example of the command.
        const QStringList usage = section(asked.out, "Usage:");
        QVERIFY2(!usage.isEmpty() && usage[0].startsWith("  radioprog-cli " + command),
                 asked.out.constData());
        QVERIFY2(usage.last().startsWith("      ") && !usage.last().trimmed().isEmpty(),
                 asked.out.constData());
        const QStringList options = section(asked.out, "Options:");
        QStringList described;
        static const QRegularExpression entry(R"(^  (-.*?\S)  +(\S.*)$)");
        for (const QString& line : options) {
            const auto m = entry.match(line);
            QVERIFY2(m.hasMatch(), qPrintable(line));
            described << optionsIn(m.captured(1));
        }
        QVERIFY(described.contains("--help") && described.contains("-h"));
        QVERIFY(!forms(asked.out).isEmpty());
        for (const QString& option : optionsIn(forms(asked.out).join(' '))) {
            QVERIFY2(described.contains(option), qPrintable(command + " " + option));
        }
        const QStringList example = section(asked.out, "Example:");
        QCOMPARE(example.size(), 2);
        QVERIFY2(example[0].startsWith("  radioprog-cli ") && example[0].contains(command),
                 qPrintable(example[0]));
    }

    // Every command of the program's help answers for itself, and each of its usage lines
    // (one radio or several) says what it does.
    void programHelpListsTheCommands() {
        const Run help = runCli({"--help"});
        QCOMPARE(help.exitCode, 0);
        const Run alone = runCli({"help"});
        QCOMPARE(alone.exitCode, 0);
        QCOMPARE(alone.out, help.out);

        const QStringList listed = section(help.out, "Commands:");
        QStringList names;
        for (qsizetype i = 0; i < listed.size(); ++i) {
            if (!listed[i].startsWith("  ") || listed[i].startsWith("   ")) {
                continue;
            }
            const QString name = listed[i].mid(2).section(' ', 0, 0);
            if (!names.contains(name)) {
                names << name;
            }
            // The next line at the description's depth, after any continuation of the usage.
            qsizetype j = i + 1;
            while (j < listed.size() && listed[j].startsWith("        [")) {
                ++j;
            }
            QVERIFY2(j < listed.size() && listed[j].startsWith("      ") &&
                         !listed[j].trimmed().startsWith('['),
                     qPrintable(listed[i]));
        }
        QCOMPARE(names, Commands);
        QCOMPARE(listed.filter(QRegularExpression("^  read ")).size(), 2);
        QCOMPARE(listed.filter(QRegularExpression("^  write ")).size(), 2);
    }

    void unknownHelpTopic_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("said");
        QTest::newRow("no such command") << QStringList{"help", "nosuch"} << "\"nosuch\"";
        QTest::newRow("two commands") << QStringList{"help", "read", "write"} << "one command";
    }
    void unknownHelpTopic() {
        QFETCH(QStringList, args);
        QFETCH(QString, said);
        const Run run = runCli(args);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.out.isEmpty());
        const QString err = QString::fromUtf8(run.err);
        QVERIFY2(err.contains(said), qPrintable(err));
        for (const QString& command : Commands) {
            QVERIFY2(err.contains(" " + command), qPrintable(err));
        }
    }

    // The options the help promises, the option the import is getting included.
    void replaceChannelsIsDescribed() {
        for (const char* command : {"import", "apply"}) {
            const Run help = runCli({command, "--help"});
            const QStringList options = section(help.out, "Options:");
            QVERIFY2(options.filter(QRegularExpression("^  --replace-channels  +\\S")).size() == 1,
                     help.out.constData());
            QVERIFY(forms(help.out)[0].endsWith(" [--replace-channels]"));
        }
    }

    // A command given wrong arguments names its own usage, from the same text as its help.
    void usageErrorsShowTheCommandsUsage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("show") << QStringList{"show"};
        QTest::newRow("export") << QStringList{"export"};
        QTest::newRow("diff") << QStringList{"diff", "a.dat"};
        QTest::newRow("apply") << QStringList{"apply", "a.dat"};
        QTest::newRow("history") << QStringList{"history", "--esn"};
    }
    void usageErrorsShowTheCommandsUsage() {
        QFETCH(QStringList, args);
        const Run run = runCli(args);
        QCOMPARE(run.exitCode, 2);
        const QString usage = forms(runCli({args[0], "--help"}).out)[0];
        QVERIFY2(QString::fromUtf8(run.err).startsWith("Usage: " + usage + "\n"),
                 run.err.constData());
    }
};

QTEST_GUILESS_MAIN(TestCliHelp)
#include "test_cli_help.moc"
