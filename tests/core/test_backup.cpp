// Backups of the images read from a radio: their names, their folder, and that none is ever
// written over another.

#include "../support/unprivileged.h"
#include "core/backup.h"
#include "core/data_file.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>

using namespace radio;

namespace {

RadioImage numbered(std::uint8_t seed) {
    RadioImage image;
    for (std::size_t a = 0; a < RadioImage::Size; ++a) {
        image.set(a, static_cast<std::uint8_t>(seed + a * 7));
    }
    return image;
}

// 2026-03-04 05:06:07 local time.
std::time_t sampleTime() {
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 2;
    t.tm_mday = 4;
    t.tm_hour = 5;
    t.tm_min = 6;
    t.tm_sec = 7;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

} // namespace

class TestBackup : public QObject {
    Q_OBJECT

private slots:
    void names_data() {
        QTest::addColumn<QString>("esn");
        QTest::addColumn<QString>("name");
        QTest::newRow("no ESN") << ""
                                << "20260304-050607.dat";
        QTest::newRow("plain ESN") << "AB12-3_4"
                                   << "20260304-050607-AB12-3_4.dat";
        QTest::newRow("path and blanks") << "../a b/c"
                                         << "20260304-050607-___a_b_c.dat";
        QTest::newRow("Latin-1 byte") << "N\xC9"
                                         "1"
                                      << "20260304-050607-N_1.dat";
    }
    void names() {
        QFETCH(QString, esn);
        QFETCH(QString, name);
        const std::string raw = esn.toLatin1().toStdString();
        QCOMPARE(QString::fromStdString(backupFileName(sampleTime(), raw)), name);
    }

    // Reads within one second each get their own file; every file holds its own image.
    void sameSecondNeverOverwrites() {
        QTemporaryDir dir;
        const std::string folder = dir.filePath("data/radioprog/backups").toStdString();
        std::vector<std::string> paths;
        for (std::uint8_t seed : {1, 2, 3}) {
            const SavedBackup saved = saveBackup(numbered(seed), "E1", folder, sampleTime());
            QVERIFY2(saved.status.ok(), saved.status.error().c_str());
            paths.push_back(saved.path);
        }
        QCOMPARE(QString::fromStdString(paths[0]),
                 QString::fromStdString(folder) + "/20260304-050607-E1.dat");
        QCOMPARE(QString::fromStdString(paths[1]),
                 QString::fromStdString(folder) + "/20260304-050607-E1-2.dat");
        QCOMPARE(QString::fromStdString(paths[2]),
                 QString::fromStdString(folder) + "/20260304-050607-E1-3.dat");
        for (std::uint8_t seed : {1, 2, 3}) {
            RadioImage got;
            QVERIFY(loadImageFile(paths[seed - 1], got).ok());
            QVERIFY(got == numbered(seed));
        }
    }

    // What stands in the way is named, and nothing is left behind.
    void unwritableFolderReported() {
        QTemporaryDir dir;
        QFile blocker(dir.filePath("backups"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const SavedBackup saved =
            saveBackup(numbered(1), "", dir.filePath("backups").toStdString(), sampleTime());
        QVERIFY(!saved.status.ok());
        QVERIFY(saved.path.empty());
        QVERIFY2(saved.status.error().find(dir.filePath("backups").toStdString()) !=
                     std::string::npos,
                 saved.status.error().c_str());
        QVERIFY(backupText(0, saved).starts_with("No backup was saved"));
        QVERIFY(backupText(1, saved).starts_with("无法保存备份"));

        // A folder that exists but may not be written.
        QVERIFY(QDir().mkdir(dir.filePath("locked")));
        QVERIFY(QFile::setPermissions(dir.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner |
                                                                  QFile::ReadOther |
                                                                  QFile::ExeOther));
        const std::string locked = dir.filePath("locked").toStdString();
        QVERIFY(test::asOrdinaryUser([&] {
            const SavedBackup s = saveBackup(numbered(1), "", locked, sampleTime());
            return !s.status.ok() && s.status.error().find(locked) != std::string::npos;
        }));
        QVERIFY(QDir(dir.filePath("locked")).isEmpty());
    }

    void folderFromTheEnvironment() {
        const QByteArray xdg = qgetenv("XDG_DATA_HOME");
        const QByteArray home = qgetenv("HOME");
        qputenv("XDG_DATA_HOME", "/data/x");
        QCOMPARE(QString::fromStdString(defaultBackupFolder()),
                 QStringLiteral("/data/x/radioprog/backups"));
        qunsetenv("XDG_DATA_HOME");
        qputenv("HOME", "/home/u");
        QCOMPARE(QString::fromStdString(defaultBackupFolder()),
                 QStringLiteral("/home/u/.local/share/radioprog/backups"));
        qputenv("XDG_DATA_HOME", xdg);
        qputenv("HOME", home);
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "test_backup.moc"
