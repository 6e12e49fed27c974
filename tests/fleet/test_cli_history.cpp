// SPDX-License-Identifier: GPL-3.0-or-later
// Every write is kept in the radio history beside the backups, and radioprog-cli history lists
// both: real reads and writes against a virtual radio, and the files they leave.

#include "channels/default_image.h"
#include "core/backup.h"
#include "core/file_io.h"
#include "core/frequency.h"
#include "fleet/radio_history.h"
#include "link/radio_identity.h"
#include "sim/pty_radio.h"
#include "support/local_time.h"

#include "support/cli_run.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace radio;

namespace {

using test::Run;

// A temporary folder per test, removed when the Workspace goes. cli points XDG_DATA_HOME at its
// data subfolder, so the backups and reports of every run land under data/radioprog inside it.
class Workspace {
public:
    QString path(const QString& name) const { return dir_.filePath(name); }
    // Path of a file or folder under the program's data folder, such as backups or reports, as a
    // std::string for the library calls.
    std::string data(const char* sub) const { return path("data/radioprog/").toStdString() + sub; }
    // Runs radioprog-cli with the inherited environment, except for XDG_DATA_HOME, and waits at
    // most 60 s.
    Run cli(const QStringList& args) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", path("data"));
        return test::runCli(args, environment, 60000);
    }
    // Lists the history as JSON, with any extra arguments. A failing run logs its stderr, and
    // output that is not a JSON array yields an empty array, so the callers' size checks fail.
    QJsonArray history(const QStringList& more = {}) const {
        const Run run = cli(QStringList{"history", "--json"} + more);
        if (run.exitCode != 0) {
            qWarning("%s", run.err.constData());
        }
        return QJsonDocument::fromJson(run.out).array();
    }

private:
    QTemporaryDir dir_;
};

} // namespace

class TestCliHistory : public QObject {
    Q_OBJECT

private slots:
    // One read, one verified write and one write to a port that does not exist must leave exactly
    // three history entries.
    void writesAndReadsAreListed() {
        Workspace ws;
        RadioImage memory = defaultImage();
        // Gives the virtual radio an ESN for the history to record.
        writeIdentityText(memory, EsnAddress, U"HIST-0001");
        sim::PtyRadio radio(memory, {}, 0);
        QVERIFY(radio.open().ok());
        const QString port = QString::fromStdString(radio.path());
        QVERIFY(saveImageFile(ws.path("fleet.dat").toStdString(), defaultImage()).ok());

        const Run read = ws.cli({"read", "--port", port, "-o", ws.path("read.dat")});
        QVERIFY2(read.exitCode == 0, read.err.constData());
        const Run write = ws.cli({"write", "--port", port, ws.path("fleet.dat"), "--verify"});
        QVERIFY2(write.exitCode == 0, write.err.constData());
        // The history adds nothing to what a write says.
        QCOMPARE(write.out, QByteArray("Write Successful!\n"));
        QVERIFY2(!write.err.contains("history"), write.err.constData());
        const QString missing = ws.path("no-such-port");
        // A path that is not a port makes the write fail with exit 1, and the attempt is still
        // recorded as a "failed" entry.
        const Run failed = ws.cli({"write", "--port", missing, ws.path("fleet.dat")});
        QCOMPARE(failed.exitCode, 1);

        const QJsonArray entries = ws.history();
        QCOMPARE(entries.size(), 3);
        // Entries come newest first. previous starts one second ahead of now so the first entry
        // passes, and each later time may be no later than the one before it.
        QDateTime previous = QDateTime::currentDateTime().addSecs(1);
        for (const auto value : entries) {
            const QDateTime time =
                QDateTime::fromString(value.toObject()["time"].toString(), Qt::ISODate);
            QVERIFY(time.isValid() && time <= previous);
            previous = time;
        }
        // Returns the first entry with the given action, or an empty object when there is none,
        // which then fails the field checks below.
        const auto find = [&](const QString& action) {
            for (const auto value : entries) {
                if (value.toObject()["action"].toString() == action) {
                    return value.toObject();
                }
            }
            return QJsonObject();
        };
        const QJsonObject readEntry = find("read");
        // A read is listed by its backup file and carries no port.
        QVERIFY(readEntry["file"].toString().startsWith(ws.path("data/radioprog/backups/")));
        QCOMPARE(readEntry["band"].toString(), QString("136-174 & 400-470"));
        QCOMPARE(readEntry["port"].toString(), QString());

        // A --verify write is recorded as "verified", not "written", and points at its report.
        // Without --backup-first it has no backup.
        const QJsonObject verified = find("verified");
        QCOMPARE(verified["port"].toString(), port);
        QCOMPARE(verified["band"].toString(), QString("136-174 & 400-470"));
        QVERIFY(verified["file"].toString().endsWith("-write.json") ||
                verified["file"].toString().contains("-write-"));
        QVERIFY(verified["backup"].isNull());
        // The report says what was written, how much, and that it read back as sent.
        std::string text;
        bool gone = false;
        // Reads at most 1 MiB (1 << 20) of the report file.
        QVERIFY(
            readRegularFile(verified["file"].toString().toStdString(), 1 << 20, text, gone).ok());
        FleetReport report;
        QVERIFY(parseReport(text, report).ok());
        QCOMPARE(report.operation, std::string("write"));
        QCOMPARE(report.file, ws.path("fleet.dat").toStdString());
        QCOMPARE(report.radios.size(), std::size_t(1));
        QVERIFY(report.radios[0].verified);
        QVERIFY(report.radios[0].blocksWritten > 300);

        const QJsonObject failedEntry = find("failed");
        QCOMPARE(failedEntry["port"].toString(), missing);
        QVERIFY(readRegularFile(failedEntry["file"].toString().toStdString(), 1 << 20, text, gone)
                    .ok());
        QVERIFY(parseReport(text, report).ok());
        // The failed write reached no block.
        QCOMPARE(report.radios[0].blocksWritten, 0);
        // What the command said of the port is what the report keeps.
        QVERIFY2(!report.radios[0].message.empty() &&
                     failed.err.contains(QByteArray::fromStdString(report.radios[0].message)),
                 report.radios[0].message.c_str());
    }

    void tableAndEsnFilter() {
        Workspace ws;
        // A history built without the command: two backups one second apart and a write report a
        // minute later, so the table's times are t, t + 1 s and t + 60 s.
        const std::time_t t = radio::test::localTime(2026, 12, 17, 3, 4, 5);
        RadioImage vhf;
        // Band code 0 lists as 136-174, and the report's bandCode 1 lists as 400-470.
        writeBandLimits(vhf, bandLimitsOfCode(0));
        QVERIFY(saveBackup(vhf, "4711", ws.data("backups"), t).status.ok());
        QVERIFY(saveBackup(vhf, "4712", ws.data("backups"), t + 1).status.ok());
        FleetReport write;
        write.time = t + 60;
        write.file = "fleet.dat";
        RadioOutcome radio{.port = "/dev/ttyUSB0", .esn = "4711", .bandCode = 1};
        // A report radio with result Ok and no verify is listed as "written".
        radio.result = RadioResult::Ok;
        write.radios = {radio};
        QVERIFY(saveReportToHistory(write, nullptr, ws.data("reports")).ok());

        const Run table = ws.cli({"history"});
        QCOMPARE(table.exitCode, 0);
        const QString backups = ws.path("data/radioprog/backups/");
        const QString reports = ws.path("data/radioprog/reports/");
        // The table lists entries newest first, with columns padded to their widths. A read's port
        // is shown as "-", and each file is named by its time and either the ESN or "-write.json".
        const QStringList expected{
            "Date and time        ESN   Band     Action   Port          File",
            "2026-12-17 03:05:05  4711  400-470  written  /dev/ttyUSB0  " + reports +
                "20261217-030505-write.json",
            "2026-12-17 03:04:06  4712  136-174  read     -             " + backups +
                "20261217-030406-4712.dat",
            "2026-12-17 03:04:05  4711  136-174  read     -             " + backups +
                "20261217-030405-4711.dat",
            ""};
        QCOMPARE(QString::fromUtf8(table.out).split('\n'), expected);

        // Filtering by ESN keeps both 4711 entries, newest first, and gives the time in ISO form
        // in the JSON.
        const QJsonArray one = ws.history({"--esn", "4711"});
        QCOMPARE(one.size(), 2);
        QCOMPARE(one[0].toObject()["action"].toString(), QString("written"));
        QCOMPARE(one[1].toObject()["action"].toString(), QString("read"));
        QCOMPARE(one[1].toObject()["time"].toString(), QString("2026-12-17T03:04:05"));
        // An ESN that matches nothing lists nothing and does not fail.
        QVERIFY(ws.history({"--esn", "9"}).isEmpty());

        // --esn with no value, an unknown option and a stray file argument are each usage errors,
        // with exit 2.
        for (const QStringList& wrong :
             {QStringList{"--esn"}, QStringList{"--all"}, QStringList{"file.dat"}}) {
            QCOMPARE(ws.cli(QStringList{"history"} + wrong).exitCode, 2);
        }
    }

    // A history that cannot be written is said, and the write still succeeds.
    void historyCannotBeKept() {
        // A plain file where the reports folder belongs makes saving the history fail.
        Workspace ws;
        QVERIFY(QDir().mkpath(ws.path("data/radioprog")));
        QVERIFY(saveFile(ws.data("reports"), "not a folder").ok());
        sim::PtyRadio radio(defaultImage(), {}, 0);
        QVERIFY(radio.open().ok());
        QVERIFY(saveImageFile(ws.path("fleet.dat").toStdString(), defaultImage()).ok());
        const Run write =
            ws.cli({"write", "--port", QString::fromStdString(radio.path()), ws.path("fleet.dat")});
        // The write still exits 0 with its usual output; the history failure goes only to stderr.
        QCOMPARE(write.exitCode, 0);
        QCOMPARE(write.out, QByteArray("Write Successful!\n"));
        QVERIFY2(write.err.contains("the write is not kept in the radio history: The reports "
                                    "folder"),
                 write.err.constData());
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestCliHistory)
#include "test_cli_history.moc"
