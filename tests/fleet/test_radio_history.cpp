// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/backup.h"
#include "core/file_io.h"
#include "core/frequency.h"
#include "fleet/radio_history.h"
#include "link/radio_identity.h"
#include "support/local_time.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace radio;

namespace {

// 2026-12-17 03:04:05 local time.
std::time_t baseTime() {
    // Built from local time so that the file names derived from it, such as "20261217-030405",
    // come out the same in any time zone.
    return radio::test::localTime(2026, 12, 17, 3, 4, 5);
}

RadioImage imageOfBand(int code) {
    RadioImage image;
    // The backup takes its band code from these limits; the rows below show codes 0, 1 and 2 for
    // these images.
    writeBandLimits(image, bandLimitsOfCode(code));
    return image;
}

std::string nameOf(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).fileName().toStdString();
}

} // namespace

class TestRadioHistory : public QObject {
    Q_OBJECT

private slots:
    void defaultFolder() {
        // The environment is saved here and put back at the end, since defaultReportFolder reads
        // it on every call.
        const QByteArray xdg = qgetenv("XDG_DATA_HOME");
        const QByteArray home = qgetenv("HOME");
        qputenv("XDG_DATA_HOME", "/data/of/user");
        // An absolute XDG_DATA_HOME is used as the base, with "radioprog/reports" appended.
        QCOMPARE(defaultReportFolder(), std::string("/data/of/user/radioprog/reports"));
        // A relative XDG_DATA_HOME is ignored and HOME/.local/share is used instead.
        qputenv("XDG_DATA_HOME", "relative/data");
        qputenv("HOME", "/home/op");
        QCOMPARE(defaultReportFolder(), std::string("/home/op/.local/share/radioprog/reports"));
        qunsetenv("HOME");
        // With neither variable usable there is no default folder, and saving to the default then
        // fails.
        QCOMPARE(defaultReportFolder(), std::string());
        FleetReport report;
        QVERIFY(!saveReportToHistory(report).ok());
        qputenv("XDG_DATA_HOME", xdg);
        qputenv("HOME", home);
    }

    void savesWithoutOverwriting() {
        QTemporaryDir dir;
        // The "deep/reports" folder does not exist yet; saving creates it together with its
        // parent.
        const std::string folder = dir.filePath("deep/reports").toStdString();
        FleetReport report;
        report.time = baseTime();
        report.file = "fleet.dat";
        report.radios.push_back(RadioOutcome{.port = "/dev/ttyUSB0", .esn = "4711"});
        std::string first, second;
        QVERIFY(saveReportToHistory(report, &first, folder).ok());
        // The name is the report time followed by the operation, which is "write" when operation
        // is left unset.
        QCOMPARE(nameOf(first), std::string("20261217-030405-write.json"));
        struct stat st {};
        QCOMPARE(::stat(folder.c_str(), &st), 0);
        // The folder is created readable by its owner alone.
        QCOMPARE(st.st_mode & 0777, 0700u);

        report.radios[0].esn = "4712";
        QVERIFY(saveReportToHistory(report, &second, folder).ok());
        // The same second and operation would clash, so "-2" is appended and the first file keeps
        // its content (ESN 4711 is read back from it).
        QCOMPARE(nameOf(second), std::string("20261217-030405-write-2.json"));
        std::string text;
        bool missing = false;
        QVERIFY(readRegularFile(first, 1 << 20, text, missing).ok());
        FleetReport back;
        QVERIFY(parseReport(text, back).ok());
        QCOMPARE(back.radios[0].esn, std::string("4711"));

        report.operation = "read";
        std::string third;
        QVERIFY(saveReportToHistory(report, &third, folder).ok());
        // Another operation gives a different name, so no suffix is needed even in the same
        // second.
        QCOMPARE(nameOf(third), std::string("20261217-030405-read.json"));
    }

    void cannotSave() {
        QTemporaryDir dir;
        // A regular file in place of the parent folder makes creating "reports" under it fail.
        const std::string blocker = dir.filePath("file").toStdString();
        QVERIFY(saveFile(blocker, "x").ok());
        FleetReport report;
        std::string path = "untouched";
        const Status status = saveReportToHistory(report, &path, blocker + "/reports");
        QVERIFY(!status.ok());
        QVERIFY2(status.error().find("reports folder") != std::string::npos,
                 status.error().c_str());
        // On failure the output path is left as it was.
        QCOMPARE(path, std::string("untouched"));
    }

    void listsBackupsAndReports() {
        QTemporaryDir dir;
        const std::string backups = dir.filePath("backups").toStdString();
        const std::string reports = dir.filePath("reports").toStdString();
        const std::time_t t = baseTime();
        QVERIFY(saveBackup(imageOfBand(0), "4711", backups, t).status.ok());
        // Same time and ESN give "-2"; the plain one is later claimed by the write report and
        // drops out of the list.
        QVERIFY(saveBackup(imageOfBand(0), "4711", backups, t).status.ok()); // -2
        // With no ESN the name is only the time, e.g. "20261217-030505.dat".
        QVERIFY(saveBackup(imageOfBand(1), "", backups, t + 60).status.ok());
        QVERIFY(saveBackup(imageOfBand(2), "ESN-2", backups, t + 120).status.ok());
        RadioImage odd;
        odd.set(0x0F80, 0x12);
        QVERIFY(saveBackup(odd, "", backups, t + 130).status.ok());
        QVERIFY(saveBackup(odd, "", backups, t + 130).status.ok()); // -2 of no ESN
        // The ESN as the radio holds it, not as the file name has to spell it.
        RadioImage odd2 = imageOfBand(1);
        // The ESN is written into the image, and the listed ESN is taken from there, while the
        // file name spells it "ESN_47_".
        writeIdentityText(odd2, EsnAddress, U"ESN/47\x1b");
        QVERIFY(saveBackup(odd2, "ESN/47\x1b", backups, t + 125).status.ok());
        // Not backups: another size, another name, a folder, a moment that never was.
        QVERIFY(saveFile(backups + "/20261217-040000-9.dat", "short").ok());
        QVERIFY(saveFile(backups + "/99999999-999999.dat", std::string(8192, '\0')).ok());
        QVERIFY(saveFile(backups + "/20260230-030405.dat", std::string(8192, '\0')).ok());
        QVERIFY(saveFile(backups + "/radio.dat", std::string(8192, '\0')).ok());
        QVERIFY(QDir().mkpath(QString::fromStdString(backups + "/20261217-050000.dat")));

        FleetReport write;
        write.time = t + 180;
        write.file = "fleet.dat";
        RadioOutcome verified{.port = "/dev/ttyUSB0", .esn = "4711", .bandCode = 0};
        verified.result = RadioResult::Ok;
        verified.verified = true;
        // This path names the first 4711 backup, so the history shows that backup beside this
        // radio and lists no read row for it.
        verified.backup = backups + "/20261217-030405-4711.dat";
        RadioOutcome written{.port = "/dev/ttyUSB1", .esn = "4712", .bandCode = 1};
        written.result = RadioResult::Ok;
        RadioOutcome partial{.port = "/dev/ttyUSB2", .esn = "", .bandCode = -1};
        partial.result = RadioResult::Partial;
        RadioOutcome retried{.port = "/dev/ttyUSB5", .esn = "4713", .bandCode = 0};
        retried.result = RadioResult::Ok;
        // An entry is timed by started when it is set, so this radio lists at t+240, above its
        // report's t+180.
        retried.started = t + 240; // retried alone after the run
        write.radios = {verified, written, partial, retried};
        QVERIFY(saveReportToHistory(write, nullptr, reports).ok());
        FleetReport read;
        read.operation = "read";
        // In the read report, the radio's file shows in the last column because it has no backup.
        read.time = t + 30;
        RadioOutcome inventory{.port = "/dev/ttyUSB3", .esn = "99", .bandCode = 2};
        inventory.result = RadioResult::Ok;
        inventory.file = "/inventory/99.dat";
        read.radios = {inventory};
        QVERIFY(saveReportToHistory(read, nullptr, reports).ok());
        // A truncated report that does not parse is left out of the history.
        QVERIFY(saveFile(reports + "/20261217-060000-write.json", "{\"radios\": ").ok());

        QStringList rows;
        // Entries come newest first; at 130 the "-2" copy lists before the plain one, and rows
        // from one report keep their report order.
        for (const HistoryEntry& e : radioHistory(backups, reports)) {
            // Each row: seconds after t, ESN, band code, action, port, file name, then the
            // backup's name or else the image's.
            rows << QString("%1|%2|%3|%4|%5|%6|%7")
                        .arg(e.time - t)
                        .arg(QString::fromStdString(e.esn))
                        .arg(e.bandCode)
                        .arg(QString::fromStdString(e.action), QString::fromStdString(e.port),
                             QString::fromStdString(nameOf(e.file)),
                             QString::fromStdString(nameOf(e.backup.empty() ? e.image : e.backup)));
        }
        // The backup a report names is shown beside its radio, not as a read of its own.
        const QStringList expected{
            "240|4713|0|written|/dev/ttyUSB5|20261217-030705-write.json|",
            "180|4711|0|verified|/dev/ttyUSB0|20261217-030705-write.json|20261217-030405-4711.dat",
            "180|4712|1|written|/dev/ttyUSB1|20261217-030705-write.json|",
            "180||-1|partial|/dev/ttyUSB2|20261217-030705-write.json|",
            "130||-1|read||20261217-030615-2.dat|",
            "130||-1|read||20261217-030615.dat|",
            "125|ESN/47\x1b|1|read||20261217-030610-ESN_47_.dat|",
            "120|ESN-2|2|read||20261217-030605-ESN-2.dat|",
            "60||1|read||20261217-030505.dat|",
            "30|99|2|read|/dev/ttyUSB3|20261217-030435-read.json|99.dat",
            "0|4711|0|read||20261217-030405-4711-2.dat|",
        };
        QCOMPARE(rows, expected);
    }

    void emptyWithoutFolders() {
        QTemporaryDir dir;
        // A missing backup folder and an empty reports path give an empty list, not an error.
        QVERIFY(radioHistory(dir.filePath("none").toStdString(), "").empty());
    }
};

QTEST_GUILESS_MAIN(TestRadioHistory)
#include "test_radio_history.moc"
