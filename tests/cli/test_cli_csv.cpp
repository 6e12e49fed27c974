// SPDX-License-Identifier: GPL-3.0-or-later
#include "../support/cli_run.h"
#include "channels/channel_csv.h"
#include "channels/channel_record.h"
#include "core/data_file.h"
#include "support/test_paths.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace radio;
using radio::test::fileBytes;
using radio::test::Run;
using radio::test::runCli;
using radio::test::binPath;
using radio::test::sourcePath;

namespace {

// Dual band with channels 0-2 in use and channel 150 holding what --at must not touch.
RadioImage sampleImage() {
    // Every byte starts at 0xFF, then the 64 bytes at ChannelUsedMapBase are zeroed, so only the
    // channels created below count as in use. Band code 2 here matches the BandState the export
    // test builds.
    RadioImage image;
    image.fill(0, RadioImage::Size, 0xFF);
    image.fill(ChannelUsedMapBase, 64, 0x00);
    writeBandLimits(image, bandLimitsOfCode(2));
    const char* rx[] = {"145.65", "438.65", "446.00625"};
    for (int n = 0; n < 3; ++n) {
        writeFrequency(image, n, Side::Rx, rx[n]);
        createChannel(image, n);
        writeTransmit(image, n, rx[n]);
    }
    // Written after the loop, this gives channel 0 a split of 145.65 − 145.05 = 0.6 below receive,
    // which the export shows as Duplex "-" and Offset 0.600000.
    writeTransmit(image, 0, "145.05");
    writeTone(image, 0, ToneSide::Encode, "88.5");
    // The comma in the name forces the CSV writer to quote the field, as the row checked in
    // exportAndImportBack expects.
    writeChName(image, 0, "RPT,1");
    setOption(image, 2, ChannelField::PttId, 2);
    // Channel 150 is the fourth used channel. It sits outside the rows the sample lists place, so
    // any plain import must leave its name "KEEP" as it is.
    writeFrequency(image, 150, Side::Rx, "150");
    createChannel(image, 150);
    writeChName(image, 150, "KEEP");
    return image;
}

} // namespace

// All slots share one temporary directory, settings file and base image. QtTest runs initTestCase
// before the other slots, so each slot can rely on those files existing.
class TestCliCsv : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString config;
    QString data;

    QString path(const char* name) const { return dir.filePath(name); }

private slots:
    void initTestCase() {
        config = path("Radio.INI");
        QFile ini(config);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // A minimal settings file with CRLF line ends, passed with --config on every run so no
        // user settings are read.
        ini.write("[Setup]\r\nSoftName=Test\r\nLang=0\r\n");
        ini.close();
        data = path("radio.dat");
        // The base image every import starts from and every export reads.
        QVERIFY(saveImageFile(data.toStdString(), sampleImage()).ok());
    }

    // Standard output and -o give the same text, the codec's; a CSV imported into a copy
    // exports again the same.
    void exportAndImportBack() {
        const Run shown = runCli({"--config", config, "export", data});
        QCOMPARE(shown.exitCode, 0);
        QVERIFY(shown.err.isEmpty());
        BandState band;
        band.setCode(2);
        // The command's output must equal the library codec's text byte for byte, with the band
        // set to code 2 as in sampleImage.
        QCOMPARE(shown.out.toStdString(), exportChannelsCsv(sampleImage(), band));
        QVERIFY(shown.out.startsWith("Location,Name,Frequency,Duplex,Offset,Tone,"));
        QVERIFY(shown.out.contains("\r\n0,\"RPT,1\",145.650000,-,0.600000,Tone,88.5,"));

        const Run saved = runCli({"--config", config, "export", data, "-o", path("out.csv")});
        QCOMPARE(saved.exitCode, 0);
        // With -o the CSV goes only to the file, and standard output stays empty.
        QVERIFY(saved.out.isEmpty());
        QCOMPARE(fileBytes(path("out.csv")), shown.out);

        // Into a file whose channels are all empty: the same channels come back.
        RadioImage blank = sampleImage();
        for (int n = 0; n < ChannelCount; ++n) {
            eraseChannel(blank, n);
        }
        // eraseChannel alone is not relied on to clear the used map, so it is zeroed again, as in
        // sampleImage.
        blank.fill(ChannelUsedMapBase, 64, 0x00);
        QVERIFY(saveImageFile(path("blank.dat").toStdString(), blank).ok());
        const Run imported = runCli({"--config", config, "import", path("blank.dat"),
                                     path("out.csv"), "-o", path("back.dat")});
        QCOMPARE(imported.exitCode, 0);
        // Four rows come from channels 0, 1, 2 and 150. Each lands on an empty channel, so all
        // four count as changed.
        QVERIFY2(imported.err.contains("4 rows imported, 4 channels changed, 0 rows refused."),
                 imported.err.constData());
        const Run again = runCli({"--config", config, "export", path("back.dat")});
        // The round trip holds only if the import restored every field the export writes.
        QCOMPARE(again.out, shown.out);
    }

    // A real list with two rows outside the bands: reported on standard error with line and
    // column, exit status 1, the rest written; with --strict nothing is written.
    void refusedRows() {
        const QString csv = sourcePath("tests/channels/data/winlink.csv");
        const QString out = path("winlink.dat");
        const Run run = runCli({"--config", config, "import", data, csv, "-o", out});
        // One refused row makes the status 1, yet the file is still written, as the reads below
        // show.
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("winlink.csv: line 12, Frequency: Frequency is out of range. "
                                  "The row is not imported: channel 11 stays empty.\n"),
                 run.err.constData());
        // The powers in watts, said once for the file.
        QCOMPARE(run.err.count("Powers in watts"), 1);
        // The watt notice is given once and counts the 21 rows it applied to, not one notice per
        // row.
        QVERIFY(run.err.contains("5.0W as High on 21 rows."));
        QVERIFY(run.err.contains("winlink.csv: line 24, Frequency:"));
        QVERIFY(run.err.contains("21 rows imported, 21 channels changed, 2 rows refused."));
        RadioImage image;
        QVERIFY(loadImageFile(out.toStdString(), image).ok());
        QCOMPARE(readChName(image, 1), std::string("Bcn A"));
        QCOMPARE(readFrequency(image, 22, Side::Rx), std::string("440.85000"));
        QCOMPARE(readChName(image, 150), std::string("KEEP"));

        const QString strictOut = path("strict.dat");
        const Run strict =
            runCli({"--config", config, "import", data, csv, "-o", strictOut, "--strict"});
        QCOMPARE(strict.exitCode, 1);
        QVERIFY(strict.err.contains("Nothing was written (--strict)."));
        // Under --strict any refusal means no output file is created at all.
        QVERIFY(!QFile::exists(strictOut));

        // --strict with nothing refused writes as usual.
        const Run clean =
            runCli({"--config", config, "import", data, sourcePath("tests/channels/data/murs.csv"),
                    "-o", strictOut, "--strict"});
        QCOMPARE(clean.exitCode, 0);
        QVERIFY(QFile::exists(strictOut));

        // --replace-channels: the list is all the channels there are; channel 150 kept above
        // is gone, and the refused rows' channels stay empty.
        const QString whole = path("whole.dat");
        const Run replaced =
            runCli({"--config", config, "import", data, csv, "-o", whole, "--replace-channels"});
        QCOMPARE(replaced.exitCode, 1);
        QVERIFY2(replaced.err.contains("The row is not imported: channel 11 stays empty."),
                 replaced.err.constData());
        QVERIFY(loadImageFile(whole.toStdString(), image).ok());
        int inUse = 0;
        for (int n = 0; n < ChannelCount; ++n) {
            inUse += isChannelInUse(image, n) ? 1 : 0;
        }
        // Only the 21 imported rows remain in use. The base image's channels, including 150, are
        // cleared.
        QCOMPARE(inUse, 21);
        QVERIFY(!isChannelInUse(image, 150));
    }

    // --at puts the rows on channels from N on, whatever their Location says.
    void fromChannel() {
        const QString out = path("at.dat");
        const Run run =
            runCli({"--config", config, "import", data, sourcePath("tests/channels/data/murs.csv"),
                    "-o", out, "--at", "196"});
        QCOMPARE(run.exitCode, 1); // the fifth row finds no channel after 199
        QVERIFY2(run.err.contains("line 6, Location: No channel is left after 199."),
                 run.err.constData());
        RadioImage image;
        QVERIFY(loadImageFile(out.toStdString(), image).ok());
        QCOMPARE(readFrequency(image, 196, Side::Rx), std::string("151.82000"));
        QCOMPARE(readChName(image, 199), std::string("BlueDo"));
        // Under --at the Location column is ignored, so channel 1 stays empty. Channel 0 keeps the
        // base image's name.
        QCOMPARE(readChName(image, 1), std::string()); // Location 1 is not used
        QCOMPARE(readChName(image, 0), std::string("RPT,1"));
    }

    // None of these files need to exist, because each case must fail as a usage error (2) and not
    // as an unusable file (1).
    void badArguments_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("export without a file") << QStringList{"export"};
        QTest::newRow("export with two files") << QStringList{"export", "a.dat", "b.dat"};
        QTest::newRow("export -o without a name") << QStringList{"export", "a.dat", "-o"};
        QTest::newRow("import without -o") << QStringList{"import", "a.dat", "b.csv"};
        QTest::newRow("import with one file") << QStringList{"import", "a.dat", "-o", "c.dat"};
        // 200 is one past the last channel, 199.
        QTest::newRow("--at past the channels")
            << QStringList{"import", "a.dat", "b.csv", "-o", "c.dat", "--at", "200"};
        QTest::newRow("--at not a number")
            << QStringList{"import", "a.dat", "b.csv", "-o", "c.dat", "--at", "x"};
        QTest::newRow("unknown option")
            << QStringList{"import", "a.dat", "b.csv", "-o", "c.dat", "--loose"};
    }
    void badArguments() {
        QFETCH(QStringList, args);
        const Run run = runCli(QStringList{"--config", config} + args);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(!run.err.isEmpty());
    }

    // Files that cannot be used: a message and status 1, nothing written.
    void unusableFiles() {
        QFile bad(path("bad.csv"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // The header has no Frequency column, so the whole file is refused before any row is read.
        bad.write("Location,Name\n1,A\n");
        bad.close();
        const QString out = path("never.dat");
        const Run noColumn =
            runCli({"--config", config, "import", data, path("bad.csv"), "-o", out});
        QCOMPARE(noColumn.exitCode, 1);
        QVERIFY(noColumn.err.contains("Frequency"));
        const Run missing =
            runCli({"--config", config, "import", data, path("missing.csv"), "-o", out});
        QCOMPARE(missing.exitCode, 1);
        QVERIFY(!missing.err.isEmpty());
        QVERIFY(!QFile::exists(out));
        // An output name that is a directory cannot be opened for writing.
        const Run folder = runCli({"--config", config, "export", data, "-o", dir.path()});
        QCOMPARE(folder.exitCode, 1);
        QVERIFY(!folder.err.isEmpty());

        QProcess full;
        // On Linux every write to /dev/full fails, so the export must notice the failed write and
        // report it rather than exit 0.
        full.setStandardOutputFile(QStringLiteral("/dev/full"));
        full.start(binPath("radioprog-cli"),
                   {"--config", config, "export", data});
        QVERIFY(full.waitForFinished(30000));
        QCOMPARE(full.exitCode(), 1);
        QVERIFY(full.readAllStandardError().contains("cannot write to standard output"));
    }
};

QTEST_GUILESS_MAIN(TestCliCsv)
#include "test_cli_csv.moc"
