// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/default_image.h"
#include "core/data_file.h"
#include "support/random_config.h"
#include "support/test_paths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>

#include <algorithm>

using namespace radio;
using radio::test::binPath;

namespace {

// One finished run of the program: its exit code and the raw bytes it wrote to standard output and
// standard error. There is no default, so each value comes from cli.
struct Run {
    int exitCode;
    QByteArray out;
    QByteArray err;
};

// Each test runs the built radioprog-cli on data files in one temporary folder. That folder and
// the files made in initTestCase are shared by every test, so later tests can name them as
// default.dat, random.dat, stored.dat and scrambled.dat.
class TestCliConfig : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Path of the minimal settings file that initTestCase writes. cli passes it with --config on
    // every run.
    QString config;
    QString defaultFile;
    QString randomFile;

    // The arguments become "--config <config> <args...>". The input bytes go to standard input,
    // and the write channel is then closed so that a command reading "-" sees the end of its
    // document instead of waiting until the 30 s timeout.
    Run cli(QStringList args, const QByteArray& input = {}) {
        args.prepend(config);
        args.prepend("--config");
        QProcess process;
        process.start(binPath("radioprog-cli"), args);
        process.write(input);
        process.closeWriteChannel();
        process.waitForFinished(30000);
        return {process.exitCode(), process.readAllStandardOutput(),
                process.readAllStandardError()};
    }

    // Saves image under name in the shared folder and returns its path. A failed save stops the
    // whole run with qFatal, because every later comparison against that file would mean nothing.
    QString file(const QString& name, const RadioImage& image) {
        const QString path = dir.filePath(name);
        if (!saveImageFile(path.toStdString(), image).ok()) {
            qFatal("cannot write %s", qPrintable(path));
        }
        return path;
    }

    // Returns an empty array for a file that cannot be opened. A missing output therefore compares
    // as no bytes rather than failing here.
    static QByteArray bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    // Runs once before all tests. It writes the settings with CRLF line ends and builds the four
    // data files the other tests read: the default image, random and scrambled images from fixed
    // seeds, and stored.dat with the hand-set bytes described below.
    void initTestCase() {
        config = dir.filePath("Radio.INI");
        QFile ini(config);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Setup]\r\nSoftName=Test\r\nLang=0\r\n");
        ini.close();
        defaultFile = file("default.dat", defaultImage());
        randomFile = file("random.dat", test::randomConfigImage(11));
        // Bytes a radio or another program can leave: FSK IDs of other lengths and digits, a
        // 2-Tone decode entry with tone A and no tone B, and everything radio-wide scrambled.
        RadioImage stored = test::scrambledConfigImage(13);
        test::putBytes(stored, 0x1506, {0x1F, 0x2F, 0xFF, 0xFF});
        test::putBytes(stored, fskCallAddress(1), {0x00, 0x00, 0x00, 0x00});
        test::putBytes(stored, fskCallAddress(2), {0x0E, 0xFF, 0xFF, 0xFF});
        test::putBytes(stored, fskCallAddress(3), {0x5D, 0x25, 0x8E, 0xFF});
        test::putBytes(stored, 0x15A0, {0x27, 0x10, 0x00, 0x00});
        file("stored.dat", stored);
        file("scrambled.dat", test::scrambledConfigImage(14, 1.0));
    }

    // Two byte-identical files make diff exit 0 and print nothing on either stream.
    void diffOfEqualFilesIsEmpty() {
        const Run run = cli({"diff", defaultFile, file("copy.dat", defaultImage())});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.err, QByteArray());
    }

    // Five edits give five differences. The text form prints one line per field, with the raw byte
    // at 0x1F00 listed last as an address with hex old and new values. The JSON form has one
    // object per line, and paths are written as pointers such as "/options/squelch" instead of
    // "options.squelch". Exit 1 means the files differ.
    void diffOfAKnownChange() {
        RadioImage changed = defaultImage();
        changed.set(0x0FD3, 5);
        writeDtmfCode(changed, dtmfCallAddress(3), DtmfCodeCapacity, "1234");
        writeFrequency(changed, 12, Side::Rx, "145.5");
        createChannel(changed, 12);
        changed.set(0x1F00, 0x00);
        const QString other = file("changed.dat", changed);

        const Run text = cli({"diff", defaultFile, other});
        QCOMPARE(text.exitCode, 1);
        // SkipEmptyParts drops the empty piece after the final newline, so lines.size() is the
        // number of differences, which the JSON array must match.
        const QStringList lines = QString::fromUtf8(text.out).split('\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.contains("channel 12 rx: \"\" → 145.50000"), text.out.constData());
        QVERIFY(lines.contains("options.squelch: 3 → 5"));
        QVERIFY(lines.contains("dtmf.call_list[2]: \"\" → 1234"));
        QCOMPARE(lines.last(), "0x1F00: FF → 00");

        const Run json = cli({"diff", "--json", defaultFile, other});
        QCOMPARE(json.exitCode, 1);
        const QJsonArray list = QJsonDocument::fromJson(json.out).array();
        QCOMPARE(list.size(), lines.size());
        QCOMPARE(list.last().toObject(),
                 (QJsonObject{{"path", "0x1F00"}, {"old", "FF"}, {"new", "00"}}));
        QVERIFY(
            list.contains(QJsonObject{{"path", "/options/squelch"}, {"old", "3"}, {"new", "5"}}));
    }

    // 1 says the files differ, so a file that cannot be compared is 2, like a usage error.
    void diffRefusals_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("one file") << QStringList{"diff", "a.dat"} << "Usage: radioprog-cli diff";
        QTest::newRow("unknown option")
            << QStringList{"diff", "--all", "a.dat", "b.dat"} << "unknown option \"--all\"";
        QTest::newRow("missing file")
            << QStringList{"diff", "default.dat", "missing.dat"} << "missing.dat";
        QTest::newRow("not a data file")
            << QStringList{"diff", "default.dat", "Radio.INI"} << "Radio.INI";
    }
    // Every refusal exits 2, writes its message to standard error and prints nothing on standard
    // output.
    void diffRefusals() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // Names ending in .dat or .INI are turned into paths inside the shared folder. a.dat,
        // b.dat and missing.dat do not exist there, so the "one file" and "unknown option" rows
        // must be refused on their arguments before any file is opened.
        for (QString& arg : args) {
            if (arg.endsWith(".dat") || arg.endsWith(".INI")) {
                arg = dir.filePath(arg);
            }
        }
        const Run run = cli(args);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(message.toUtf8()), run.err.constData());
        QCOMPARE(run.out, QByteArray());
    }

    // show --json of one file, read from standard input, makes another show exactly the same.
    void applyRoundTripThroughStandardInput_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("onto");
        QTest::newRow("random onto default") << "random.dat"
                                             << "default.dat";
        QTest::newRow("default onto random") << "default.dat"
                                             << "random.dat";
        QTest::newRow("stored bytes onto scrambled") << "stored.dat"
                                                     << "scrambled.dat";
    }
    // The JSON that show prints for from is applied onto onto through standard input ("-"), and
    // show of the result must print exactly the same JSON.
    void applyRoundTripThroughStandardInput() {
        QFETCH(QString, from);
        QFETCH(QString, onto);
        const Run shown = cli({"show", "--json", dir.filePath(from)});
        QCOMPARE(shown.exitCode, 0);
        const QString out = dir.filePath("applied.dat");
        const Run applied = cli({"apply", dir.filePath(onto), "-", "-o", out}, shown.out);
        QVERIFY2(applied.exitCode == 0, applied.err.constData());
        QCOMPARE(cli({"show", "--json", out}).out, shown.out);
        // diff must report no difference exactly when the two files are equal byte for byte,
        // whichever way this row turns out.
        QCOMPARE(cli({"diff", dir.filePath(from), out}).exitCode == 0,
                 bytes(dir.filePath(from)) == bytes(out));
    }

    // A VFO and a channel as a radio or another program can leave them: VFO0's receive digits
    // cut short by a nibble that is no digit, and a minus shift past them; a channel off the
    // grid's steps with a busy lock of 3 and an Opt Signal of 6. show prints them, and apply
    // stores them back so that they show the same.
    void applyStoredChannelAndVfo() {
        RadioImage image = defaultImage();
        const std::size_t vfo = recordAddress(Vfo0Record);
        test::putBytes(image, vfo, {0xF0, 0x25, 0x99, 0x13});
        // Keeps the low six bits of the option byte and sets its top two bits to 01. For example,
        // 0xC5 becomes (0xC5 & 0x3F) | 0x40 = 0x45.
        image.set(vfo + OptionOffset,
                  static_cast<std::uint8_t>((image.at(vfo + OptionOffset) & 0x3F) | 0x40));
        test::putBytes(image, recordAddress(Vfo0Record + 1) + VhfShiftOffset,
                       {0x79, 0x04, 0x14, 0x00});
        writeFrequency(image, 7, Side::Rx, "145.01234");
        createChannel(image, 7);
        writeTransmit(image, 7, "145.98765");
        setOption(image, 7, ChannelField::BusyLock, 3);
        setOption(image, 7, ChannelField::OptSignal, 6);
        const QString from = file("records.dat", image);
        const Run shown = cli({"show", "--json", from});
        QCOMPARE(shown.exitCode, 0);
        const QJsonObject document = QJsonDocument::fromJson(shown.out).object();
        const QJsonObject vfo0 = document["vfos"].toArray()[0].toObject();
        QCOMPARE(vfo0["rx"].toString(), "1.39925");
        QCOMPARE(vfo0["tx"].toString(), "-0.00554");
        const QJsonArray channels = document["channels"].toArray();
        // The row is found by its "channel" value, not by its position in the array.
        const auto seven = std::find_if(channels.begin(), channels.end(), [](const auto& row) {
            return row.toObject()["channel"].toInt() == 7;
        });
        QVERIFY(seven != channels.end());
        QCOMPARE(seven->toObject()["rx"].toString(), "145.01234");
        QCOMPARE(seven->toObject()["tx"].toString(), "145.98765");
        const QString out = dir.filePath("records-applied.dat");
        // The document is applied onto the scrambled file, so the shown JSON can match only if the
        // document itself sets every value show prints.
        const Run applied =
            cli({"apply", dir.filePath("scrambled.dat"), "-", "-o", out}, shown.out);
        QVERIFY2(applied.exitCode == 0, applied.err.constData());
        QCOMPARE(cli({"show", "--json", out}).out, shown.out);
    }

    // A document naming only squelch and channel 0's name changes just those two things. diff then
    // lists exactly two lines, the channel line before the options line.
    void applyOfAPart() {
        const QString settings = dir.filePath("part.json");
        QFile f(settings);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"({"options": {"squelch": "5"}, "channels": [{"channel": 0, "name": "HOME"}]})");
        f.close();
        const QString out = dir.filePath("part.dat");
        const Run run = cli({"apply", defaultFile, settings, "-o", out});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(cli({"diff", defaultFile, out}).out,
                 QByteArray("channel 0 name: \"\" → HOME\noptions.squelch: 3 → 5\n"));
    }

    // A part that lists some channels deletes the others only when asked to.
    void applyOfAPartReplacingChannels() {
        const QString settings = dir.filePath("only.json");
        QFile f(settings);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"({"channels": [{"channel": 1}]})");
        f.close();
        const QString out = dir.filePath("only.dat");
        // With --replace-channels, channel 1 is the only channel left, and its row lists nothing
        // but its number.
        QCOMPARE(cli({"apply", defaultFile, settings, "-o", out, "--replace-channels"}).exitCode,
                 0);
        const QByteArray shown = cli({"show", "--json", out}).out;
        const QJsonArray channels = QJsonDocument::fromJson(shown).object()["channels"].toArray();
        QCOMPARE(channels.size(), 1);
        QCOMPARE(channels[0].toObject()["channel"].toInt(), 1);
    }

    // Every refusal is listed with its path and nothing is written, not even over an old file.
    void applyRefusedWritesNothing() {
        const QString out = dir.filePath("kept.dat");
        // kept.dat already holds an image from seed 12, so the test can show that a refused apply
        // leaves an existing output file untouched.
        const QByteArray old = bytes(file("kept.dat", test::randomConfigImage(12)));
        const QByteArray document =
            R"({"options": {"squelch": "12"}, "channels": [{"channel": 4, "rx": "520"}], "x": 1})";
        const Run run = cli({"apply", defaultFile, "-", "-o", out}, document);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(
            QString::fromUtf8(run.err).split('\n', Qt::SkipEmptyParts),
            (QStringList{"radioprog-cli apply: /x: unknown key",
                         "radioprog-cli apply: /channels/4/rx: \"520\": Frequency is out of "
                         "range.",
                         "radioprog-cli apply: /options/squelch: \"12\" is not in the list: "
                         "\"0\", \"1\", \"2\", \"3\", \"4\", \"5\", \"6\", \"7\", \"8\", \"9\"",
                         "radioprog-cli apply: nothing written"}));
        QCOMPARE(bytes(out), old);

        const QString fresh = dir.filePath("fresh.dat");
        // A document cut off mid-object also exits 1 and creates no output file.
        QCOMPARE(cli({"apply", defaultFile, "-", "-o", fresh}, "{\"options\": ").exitCode, 1);
        QVERIFY(!QFile::exists(fresh));
    }

    // A key given twice is refused with its path before anything is set.
    void applyRefusesAKeyGivenTwice() {
        // Both "options" keys sit in the same object. The error names the settings file and then
        // the pointer /options, and no output is created.
        const QString settings = dir.filePath("twice.json");
        QFile f(settings);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"({"options": {"squelch": "5"}, "options": {"beep": "Off"}})");
        f.close();
        const QString out = dir.filePath("twice.dat");
        const Run run = cli({"apply", defaultFile, settings, "-o", out});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(QString::fromUtf8(run.err),
                 "radioprog-cli apply: " + settings + ": /options: the key is given twice\n");
        QVERIFY(!QFile::exists(out));
    }

    // 200,000 keys are read and refused well within the helper's 30 s (they took 42-57 s when
    // each key was looked up among those before it); the first hundred are listed, the others
    // counted.
    void applyOfManyKeys() {
        QByteArray document = "{";
        // Builds {"k0":0,"k1":0,...,"k199999":0}. Only the first key has no leading comma.
        for (int i = 0; i < 200000; ++i) {
            document += (i ? ",\"k" : "\"k") + QByteArray::number(i) + "\":0";
        }
        document += "}";
        const QString out = dir.filePath("keys.dat");
        const Run run = cli({"apply", defaultFile, "-", "-o", out}, document);
        QCOMPARE(run.exitCode, 1);
        const QList<QByteArray> lines = run.err.trimmed().split('\n');
        // The 100 listed keys, one line counting the rest (200000 - 100 = 199900) and the "nothing
        // written" line make 102 lines.
        QCOMPARE(lines.size(), 102);
        QCOMPARE(lines[0], QByteArray("radioprog-cli apply: /k0: unknown key"));
        QCOMPARE(lines[100],
                 QByteArray("radioprog-cli apply: and 199900 more values that cannot be set"));
        QCOMPARE(lines[101], QByteArray("radioprog-cli apply: nothing written"));
        QVERIFY(!QFile::exists(out));
    }

    // Standard input that never ends is read only up to the 16 MiB limit: the program refuses
    // it in a bounded time, under a limit of its address space far above what that takes
    // (reading on until memory ran out took gigabytes).
    void applyStopsReadingEndlessStandardInput() {
        const QString out = dir.filePath("endless.dat");
        QProcess process;
        // /dev/zero never reaches end of file, so only the program's own size limit can end the
        // read.
        process.setStandardInputFile(QStringLiteral("/dev/zero"));
        // The modifier runs in the child between fork and exec, so the address-space cap applies
        // only to radioprog-cli.
        process.setChildProcessModifier([] {
#ifndef RADIOPROG_SANITIZED
            // (A sanitizer reserves terabytes of address space: there the time bound holds.)
            const rlim_t ceiling = rlim_t(1) << 30;
            const rlimit limit{ceiling, ceiling};
            setrlimit(RLIMIT_AS, &limit);
#endif
        });
        process.start(binPath("radioprog-cli"),
                      {"--config", config, "apply", defaultFile, "-", "-o", out});
        QVERIFY(process.waitForFinished(120000));
        // NormalExit shows the program stopped by itself and was not killed, as it would be by an
        // allocation failure under the cap.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(process.readAllStandardError(),
                 QByteArray("radioprog-cli apply: The document on standard input is too large "
                            "(more than 16 MiB).\n"));
        QVERIFY(!QFile::exists(out));
    }

    // Argument errors (no -o, an unknown option) exit 2. A settings or data file that cannot be
    // read exits 1.
    void applyUsage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("no output") << QStringList{"apply", "default.dat", "-"} << 2;
        QTest::newRow("unknown option")
            << QStringList{"apply", "default.dat", "-", "-o", "x.dat", "--force"} << 2;
        QTest::newRow("missing settings")
            << QStringList{"apply", "default.dat", "none.json", "-o", "x.dat"} << 1;
        QTest::newRow("missing data file")
            << QStringList{"apply", "none.dat", "-", "-o", "x.dat"} << 1;
    }
    void applyUsage() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        for (QString& arg : args) {
            if (arg.endsWith(".dat") || arg.endsWith(".json")) {
                arg = dir.filePath(arg);
            }
        }
        // Each row is given "{}" on standard input, a valid and empty document, so any failure
        // comes from the arguments or the named files. In every row, x.dat must not be created.
        const Run run = cli(args, "{}");
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY(!run.err.isEmpty());
        QVERIFY(!QFile::exists(dir.filePath("x.dat")));
    }
};

} // namespace

// Creates a QCoreApplication without a GUI and runs every private slot of TestCliConfig.
QTEST_GUILESS_MAIN(TestCliConfig)
#include "test_cli_config.moc"
