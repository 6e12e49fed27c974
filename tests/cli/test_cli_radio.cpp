// SPDX-License-Identifier: GPL-3.0-or-later
// radioprog-cli read, write, info and ports as a user runs them, against the virtual radio on
// a pseudo-terminal (in this process, or the radioprog-sim program).

#include "channels/channel_rows.h"
#include "channels/default_image.h"
#include "core/data_file.h"
#include "core/frequency.h"
#include "link/clone_frames.h"
#include "sim/pty_radio.h"
#include "support/test_paths.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace radio;
using radio::test::binPath;

namespace {

// The result of one finished program run: its exit code, and all it wrote to standard output and
// standard error decoded as UTF-8. The tests match these against the messages a user would see.
struct Run {
    int exitCode;
    QString out;
    QString err;
};

// Each instance owns a fresh temporary folder for the settings file, the output files and the data
// and runtime folders the programs are pointed at. So repeated tests never see each other's
// backups or virtual-radio sessions, and the folder is removed when the fixture is destroyed.
class CliFixture {
public:
    // Short polls by default, with a second for a reply and for a pause inside one: a virtual
    // radio the scheduler of a busy machine holds back is late as no radio is. A paced one
    // needs the shipped budget (a block read takes 25 ms at 9600 baud). portName lands in
    // PortName.
    explicit CliFixture(const std::string& portName = {}, int interval = 10, int count = 100) {
        // The settings file is written under a [Setup] section with CRLF line ends. Every run
        // passes it through --config, so the programs never read a user's own settings. The paced
        // tests pass 30 and 70 here in place of 10 and 100.
        std::ofstream ini(path("Radio.INI").toStdString(), std::ios::binary);
        ini << "[Setup]\r\nSoftName=RadioProg\r\nLang=0\r\nPort=1\r\nComInterval[ms]=" << interval
            << "\r\nComRecvCount =" << count << "\r\nComStallTime[ms]=1000\r\n";
        // PortName is written only when a name is given. portNameFromSettingsAndPortsList relies
        // on it to run info with no --port, and the "no port anywhere" usage row relies on its
        // absence.
        if (!portName.empty()) {
            ini << "PortName=" << portName << "\r\n";
        }
    }
    // Joins a name onto the temporary folder. path("") gives the folder itself, which tests use as
    // a working folder so that a bare port name is looked up there.
    QString path(const QString& name) const { return dir_.filePath(name); }
    // Where the programs keep their backups: the fixture's own data folder; the virtual radios
    // started with this environment are listed in its own session folder.
    QString backups() const { return path("data/radioprog/backups"); }
    // Starts from the test's own environment and moves only the two XDG folders into the fixture.
    // XDG_DATA_HOME decides where backups() lies, and XDG_RUNTIME_DIR decides where virtual radios
    // list their sessions for the ports command. Processes started without this environment use
    // the caller's folders.
    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", path("data"));
        environment.insert("XDG_RUNTIME_DIR", path("run"));
        return environment;
    }

    // Runs a program to completion with --config and the fixture's settings file placed before the
    // arguments under test. An empty working folder leaves the child in the test's current folder.
    // The wait allows up to 60 seconds, and both outputs are read only after it returns.
    Run run(const QStringList& args, const QString& program = binPath("radioprog-cli"),
            const QString& workingFolder = {}) const {
        QProcess process;
        process.setWorkingDirectory(workingFolder);
        process.setProcessEnvironment(environment());
        process.start(program, QStringList{"--config", path("Radio.INI")} + args);
        process.waitForFinished(60000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

private:
    QTemporaryDir dir_;
};

// Builds an image that differs from the default in most bytes, so a read, write or backup that
// drops or misplaces a block shows up in a byte comparison. Each of the 384 records of 16 bytes
// gets seed + record + 3 × byte, kept to 8 bits. For example, seed 0x21, record 1, byte 2 gives
// 0x21 + 1 + 6 = 0x28. The twelve records 237 through 248 keep the default image's bytes.
RadioImage patterned(std::uint8_t seed) {
    RadioImage image = defaultImage();
    for (int k = 0; k < 384; ++k) {
        if (k < 237 || k > 248) {
            for (int i = 0; i < 16; ++i) {
                image.set(static_cast<std::size_t>(k * 16 + i),
                          static_cast<std::uint8_t>(seed + k + i * 3));
            }
        }
    }
    return image;
}

// Reads a whole file for comparison. A file that cannot be opened gives an empty array, so it
// never compares equal to "keep me".
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Replaces a file's contents, creating the file if it is absent. Tests use it to plant "keep me"
// in an output file and to put a plain file where a folder is expected.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

} // namespace

// Each slot drives radioprog-cli or radioprog-sim as a separate process. It judges the run only by
// exit status, printed text, files on disk and the virtual radio's memory. The tables expect these
// exit statuses: 0 for success, 2 for a usage error, 3 for a model or band mismatch, 4 for a
// partly written radio, 5 for a failed or cancelled verify, and 1 for other failures.
class TestCliRadio : public QObject {
    Q_OBJECT

private slots:
    // The radio runs in this process with 0 as its last argument, as --baud 0 does for
    // radioprog-sim, so blocks move without serial pacing. Its memory is the default image, so a
    // full read must reproduce it exactly.
    void readWriteInfo() {
        const RadioImage radioMemory = defaultImage();
        // The identity fields show up in info below: the second as Firmware Version, the third as
        // Hardware Version, and the empty ESN as "ESN: " with nothing after it.
        sim::PtyRadio radio(radioMemory, {0, "4.5.6", "1.2.3", {}}, 0);
        QVERIFY(radio.open().ok());
        CliFixture cli;
        const QString port = QString::fromStdString(radio.path());

        // Standard output carries only the final result line. The progress lines and the backup
        // notice go to standard error, so a script can capture the result alone.
        const Run read = cli.run({"read", "--port", port, "-o", cli.path("radio.dat")});
        QCOMPARE(read.exitCode, 0);
        QCOMPARE(read.out, QString("Reading Complete!\n"));
        // Percentage lines off a terminal, then where the backup went.
        QVERIFY2(read.err.contains("100%\nradioprog-cli: Backup saved: " + cli.backups() + "/"),
                 qPrintable(read.err));
        RadioImage got;
        QVERIFY(loadImageFile(cli.path("radio.dat").toStdString(), got).ok());
        QVERIFY(got == radioMemory);

        // The file's current channel byte is replaced by the lowest channel in use.
        RadioImage file = defaultImage();
        // 0x0C80 is the first byte of record 200 (200 × 16 = 3200 = 0x0C80). It is expected to
        // arrive unchanged, while the byte at 0x0E18 is expected to be replaced.
        file.set(0x0E18, 0xC7);
        file.set(0x0C80, 0x5A); // outside the channel records, which go as the grid shows them
        QVERIFY(saveImageFile(cli.path("out.dat").toStdString(), file).ok());
        const Run write = cli.run({"write", "--port", port, cli.path("out.dat")});
        QCOMPARE(write.exitCode, 0);
        QCOMPARE(write.out, QString("Write Successful!\n"));
        const RadioImage after = radio.memory();
        // The comparison below needs a real channel number, since a byte read back from the radio
        // can never equal a negative value.
        QVERIFY(lowestChannelInUse(file) >= 0);
        QCOMPARE(int(after.at(0x0E18)), lowestChannelInUse(file));
        QCOMPARE(after.at(0x0C80), file.at(0x0C80));

        const Run info = cli.run({"info", "--port", port});
        QCOMPARE(info.exitCode, 0);
        QCOMPARE(info.out, QString("ESN: \nFirmware Version: 4.5.6\nHardware Version: 1.2.3\n"
                                   "Band: 136-174 & 400-470\n"));
    }

    // A radio of each band configuration (radioprog-sim --band) is read and identified without
    // being told its band, and with --band naming it; naming another band is "Model Error!".
    void everyBandConfiguration_data() {
        // Columns: the value given to radioprog-sim --band, the band code readBandLimits should
        // find in the image read, and a --band value naming a configuration the radio does not
        // have.
        QTest::addColumn<QString>("simBand");
        QTest::addColumn<int>("bandCode");
        QTest::addColumn<QString>("otherBand");
        // Each row's otherBand is one the simulated radio lacks: "dual" for VHF only, the VHF
        // range for UHF only, and the UHF range alone for the radio with both.
        QTest::newRow("VHF only") << "1" << 0 << "dual";
        QTest::newRow("UHF only") << "2" << 1 << "136-174";
        QTest::newRow("both") << "3" << 2 << "400-470";
    }
    void everyBandConfiguration() {
        QFETCH(QString, simBand);
        QFETCH(int, bandCode);
        QFETCH(QString, otherBand);
        CliFixture cli;
        // radioprog-sim runs unpaced and prints its terminal path as its first line, which is read
        // once data is ready. It gets the test's own environment rather than the fixture's.
        QProcess sim;
        sim.start(binPath("radioprog-sim"),
                  {"--baud", "0", "--band", simBand});
        QVERIFY(sim.waitForReadyRead(5000));
        const QString port = QString::fromUtf8(sim.readLine()).trimmed();
        // The text info prints on its Band line for this code, which --band also accepts.
        const QString bandText = QString::fromStdString(bandListText(bandCode));

        const Run read = cli.run({"read", "--port", port, "-o", cli.path("radio.dat")});
        QVERIFY2(read.exitCode == 0, qPrintable(read.err));
        RadioImage got;
        QVERIFY(loadImageFile(cli.path("radio.dat").toStdString(), got).ok());
        // The band is taken from the image itself, so the check holds even though no --band was
        // given.
        QCOMPARE(readBandLimits(got).code, bandCode);

        const Run info = cli.run({"info", "--port", port});
        QVERIFY2(info.exitCode == 0, qPrintable(info.err));
        QVERIFY(info.out.endsWith("Band: " + bandText + "\n"));

        // For the radio with both bands, "dual" is passed instead of the band-list text, so that
        // name is checked as well. A read with the correct --band must give a file identical byte
        // for byte to the read without it.
        const QString named = bandCode == 2 ? "dual" : bandText;
        QCOMPARE(cli.run({"info", "--port", port, "--band", named}).exitCode, 0);
        QCOMPARE(cli.run({"read", "--port", port, "--band", named, "-o", cli.path("again.dat")})
                     .exitCode,
                 0);
        QCOMPARE(fileBytes(cli.path("again.dat")), fileBytes(cli.path("radio.dat")));

        // "keep me" is planted before the mismatched read. Finding it afterwards shows that the
        // refused read leaves the existing file untouched, not truncated, on top of exiting with
        // 3.
        writeFile(cli.path("radio.dat"), "keep me");
        const Run other =
            cli.run({"read", "--port", port, "--band", otherBand, "-o", cli.path("radio.dat")});
        QCOMPARE(other.exitCode, 3);
        QVERIFY(other.err.contains("Model Error!"));
        QCOMPARE(fileBytes(cli.path("radio.dat")), QByteArray("keep me"));

        // The simulator is stopped here explicitly. If a check above fails first, QProcess's
        // destructor ends it.
        sim.terminate();
        QVERIFY(sim.waitForFinished(5000));
    }

    void outcomes_data() {
        // Columns: the subcommand, a fault spec for sim::parseFault (empty for none), the radio's
        // band field, whether the model byte is changed, the --retry count, and the expected exit
        // status and standard-error text, matched as a substring.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("band");
        QTest::addColumn<bool>("otherModel");
        QTest::addColumn<int>("retries");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("model") << "read"
                               << "" << 0 << true << 0 << 3 << "Model Error!";
        QTest::newRow("band") << "write"
                              << "" << 1 << false << 0 << 3 << "Frequency not match!";
        // A silent radio with --retry 1 is retried, as "Retrying." shows. It still ends with
        // status 1 and advice to check power and programming mode.
        QTest::newRow("no answer, one retry")
            << "read"
            << "silent" << 0 << false << 1 << 1
            << "Connection Fail! Retrying.\nradioprog-cli: The handshake: no reply at all.\n"
               "radioprog-cli: Check that the radio is switched on and in programming mode";
        // drop@50 loses one reply. The message numbers blocks from 1, so fault index 50 is "Block
        // 51", at 50 × 16 = 0x0320. With one retry the read still ends with status 0.
        QTest::newRow("dropped reply, retried")
            << "read"
            << "drop@50" << 0 << false << 1 << 0
            << "Connection Fail! Retrying.\nradioprog-cli: Block 51 of 383 (0x0320): no reply at "
               "all.\n";
        // With --retry 0 the advice mentions --retry. The "nak" fault gives a handshake reply with
        // wrong bytes, not silence, so the cable advice is printed instead of the power advice.
        QTest::newRow("info, no answer")
            << "info"
            << "nak" << 0 << false << 0 << 1
            << "Connection Fail!\nradioprog-cli: The handshake: the reply's bytes were wrong.\n"
               "radioprog-cli: A loose or noisy cable garbles replies: check the cable, then "
               "retry.\nradioprog-cli: --retry N tries again by itself, up to N times.\n";
        // Once a block went out the radio holds part of the new data: its own exit status.
        // The radio stores a block before it answers, so the unanswered one counts too.
        QTest::newRow("write stalled at block 100")
            << "write"
            << "stall@100" << 0 << false << 0 << 4
            << "radioprog-cli: The write did not complete after 101 blocks were written: the "
               "radio holds part of the new data and must be written again before use.\n";
        // The fault index counts records, and the skipped records 237 to 248 lie below 300. So 300
        // − 12 = 288 blocks were answered, and the unanswered one makes 289, just as stall@100
        // gives 100 + 1 = 101. The retry does not save the write: the status stays 4.
        QTest::newRow("write hung up at block 300, retried")
            << "write"
            << "hangup@300" << 0 << false << 1 << 4
            << "after 289 blocks were written"; // blocks 237-248 are not written
        // stall@0 fails on the very first block, yet the status is 4 and one block counts as
        // written. The connection advice comes first and the partial-write warning last.
        QTest::newRow("write failed at its first block")
            << "write"
            << "stall@0" << 0 << false << 0 << 4
            << "Connection Fail!\nradioprog-cli: Block 1 of 370 (0x0000): no reply at all.\n"
               "radioprog-cli: The radio stopped answering: check the cable and the radio's "
               "battery, then retry.\nradioprog-cli: --retry N tries again by itself, up to N "
               "times.\nradioprog-cli: The write did not complete after 1 block was written";
        // A "nak" during the handshake stops the write before any block goes out, so the radio is
        // unchanged and the status is 1, not 4.
        QTest::newRow("write refused before any block")
            << "write"
            << "nak" << 0 << false << 0 << 1
            << "Connection Fail!\nradioprog-cli: The handshake: the reply's bytes were wrong.\n";
    }
    // Builds a radio in this process with the row's band and fault. It writes "keep me" into
    // radio.dat and the default image into in.dat, then runs the subcommand with --retry. read
    // writes to radio.dat, write sends in.dat, and info takes no file.
    void outcomes() {
        QFETCH(QString, command);
        QFETCH(QString, fault);
        QFETCH(int, band);
        QFETCH(bool, otherModel);
        QFETCH(int, retries);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        RadioImage memory = defaultImage();
        if (otherModel) {
            // A byte other than the default's at ModelAddress makes the radio report a different
            // model, for the "model" row.
            memory.set(ModelAddress, 0x99);
        }
        // The fields are, in order: band, the two version strings, and the fault, which parseFault
        // fills in next. A spec it cannot parse fails the test before any radio starts.
        sim::RadioConfig config{band, "1.0.0", "1.0.0", {}};
        if (!fault.isEmpty()) {
            QVERIFY(sim::parseFault(fault.toStdString(), config.fault).ok());
        }
        sim::PtyRadio radio(memory, config, 0);
        QVERIFY(radio.open().ok());
        CliFixture cli;
        writeFile(cli.path("radio.dat"), "keep me");
        QVERIFY(saveImageFile(cli.path("in.dat").toStdString(), defaultImage()).ok());
        QStringList args{command, "--port", QString::fromStdString(radio.path()), "--retry",
                         QString::number(retries)};
        // Only a read names radio.dat as its output, so the check at the end holds for every
        // failing row, read or not.
        args << (command == "read"    ? QStringList{"-o", cli.path("radio.dat")}
                 : command == "write" ? QStringList{cli.path("in.dat")}
                                      : QStringList{});
        const Run run = cli.run(args);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // Whatever failed, radio.dat still holds "keep me": a failed read never replaces the file
        // it was asked to write.
        if (exitCode != 0) {
            QCOMPARE(fileBytes(cli.path("radio.dat")), QByteArray("keep me"));
        }
    }

    // A completed read is kept as a backup before anything else, even when its file cannot
    // be written; a failed read leaves none; a backup that cannot be written is said while
    // the read still succeeds.
    void backups_data() {
        // Columns: the fault spec, the output name inside the fixture, whether a plain file blocks
        // the backups folder, the expected exit status, and how many backup files must exist
        // afterwards.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("kept");
        QTest::newRow("completed read") << ""
                                        << "radio.dat" << false << 0 << 1;
        // "gone/radio.dat" selects the paced branch below, which removes the output's folder while
        // the read runs. The read completes, but its file cannot be written: status 1, with one
        // backup kept.
        QTest::newRow("file lost after the read") << ""
                                                  << "gone/radio.dat" << false << 1 << 1;
        QTest::newRow("failed read") << "stall@100"
                                     << "radio.dat" << false << 1 << 0;
        // With the folder blocked the read still exits 0, but no backup file exists.
        QTest::newRow("backups folder blocked") << ""
                                                << "radio.dat" << true << 0 << 0;
    }
    void backups() {
        QFETCH(QString, fault);
        QFETCH(QString, output);
        QFETCH(bool, blocked);
        QFETCH(int, exitCode);
        QFETCH(int, kept);
        sim::RadioConfig config;
        if (!fault.isEmpty()) {
            QVERIFY(sim::parseFault(fault.toStdString(), config.fault).ok());
        }
        // The patterned image gives each record compared below bytes that the default image does
        // not have.
        const RadioImage memory = patterned(0x21);
        sim::PtyRadio radio(memory, config, 0);
        QVERIFY(radio.open().ok());
        const bool paced = output.startsWith("gone");
        // 30 and 70 for the paced row. Every other row keeps the fixture's defaults of 10 and 100.
        CliFixture cli({}, paced ? 30 : 10, paced ? 70 : 100); // paced: room for a busy machine
        // The "gone" folder is made for every row, but only the paced row removes it.
        QVERIFY(QDir().mkpath(cli.path("gone")));
        if (blocked) {
            QVERIFY(QDir().mkpath(cli.path("data/radioprog")));
            // A plain file with the backups folder's name keeps that folder from being created.
            // Its contents are compared afterwards to show it was not replaced.
            writeFile(cli.backups(), "not a folder");
        }
        QProcess process;
        // The output folder goes away while the radio is read (the file is checked first).
        Run read;
        if (paced) {
            // pacedRadio lives only inside this branch, so its read must end before the branch
            // does; waitForFinished below makes sure of that.
            sim::PtyRadio pacedRadio(memory, config, 9600);
            QVERIFY(pacedRadio.open().ok());
            process.setProcessEnvironment(cli.environment());
            process.start(binPath("radioprog-cli"),
                          {"--config", cli.path("Radio.INI"), "read", "--port",
                           QString::fromStdString(pacedRadio.path()), "-o", cli.path(output)});
            QVERIFY(process.waitForStarted());
            process.setReadChannel(QProcess::StandardError);
            QString err;
            // Standard error is gathered until the first tenth, "10%", appears, or until 5 seconds
            // pass with nothing new. Only then is the output folder deleted.
            while (!err.contains("10%\n") && process.waitForReadyRead(5000)) {
                err += QString::fromUtf8(process.readAllStandardError());
            }
            QVERIFY(QDir(cli.path("gone")).removeRecursively());
            QVERIFY(process.waitForFinished(60000));
            // The standard error gathered while waiting is kept and the rest appended, so the
            // backup notice is found whichever chunk it arrived in.
            read = {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                    err + QString::fromUtf8(process.readAllStandardError())};
        } else {
            read = cli.run(
                {"read", "--port", QString::fromStdString(radio.path()), "-o", cli.path(output)});
        }
        QVERIFY2(read.exitCode == exitCode, qPrintable(read.err));
        // Only files count here. A backup's name must be an 8-digit and a 6-digit stamp joined by
        // a dash, followed by .dat.
        const QStringList files = QDir(cli.backups()).entryList(QDir::Files);
        QCOMPARE(files.size(), kept);
        if (kept) {
            QVERIFY2(QRegularExpression("^\\d{8}-\\d{6}\\.dat$").match(files[0]).hasMatch(),
                     qPrintable(files[0]));
            // The notice gives the backup's full path and ends the line there.
            QVERIFY2(read.err.contains("Backup saved: " + cli.backups() + "/" + files[0] + "\n"),
                     qPrintable(read.err));
            RadioImage backup;
            QVERIFY(loadImageFile((cli.backups() + "/" + files[0]).toStdString(), backup).ok());
            // Every record but 334 must match the radio's memory byte for byte. This shows the
            // backup holds the data read, not the default image.
            for (int k = 0; k < 384; ++k) {
                const auto got = backup.record(k);
                const auto radioBlock = memory.record(k);
                // The identity block is not part of a whole read.
                QVERIFY(k == 334 || std::equal(got.begin(), got.end(), radioBlock.begin()));
            }
            // When the read also wrote its output, that file and the backup must be identical.
            if (exitCode == 0) {
                QCOMPARE(fileBytes(cli.backups() + "/" + files[0]), fileBytes(cli.path(output)));
            }
        }
        // The blocked row also checks the notice's wording, that standard output still reports a
        // completed read, and that the planted file was left as it was.
        if (blocked) {
            QVERIFY2(read.err.contains("No backup was saved (the read is not affected): The "
                                       "backups folder \"" +
                                       cli.backups() + "\" cannot be created"),
                     qPrintable(read.err));
            QCOMPARE(read.out, QString("Reading Complete!\n"));
            QCOMPARE(fileBytes(cli.backups()), QByteArray("not a folder"));
        }
        // A failed read prints nothing about backups at all.
        if (!fault.isEmpty()) {
            QVERIFY(!read.err.contains("Backup"));
        }
    }

    // write --verify reads every block written back: a good radio passes, a radio that stores
    // block 200 (outside the channel records, sent as the file holds it) wrongly is caught with its
    // address and the write does not count; a write without --verify does not notice.
    void verifiedWrite_data() {
        // Columns: the fault spec, whether --verify is given, the expected status, and a substring
        // of standard error. The empty substring of the last row matches any output.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("verify");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("good radio") << "" << true << 0 << "Verifying...";
        // corrupt@200 makes the radio store record 200 wrongly. The message gives its range,
        // 0x0C80 (200 × 16) through the 16th byte, 0x0C8F.
        QTest::newRow("corrupt@200") << "corrupt@200" << true << 5
                                     << "radioprog-cli: Verify failed: what the radio holds at "
                                        "0x0C80-0x0C8F differs from what was written.";
        QTest::newRow("corrupt@200 without --verify") << "corrupt@200" << false << 0 << "";
    }
    void verifiedWrite() {
        QFETCH(QString, fault);
        QFETCH(bool, verify);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        sim::RadioConfig config;
        if (!fault.isEmpty()) {
            QVERIFY(sim::parseFault(fault.toStdString(), config.fault).ok());
        }
        // The radio starts with the default image and is written the patterned one, so every block
        // sent carries bytes the radio did not hold before.
        sim::PtyRadio radio(defaultImage(), config, 0);
        QVERIFY(radio.open().ok());
        CliFixture cli;
        const RadioImage file = patterned(0x42);
        QVERIFY(saveImageFile(cli.path("in.dat").toStdString(), file).ok());
        QStringList args{"write", "--port", QString::fromStdString(radio.path()),
                         cli.path("in.dat")};
        if (verify) {
            // --verify goes right after the subcommand name, before --port.
            args.insert(1, "--verify");
        }
        const Run write = cli.run(args);
        QVERIFY2(write.exitCode == exitCode, qPrintable(write.err));
        QVERIFY2(write.err.contains(message), qPrintable(write.err));
        // A failed verify prints no success line on standard output.
        QCOMPARE(write.out, exitCode == 0 ? QString("Write Successful!\n") : QString());
        // Each pass over the radio ends one session. A verified write makes two, the write and the
        // read-back, while an unverified write makes one.
        QCOMPARE(radio.sessionsEnded(), verify ? 2 : 1);
        // The first byte of record 200 differs only when the corrupt fault is set. This shows the
        // fault took effect even in the row where --verify was not there to catch it.
        QCOMPARE(radio.memory().at(200 * 16) == file.at(200 * 16), fault.isEmpty());
    }

    // Ctrl+C stops a read without touching the file, a write saying how far it got, and the
    // read-back of a verified write saying that it was cancelled after the write completed.
    // A closed terminal (SIGHUP) and SIGTERM stop a write the same way.
    void interrupted_data() {
        // Columns: the subcommand and its options, the signal sent, the expected status, a
        // standard-error substring, and the standard-error text after which the signal goes.
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stopAt");
        QTest::newRow("read") << "read" << SIGINT << 1 << "interrupted"
                              << "10%\n";
        QTest::newRow("write") << "write" << SIGINT << 4 << "the radio holds part of the new data"
                               << "10%\n";
        QTest::newRow("write, terminal closed")
            << "write" << SIGHUP << 4 << "the radio holds part of the new data"
            << "10%\n";
        QTest::newRow("write, SIGTERM")
            << "write" << SIGTERM << 4 << "the radio holds part of the new data"
            << "10%\n";
        // The stop text waits until the read-back has reached its first tenth. By then the write
        // is complete, so status 5 is expected rather than 4.
        QTest::newRow("write --verify, reading back")
            << "write --verify" << SIGINT << 5
            << "The verify was cancelled: the write itself completed, but what the radio holds "
               "was not checked"
            << "Verifying...\n10%\n";
    }
    void interrupted() {
        QFETCH(QString, command);
        QFETCH(int, signal);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QFETCH(QString, stopAt);
        // A radio paced at 9600 baud makes the transfer last long enough to send the signal part
        // way, and the fixture gets 30 and 70 to match.
        sim::PtyRadio radio(defaultImage(), {}, 9600);
        QVERIFY(radio.open().ok());
        CliFixture cli({}, 30, 70); // paced: room for a busy machine
        writeFile(cli.path("radio.dat"), "keep me");
        QVERIFY(saveImageFile(cli.path("in.dat").toStdString(), defaultImage()).ok());
        QStringList args{"--config", cli.path("Radio.INI")};
        // "write --verify" splits into two arguments; the port and then the file follow.
        args << command.split(' ') << "--port" << QString::fromStdString(radio.path());
        args << (command == "read" ? QStringList{"-o", cli.path("radio.dat")}
                                   : QStringList{cli.path("in.dat")});
        QProcess process;
        process.setProcessEnvironment(cli.environment());
        process.start(binPath("radioprog-cli"), args);
        QVERIFY(process.waitForStarted());
        process.setReadChannel(QProcess::StandardError);
        QString err;
        // Reads standard error until the stop text appears. The loop also ends after 5 seconds
        // with no output, and the QVERIFY below turns that into a failure instead of a signal sent
        // at the wrong moment.
        while (!err.contains(stopAt) && process.waitForReadyRead(5000)) {
            err += QString::fromUtf8(process.readAllStandardError());
        }
        QVERIFY(err.contains(stopAt));
        ::kill(static_cast<pid_t>(process.processId()), signal);
        QVERIFY(process.waitForFinished(5000));
        // NormalExit shows the program caught the signal and left with its own status, instead of
        // being ended by the signal.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), exitCode);
        // The final messages are printed after the signal arrives, so the rest of standard error
        // is appended before matching.
        err += QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(err.contains("interrupted") && err.contains(message), qPrintable(err));
        // No row leaves radio.dat changed or creates a backups folder.
        QCOMPARE(fileBytes(cli.path("radio.dat")), QByteArray("keep me"));
        QVERIFY(!QDir(cli.backups()).exists());
    }

    // write ... 2>&1 | head -2: once the reader has gone, the next progress line stops the
    // write as Ctrl+C does, and the message that can no longer be written does not end the
    // program by a signal: the exit status still says the radio is partly written.
    void outputIntoAClosedPipe() {
        // Paced as in interrupted, so the transfer is still running when the pipe's reader goes
        // away.
        sim::PtyRadio radio(defaultImage(), {}, 9600);
        QVERIFY(radio.open().ok());
        CliFixture cli({}, 30, 70);
        QVERIFY(saveImageFile(cli.path("in.dat").toStdString(), patterned(0x42)).ok());
        // One pipe takes both standard output and standard error, as 2>&1 does. The child's copies
        // of the pipe's own descriptors are closed once duplicated, and the parent closes its
        // write end, so the child is the only writer.
        int pipeFds[2];
        QVERIFY(::pipe(pipeFds) == 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
        const std::string program = binPath("radioprog-cli").toStdString();
        const std::string config = cli.path("Radio.INI").toStdString();
        const std::string input = cli.path("in.dat").toStdString();
        const char* argv[] = {program.c_str(), "--config",           config.c_str(), "write",
                              "--port",        radio.path().c_str(), input.c_str(),  nullptr};
        pid_t pid = -1;
        // posix_spawn is used so the test holds the pipe itself and can close its read end.
        // environ passes the test's own environment unchanged.
        const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr,
                                        const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        QCOMPARE(spawned, 0);
        // head -2
        std::string head;
        char c;
        // Reads one byte at a time until two newlines, so nothing past the second line is
        // consumed. A read that reaches end of file or fails also ends the loop.
        while (std::count(head.begin(), head.end(), '\n') < 2 && ::read(pipeFds[0], &c, 1) == 1) {
            head += c;
        }
        ::close(pipeFds[0]);
        // Exactly two progress lines must come first, with nothing else written to the combined
        // output before them.
        QVERIFY2(
            QRegularExpression("^\\d+%\n\\d+%\n$").match(QString::fromStdString(head)).hasMatch(),
            head.c_str());
        int status = 0;
        QElapsedTimer waited;
        waited.start();
        // Polls the child every 20 ms for up to 30 seconds, while qWait keeps this thread's event
        // loop running. A child still running after that is killed and reaped, so it does not
        // outlive the test.
        while (::waitpid(pid, &status, WNOHANG) == 0 && waited.elapsed() < 30000) {
            QTest::qWait(20);
        }
        if (waited.elapsed() >= 30000) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            QFAIL("the write went on after its output was closed");
        }
        // WIFEXITED fails when a signal such as SIGPIPE ended the child, and the failure text
        // gives the signal's number.
        QVERIFY2(WIFEXITED(status), qPrintable(QString("signal %1").arg(WTERMSIG(status))));
        QCOMPARE(WEXITSTATUS(status), 4);
        // A short pause with the event loop running before the radio's count of ended sessions is
        // read.
        QTest::qWait(50);
        QCOMPARE(radio.sessionsEnded(), 0); // stopped in the middle, not written to the end
    }

    void usage_data() {
        // Columns: the arguments after --config, and the expected status: 2 for a usage error, 1
        // when the arguments are well formed but a file or port is missing.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        // The fixture's settings have no PortName, so read finds a port neither there nor on the
        // command line.
        QTest::newRow("no port anywhere") << QStringList{"read"} << 2;
        QTest::newRow("retry not a count")
            << QStringList{"info", "--port", "x", "--retry", "a"} << 2;
        QTest::newRow("write without a file") << QStringList{"write", "--port", "x"} << 2;
        QTest::newRow("write --verify without a file")
            << QStringList{"write", "--verify", "--port", "x"} << 2;
        QTest::newRow("read with a stray argument")
            << QStringList{"read", "--port", "x", "extra"} << 2;
        QTest::newRow("write of a missing file")
            << QStringList{"write", "--port", "x", "/nonexistent/a.dat"} << 1;
        QTest::newRow("band not in the band list")
            << QStringList{"read", "--port", "x", "--band", "144-148"} << 2;
        QTest::newRow("band without a value") << QStringList{"info", "--port", "x", "--band"} << 2;
        QTest::newRow("port that does not exist")
            << QStringList{"info", "--port", "/dev/ttyNOSUCH9"} << 1;
    }
    void usage() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        // Each row gets a fresh fixture, and every failure must say something on standard error.
        const Run run = CliFixture().run(args);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY(!run.err.isEmpty());
    }

    // The file read -o names is checked before the port is opened: a radio is not read for
    // ten seconds only to be thrown away, and nothing at the path is touched.
    void readChecksItsFileFirst_data() {
        // Columns: the output path, the expected status, and a standard-error substring. FIFO and
        // FOLDER in a path are replaced at run time by the paths of a named pipe and a folder made
        // in the fixture.
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("device") << "/dev/full" << 1 << "not a regular file";
        QTest::newRow("FIFO") << "FIFO" << 1 << "not a regular file";
        QTest::newRow("folder") << "FOLDER" << 1 << "it is a folder";
        QTest::newRow("missing folder") << "FOLDER/no/radio.dat" << 1 << "No such file";
        // An empty -o value is a usage error: status 2.
        QTest::newRow("empty name") << "" << 2 << "-o needs a file name";
    }
    void readChecksItsFileFirst() {
        QFETCH(QString, output);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        CliFixture cli;
        // The named pipe is made with mode 0666 for the FIFO row. Opening it for writing with no
        // reader would block.
        QVERIFY(::mkfifo(cli.path("fifo").toLocal8Bit().constData(), 0666) == 0);
        QVERIFY(QDir().mkdir(cli.path("folder")));
        output.replace("FIFO", cli.path("fifo")).replace("FOLDER", cli.path("folder"));
        // The port does not exist, yet standard error must not name it. This shows the output
        // check stops the command before the port is tried.
        const Run run = cli.run({"read", "--port", "/dev/ttyNOSUCH9", "-o", output});
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message) && !run.err.contains("ttyNOSUCH9"), qPrintable(run.err));
        // Neither the named pipe nor /dev/full was turned into a regular file.
        QVERIFY(QFileInfo(cli.path("fifo")).isFile() == false);
        QVERIFY(QFileInfo(QStringLiteral("/dev/full")).isFile() == false);
    }

    // A damaged default image beside the program is named, and the built-in image stands in:
    // the read still knows the radio's model.
    void damagedDefaultImageFallsBack() {
        sim::PtyRadio radio(defaultImage(), {}, 0);
        QVERIFY(radio.open().ok());
        CliFixture cli;
        // The binary is copied into the fixture folder so a damaged default image can sit beside
        // it without touching the build folder. The run below uses that copy.
        const QString program = cli.path("radioprog-cli");
        QVERIFY(QFile::copy(binPath("radioprog-cli"), program));
        // A file of 100 'x' bytes under the default image's name.
        writeFile(cli.path("Default_144420.dat"), QByteArray(100, 'x'));
        const Run read = cli.run(
            {"read", "--port", QString::fromStdString(radio.path()), "-o", cli.path("radio.dat")},
            program);
        QCOMPARE(read.exitCode, 0);
        QVERIFY2(read.err.contains(cli.path("Default_144420.dat") + "\" is damaged") &&
                     read.err.contains("built-in default image"),
                 qPrintable(read.err));
        // The built-in image still carries the model, so the model check passes.
        QVERIFY(!read.err.contains("Model Error!"));
    }

    // A bare port name that exists as given (a link in the current folder) is used as given.
    void portNameInTheCurrentFolder() {
        sim::PtyRadio radio(defaultImage(), {}, 0);
        QVERIFY(radio.open().ok());
        CliFixture cli;
        // The symlink "simlink" points at the radio's terminal. The program runs with the fixture
        // folder as its working folder and only the bare name on the command line.
        QVERIFY(QFile::link(QString::fromStdString(radio.path()), cli.path("simlink")));
        const Run info = cli.run({"info", "--port", "simlink"},
                                 binPath("radioprog-cli"), cli.path(""));
        QCOMPARE(info.exitCode, 0);
        // If the check fails, the message shown is standard error, which says why.
        QVERIFY2(info.out.startsWith("ESN: "), qPrintable(info.err));
    }

    // A port that is not there says where it was looked for and where the ports are listed.
    void missingPortSaysWhereItLooked_data() {
        // Columns: the --port value, and the text the message must contain.
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("message");
        QTest::newRow("name under /dev")
            << "ttyNOSUCH9"
            << "Serial port ttyNOSUCH9 does not exist (looked for /dev/ttyNOSUCH9). Check";
        QTest::newRow("path") << "/dev/ttyNOSUCH9"
                              << "Serial port /dev/ttyNOSUCH9 does not exist. Check";
        // "gone" is a link in the working folder whose target does not exist. The message shows it
        // was looked for as ./gone, in the current folder, not under /dev.
        QTest::newRow("link to nothing")
            << "gone"
            << "Serial port gone does not exist (looked for ./gone). Check";
    }
    void missingPortSaysWhereItLooked() {
        QFETCH(QString, port);
        QFETCH(QString, message);
        CliFixture cli;
        // The link is made for every row, but only the "gone" row names it.
        QVERIFY(QFile::link("/dev/ttyNOSUCH9", cli.path("gone")));
        const Run info = cli.run({"info", "--port", port},
                                 binPath("radioprog-cli"), cli.path(""));
        QCOMPARE(info.exitCode, 1);
        QVERIFY2(info.err.contains(message), qPrintable(info.err));
        // Every row also points the user to the ports subcommand.
        QVERIFY2(info.err.contains("radioprog-cli ports lists the serial ports of this system."),
                 qPrintable(info.err));
    }

    // Off a terminal (a log, a pipe) a transfer says a line per tenth rather than per percent;
    // the read-back of a verified write counts again from the start.
    void progressLinesOffATerminal_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("expected");
        QStringList tenths;
        // Builds "10%" through "100%" in steps of ten: ten lines.
        for (int percent = 10; percent <= 100; percent += 10) {
            tenths << QString::number(percent) + "%";
        }
        QTest::newRow("read") << "read" << tenths;
        // Ten lines for the write, "Verifying...", then ten more for the read-back: 21 lines in
        // all.
        QTest::newRow("write --verify")
            << "write --verify" << tenths + QStringList{"Verifying..."} + tenths;
    }
    void progressLinesOffATerminal() {
        QFETCH(QString, command);
        QFETCH(QStringList, expected);
        sim::PtyRadio radio(defaultImage(), {}, 0);
        QVERIFY(radio.open().ok());
        CliFixture cli;
        QVERIFY(saveImageFile(cli.path("in.dat").toStdString(), defaultImage()).ok());
        QStringList args = command.split(' ');
        args << "--port" << QString::fromStdString(radio.path());
        args << (command == "read" ? QStringList{"-o", cli.path("out.dat")}
                                   : QStringList{cli.path("in.dat")});
        const Run run = cli.run(args);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // Keeps only lines that are a bare percentage or "Verifying...", so backup notices and
        // other messages do not disturb the comparison. QProcess's pipes are not a terminal. The
        // pattern is static, so it is compiled once across rows.
        static const QRegularExpression progress(R"(^(\d+%|Verifying\.\.\.)$)");
        QCOMPARE(run.err.split('\n').filter(progress), expected);
    }

    // A name the serial library finds under /dev ("pts/N", as "serial/by-id/..." names a
    // cable) is locked and checked as the device it opens: a second program on pts/N is
    // refused while a write runs on /dev/pts/N, which then completes; and the terminal the
    // program runs in is refused under that name as well, before a byte goes to it.
    void portNamedUnderDev() {
        // Paced at 9600 baud so the write is still running when the second program tries the same
        // device. The path must start with /dev/pts/ because the test names it relative to /dev.
        sim::PtyRadio radio(defaultImage(), {}, 9600);
        QVERIFY(radio.open().ok());
        QVERIFY(radio.path().starts_with("/dev/pts/"));
        CliFixture cli({}, 30, 70); // paced: room for a busy machine
        const RadioImage file = patterned(0x42);
        QVERIFY(saveImageFile(cli.path("in.dat").toStdString(), file).ok());
        QProcess write;
        write.setProcessEnvironment(cli.environment());
        write.start(binPath("radioprog-cli"),
                    {"--config", cli.path("Radio.INI"), "write", "--port",
                     QString::fromStdString(radio.path()), cli.path("in.dat")});
        QVERIFY(write.waitForStarted());
        write.setReadChannel(QProcess::StandardError);
        QString err;
        while (!err.contains("10%\n") && write.waitForReadyRead(5000)) {
            err += QString::fromUtf8(write.readAllStandardError());
        }
        QVERIFY(err.contains("10%\n"));
        // Dropping the first five characters, "/dev/", leaves "pts/N".
        const QString relative = QString::fromStdString(radio.path().substr(5));
        // The second program runs in the fixture folder, where no pts folder exists, so the
        // relative name can only resolve under /dev.
        const Run second =
            cli.run({"info", "--port", relative},
                    binPath("radioprog-cli"), cli.path(""));
        QCOMPARE(second.exitCode, 1);
        QVERIFY2(second.err.contains("Serial port " + relative + " is in use by another program"),
                 qPrintable(second.err));
        // After the refusal, the first write runs to the end: status 0, record 200 as in the file,
        // and one ended session.
        QVERIFY(write.waitForFinished(60000));
        QVERIFY2(write.exitCode() == 0,
                 qPrintable(QString::fromUtf8(write.readAllStandardError())));
        QCOMPARE(radio.memory().at(200 * 16), file.at(200 * 16));
        QCOMPARE(radio.sessionsEnded(), 1);

        // The program's own terminal (here its standard input) by its name under /dev.
        sim::PtyRadio terminal(defaultImage(), {}, 0);
        // A second pty, opened for the child as its standard input, stands for the terminal the
        // program runs in, whatever the test process itself is attached to.
        QVERIFY(terminal.open().ok());
        QProcess own;
        own.setProcessEnvironment(cli.environment());
        own.setWorkingDirectory(cli.path(""));
        own.setStandardInputFile(QString::fromStdString(terminal.path()));
        const QString ownName = QString::fromStdString(terminal.path().substr(5));
        own.start(binPath("radioprog-cli"),
                  {"--config", cli.path("Radio.INI"), "info", "--port", ownName});
        QVERIFY(own.waitForFinished(30000));
        // Naming the child's own standard input as the port is refused with status 1.
        QCOMPARE(own.exitCode(), 1);
        const QString ownErr = QString::fromUtf8(own.readAllStandardError());
        QVERIFY2(ownErr.contains("Serial port " + ownName +
                                 " is the terminal this program runs in, not a serial port."),
                 qPrintable(ownErr));
        // Empty standard output shows info printed no identity lines.
        QVERIFY(own.readAllStandardOutput().isEmpty());
    }

    // Each program says its version and its usage without a display or a radio.
    void versionAndHelp_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("flag");
        // Three programs times two flags gives six rows, each named "<program> <flag>".
        for (const char* program : {"radioprog", "radioprog-cli", "radioprog-sim"}) {
            for (const char* flag : {"--version", "--help"}) {
                QTest::addRow("%s %s", program, flag) << program << flag;
            }
        }
    }
    void versionAndHelp() {
        QFETCH(QString, program);
        QFETCH(QString, flag);
        QProcess process;
        // There is no fixture and no --config: these flags need neither settings nor a radio, and
        // the GUI program answers them as well.
        process.start(binPath(program), {flag});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        if (flag == "--version") {
            // RADIOPROG_VERSION is joined to the string literals at compile time. The line must be
            // exactly the program name, a space, the version and a newline.
            QCOMPARE(out, program + " " RADIOPROG_VERSION "\n");
        } else {
            // Help goes to standard output, starts with "Usage: " and the program name, and
            // mentions --version.
            QVERIFY2(out.startsWith("Usage: " + program + " ") && out.contains("--version"),
                     qPrintable(out));
        }
    }

    void portNameFromSettingsAndPortsList() {
        sim::PtyRadio radio(defaultImage(), {}, 0);
        QVERIFY(radio.open().ok());
        // The radio's path goes straight to the fixture, which writes it as PortName, so info runs
        // below without --port.
        const CliFixture cli(radio.path());
        const Run info = cli.run({"info"});
        QCOMPARE(info.exitCode, 0);
        QVERIFY(info.out.startsWith("ESN: "));
        const Run ports = cli.run({"ports"});
        QCOMPARE(ports.exitCode, 0);
        // ports must list something while the virtual radio's terminal exists.
        QVERIFY(!ports.out.isEmpty());
    }

    // Both programs as a user starts them: the simulator's terminal through its link, its
    // memory saved after the session and again when it is stopped.
    void simulatorProgram() {
        CliFixture cli;
        const RadioImage written = patterned(0x42);
        QVERIFY(saveImageFile(cli.path("in.dat").toStdString(), written).ok());
        QProcess sim;
        // --link asks for a symlink at the given path, --save for a file that receives the memory,
        // and --firmware sets the version info reports.
        sim.start(binPath("radioprog-sim"),
                  {"--baud", "0", "--link", cli.path("radio"), "--save", cli.path("saved.dat"),
                   "--firmware", "9.8.7"});
        QVERIFY(sim.waitForReadyRead(5000));
        const QString terminal = QString::fromUtf8(sim.readLine()).trimmed();
        QVERIFY(terminal.startsWith("/dev/pts/"));
        // The first line printed is the terminal, under /dev/pts/, and the link points at it.
        QCOMPARE(QFileInfo(cli.path("radio")).symLinkTarget(), terminal);

        const Run write = cli.run({"write", "--port", cli.path("radio"), cli.path("in.dat")});
        QCOMPARE(write.exitCode, 0);
        RadioImage saved;
        // QTRY_VERIFY retries, with the event loop running, until the simulator has saved. The
        // save follows the end of the session, not the cli's exit.
        QTRY_VERIFY(loadImageFile(cli.path("saved.dat").toStdString(), saved).ok());
        QCOMPARE(saved.at(0x0C80), written.at(0x0C80));
        // The same radio answers through its terminal path as through the link.
        QVERIFY(cli.run({"info", "--port", terminal}).out.contains("Firmware Version: 9.8.7"));

        // Removing the saved file shows that the save on SIGTERM is a new one.
        QFile::remove(cli.path("saved.dat"));
        sim.terminate(); // SIGTERM
        QVERIFY(sim.waitForFinished(5000));
        QCOMPARE(sim.exitCode(), 0);
        QVERIFY(QFile::exists(cli.path("saved.dat")));
        QVERIFY(!QFileInfo(cli.path("radio")).isSymLink());

        // A save on exit that fails is the program's failure.
        sim.start(binPath("radioprog-sim"),
                  {"--baud", "0", "--save", cli.path("later.dat")});
        QVERIFY(sim.waitForReadyRead(5000));
        // The folder is made at the save path only after the simulator printed its terminal. So
        // startup succeeds, and only the save on exit fails.
        QVERIFY(QDir().mkdir(cli.path("later.dat")));
        sim.terminate();
        QVERIFY(sim.waitForFinished(5000));
        QCOMPARE(sim.exitCode(), 1);
        QVERIFY(QString::fromUtf8(sim.readAllStandardError()).contains("it is a folder"));
    }

    // A virtual radio of its own ESN and versions (as the ESN window shows them), listed by
    // ports while it runs; a value the radio cannot hold is refused with exit status 2 before
    // any terminal is made.
    void simulatorIdentity_data() {
        // Columns: the extra simulator arguments, the expected status, and the text that info's
        // output, or for a refusal standard error, must start with.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");
        QTest::newRow("ESN and versions")
            << QStringList{"--esn", "RP24A0001", "--firmware", "2.0.1", "--hardware", "3.4.5"} << 0
            << "ESN: RP24A0001\nFirmware Version: 2.0.1\nHardware Version: 3.4.5\n";
        QTest::newRow("Western European ESN") << QStringList{"--esn", QString::fromUtf8("CAFÉ 7")}
                                              << 0 << QString::fromUtf8("ESN: CAFÉ 7\n");
        // "RP24A0001-CLUB-42" has 17 characters, one over the limit of 16.
        QTest::newRow("ESN too long") << QStringList{"--esn", "RP24A0001-CLUB-42"} << 2
                                      << "radioprog-sim: --esn: The ESN has at most 16 characters.";
        QTest::newRow("ESN in Chinese")
            << QStringList{"--esn", QString::fromUtf8("对讲机")} << 2
            << QString::fromUtf8("radioprog-sim: --esn: The ESN cannot hold \"对\"");
        QTest::newRow("hardware not X.Y.Z")
            << QStringList{"--hardware", "HW-2"} << 2 << "radioprog-sim: Version \"HW-2\"";
    }
    void simulatorIdentity() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        CliFixture cli;
        QProcess sim;
        sim.setProcessEnvironment(cli.environment());
        // Unlike simulatorProgram, this simulator gets the fixture's environment. Its session is
        // therefore listed in the fixture's runtime folder, where ports looks.
        sim.start(binPath("radioprog-sim"),
                  QStringList{"--baud", "0", "--link", cli.path("radio")} + args);
        // A refused value ends the program by itself: status 2, the reason and then the usage on
        // standard error, nothing on standard output, and no link made.
        if (exitCode != 0) {
            QVERIFY(sim.waitForFinished(10000));
            QCOMPARE(sim.exitCode(), exitCode);
            const QString err = QString::fromUtf8(sim.readAllStandardError());
            QVERIFY2(err.startsWith(said) && err.contains("Usage: radioprog-sim"), qPrintable(err));
            QVERIFY(sim.readAllStandardOutput().isEmpty());
            QVERIFY(!QFileInfo(cli.path("radio")).isSymLink());
            return;
        }
        QVERIFY(sim.waitForReadyRead(10000));
        const QString terminal = QString::fromUtf8(sim.readLine()).trimmed();
        const Run info = cli.run({"info", "--port", cli.path("radio")});
        QVERIFY2(info.exitCode == 0, qPrintable(info.err));
        QVERIFY2(info.out.startsWith(said), qPrintable(info.out));

        const Run ports = cli.run({"ports"});
        QCOMPARE(ports.exitCode, 0);
        // ports lists the link, two spaces, then "Virtual radio" with the terminal in parentheses.
        QVERIFY2(ports.out.contains(cli.path("radio") + "  Virtual radio (" + terminal + ")\n"),
                 qPrintable(ports.out));
        sim.terminate();
        QVERIFY(sim.waitForFinished(10000));
        // Once the simulator has stopped, ports lists no virtual radio at all.
        QVERIFY(!cli.run({"ports"}).out.contains("Virtual radio"));
    }

    // A second virtual radio with the same --link leaves a running one's link alone; the
    // first goes on answering through it, and a closed terminal (SIGHUP) ends it as Ctrl+C
    // does: memory saved, link removed.
    void simulatorLinkInUse() {
        CliFixture cli;
        const QString link = cli.path("radio");
        QProcess first;
        first.start(binPath("radioprog-sim"),
                    {"--baud", "0", "--link", link, "--save", cli.path("saved.dat")});
        QVERIFY(first.waitForReadyRead(5000));
        const QString terminal = QString::fromUtf8(first.readLine()).trimmed();
        QCOMPARE(QFileInfo(link).symLinkTarget(), terminal);

        QProcess second;
        second.start(binPath("radioprog-sim"),
                     {"--baud", "0", "--link", link});
        // The second simulator is expected to quit at once with status 1.
        QVERIFY(second.waitForFinished(5000));
        QCOMPARE(second.exitCode(), 1);
        const QString refused = QString::fromUtf8(second.readAllStandardError());
        QVERIFY2(refused.contains("the virtual radio on " + terminal + " is running and uses it") &&
                     refused.contains("left as it is"),
                 qPrintable(refused));
        // The link still points at the first simulator's terminal, and info works through it.
        QCOMPARE(QFileInfo(link).symLinkTarget(), terminal);
        const Run info = cli.run({"info", "--port", link});
        QVERIFY2(info.exitCode == 0, qPrintable(info.err));

        QTRY_VERIFY(QFile::exists(cli.path("saved.dat"))); // after the session
        // The save that followed the info session is removed, so the save on SIGHUP can be seen on
        // its own.
        QVERIFY(QFile::remove(cli.path("saved.dat")));
        ::kill(static_cast<pid_t>(first.processId()), SIGHUP);
        QVERIFY(first.waitForFinished(5000));
        // SIGHUP ends the first simulator with a normal exit and status 0, after it saved a
        // loadable image and removed the link.
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
        RadioImage saved;
        QVERIFY(loadImageFile(cli.path("saved.dat").toStdString(), saved).ok());
        QVERIFY(!QFileInfo(link).isSymLink());
    }

    // --link replaces only a link an earlier virtual radio left; whatever else is at the path
    // belongs to the user and stays.
    void simulatorLinkPath_data() {
        // Columns: what is at the path beforehand, and whether the simulator may replace it.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("nothing there") << "none" << true;
        QTest::newRow("stale link to a terminal") << "stale" << true;
        QTest::newRow("user's file") << "file" << false;
        QTest::newRow("empty folder") << "folder" << false;
        QTest::newRow("link to a file") << "filelink" << false;
    }
    void simulatorLinkPath() {
        QFETCH(QString, kind);
        QFETCH(bool, replaced);
        CliFixture cli;
        const QString link = cli.path("radio");
        if (kind == "stale") {
            // A link into /dev/pts/ of the kind a virtual radio leaves, for the row that expects
            // it replaced.
            QVERIFY(QFile::link(QStringLiteral("/dev/pts/987654"), link));
        } else if (kind == "file") {
            writeFile(link, "the user's notes");
        } else if (kind == "folder") {
            QVERIFY(QDir().mkdir(link));
        } else if (kind == "filelink") {
            writeFile(cli.path("notes"), "the user's notes");
            QVERIFY(QFile::link(cli.path("notes"), link));
        }
        QProcess sim;
        sim.start(binPath("radioprog-sim"),
                  {"--baud", "0", "--link", link});
        if (replaced) {
            // A replaced path now links to the new terminal, and the simulator stops with status
            // 0.
            QVERIFY(sim.waitForReadyRead(5000));
            const QString terminal = QString::fromUtf8(sim.readLine()).trimmed();
            QCOMPARE(QFileInfo(link).symLinkTarget(), terminal);
            sim.terminate();
            QVERIFY(sim.waitForFinished(5000));
            QCOMPARE(sim.exitCode(), 0);
            return;
        }
        // Otherwise the simulator quits with status 1 and leaves the path as it was: a folder
        // stays a folder, the notes stay unchanged, a link stays a link and a plain file stays
        // plain.
        QVERIFY(sim.waitForFinished(5000));
        QCOMPARE(sim.exitCode(), 1);
        QVERIFY(QString::fromUtf8(sim.readAllStandardError()).contains("left as it is"));
        if (kind == "folder") {
            QVERIFY(QFileInfo(link).isDir());
        } else {
            // fileBytes follows the link, so for "filelink" it reads the notes file.
            QCOMPARE(fileBytes(link), QByteArray("the user's notes"));
            QCOMPARE(QFileInfo(link).isSymLink(), kind == "filelink");
        }
    }
};

QTEST_GUILESS_MAIN(TestCliRadio)
#include "test_cli_radio.moc"
