// SPDX-License-Identifier: GPL-3.0-or-later
// Backups of the images read from a radio: their names, their folder, and that none is ever
// written over another.

#include "../support/bounded.h"
#include "../support/unprivileged.h"
#include "core/backup.h"
#include "core/data_file.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace radio;

namespace {

// Each byte is seed plus seven times its address, kept to eight bits, so images with different
// seeds differ at every address: seed 1 gives 0x01, 0x08, 0x0F at addresses 0, 1 and 2.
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
    // A value of -1 lets mktime decide whether daylight saving applies, so the result stands for
    // the same local wall-clock time in any zone and names built from it do not depend on the
    // machine.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// The mask keeps the permission, setuid, setgid and sticky bits and drops the file-type bits, so a
// folder or file compares directly with 0700 or 0400; st starts zeroed, so a path that cannot be
// read gives 0.
mode_t modeOf(const QString& path) {
    struct stat st {};
    ::stat(path.toLocal8Bit().constData(), &st);
    return st.st_mode & 07777;
}

// The variables a test changes, given back when it ends.
class Environment {
public:
    // qgetenv gives an empty array both for an unset variable and for an empty one, so the two
    // flags record which it was; the destructor can then put back an empty value or remove the
    // variable.
    Environment() : xdg_(qgetenv("XDG_DATA_HOME")), home_(qgetenv("HOME")) {
        hadXdg_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        hadHome_ = qEnvironmentVariableIsSet("HOME");
    }
    ~Environment() {
        hadXdg_ ? qputenv("XDG_DATA_HOME", xdg_) : qunsetenv("XDG_DATA_HOME");
        hadHome_ ? qputenv("HOME", home_) : qunsetenv("HOME");
    }

private:
    QByteArray xdg_, home_;
    bool hadXdg_ = false, hadHome_ = false;
};

// "-" unsets the variable.
void setVariable(const char* name, const QString& value) {
    // An empty string still sets the variable to empty, which the rows for an empty XDG_DATA_HOME
    // and an empty HOME need to tell apart from unset.
    if (value == "-") {
        qunsetenv(name);
    } else {
        qputenv(name, value.toUtf8());
    }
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
        // Each of the two dots, both slashes and the blank becomes an underscore, so an ESN cannot
        // put a separator or a parent step into the name.
        QTest::newRow("path and blanks") << "../a b/c"
                                         << "20260304-050607-___a_b_c.dat";
        // The literal is split in two because "\xC91" would read the 1 as part of the hex escape;
        // toLatin1 below turns the character into the single byte 0xC9, which the name shows as an
        // underscore.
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
        // All three saves share the time and ESN, so only the numeric suffix can keep them apart:
        // the first has none, the second ends -2 and the third -3.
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
            // seed - 1 is the index of the path that save produced, so each file is checked
            // against its own image.
            QVERIFY(loadImageFile(paths[seed - 1], got).ok());
            QVERIFY(got == numbered(seed));
        }
    }

    // What stands in the way is named, and nothing is left behind.
    void unwritableFolderReported() {
        QTemporaryDir dir;
        // A plain file with the folder's name makes creating the folder fail.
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
        // The first argument picks the wording: 0 gives the English message and 1 the Chinese one.
        QVERIFY(backupText(0, saved).starts_with("No backup was saved"));
        QVERIFY(backupText(1, saved).starts_with("无法保存备份"));

        // A folder that exists but may not be written.
        QVERIFY(QDir().mkdir(dir.filePath("locked")));
        // The owner has no write bit, so a new file cannot be made inside.
        QVERIFY(QFile::setPermissions(dir.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner |
                                                                  QFile::ReadOther |
                                                                  QFile::ExeOther));
        const std::string locked = dir.filePath("locked").toStdString();
        // A process with root privileges could write despite the mode, so the save is tried
        // through test::asOrdinaryUser; the message must name the locked folder.
        QVERIFY(test::asOrdinaryUser([&] {
            const SavedBackup s = saveBackup(numbered(1), "", locked, sampleTime());
            return !s.status.ok() && s.status.error().find(locked) != std::string::npos;
        }));
        // The refused save must not leave a partial or temporary file in the folder.
        QVERIFY(QDir(dir.filePath("locked")).isEmpty());
    }

    // The XDG rules: a relative XDG_DATA_HOME is ignored; without a home there is no folder
    // (never a shared one such as /tmp). "-" stands for unset.
    void folderFromTheEnvironment_data() {
        QTest::addColumn<QString>("xdg");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("folder");
        QTest::newRow("XDG_DATA_HOME") << "/data/x"
                                       << "/home/u"
                                       << "/data/x/radioprog/backups";
        QTest::newRow("HOME") << "-"
                              << "/home/u"
                              << "/home/u/.local/share/radioprog/backups";
        QTest::newRow("empty XDG_DATA_HOME") << ""
                                             << "/home/u"
                                             << "/home/u/.local/share/radioprog/backups";
        QTest::newRow("relative XDG_DATA_HOME") << "data/x"
                                                << "/home/u"
                                                << "/home/u/.local/share/radioprog/backups";
        // An empty or missing HOME gives an empty folder, and saveBackup then refuses to save
        // instead of falling back to a shared place.
        QTest::newRow("empty HOME") << "-"
                                    << ""
                                    << "";
        QTest::newRow("no HOME") << "-"
                                 << "-"
                                 << "";
        QTest::newRow("relative HOME, relative XDG_DATA_HOME") << "x"
                                                               << "u"
                                                               << "";
    }
    void folderFromTheEnvironment() {
        QFETCH(QString, xdg);
        QFETCH(QString, home);
        QFETCH(QString, folder);
        // The destructor at the end of the test puts both variables back, so later tests see the
        // first environment.
        const Environment restored;
        setVariable("XDG_DATA_HOME", xdg);
        setVariable("HOME", home);
        QCOMPARE(QString::fromStdString(defaultBackupFolder()), folder);
    }

    // Without a home the backup is skipped and said to be, and nothing goes to a shared place.
    void noHomeNoBackup() {
        const Environment restored;
        qunsetenv("XDG_DATA_HOME");
        qputenv("HOME", "");
        const QString shared = QDir::tempPath() + "/radioprog/backups";
        // The shared temporary folder is listed before and after, to show the save put nothing
        // there even if other files already exist.
        const QStringList before = QDir(shared).entryList(QDir::Files);
        const SavedBackup backup = saveBackup(numbered(1), "E1");
        QVERIFY(!backup.status.ok());
        QVERIFY(backup.path.empty());
        QVERIFY2(backupText(0, backup) == "No backup was saved (the read is not affected): There "
                                          "is no home folder to keep it in: HOME does not name "
                                          "one.",
                 backupText(0, backup).c_str());
        QVERIFY(backupText(1, backup).starts_with("无法保存备份"));
        QCOMPARE(QDir(shared).entryList(QDir::Files), before);
    }

    // Folders a backup needs are made for the user alone; one that exists keeps its mode.
    void foldersArePrivate() {
        QTemporaryDir dir;
        ::chmod(dir.path().toLocal8Bit().constData(), 0755);
        const QString data = dir.filePath("data");
        const SavedBackup saved =
            saveBackup(numbered(1), "", (data + "/radioprog/backups").toStdString(), sampleTime());
        QVERIFY2(saved.status.ok(), saved.status.error().c_str());
        for (const QString& folder : {data, data + "/radioprog", data + "/radioprog/backups"}) {
            // Every folder the save had to create is readable, writable and searchable by the
            // owner alone.
            QCOMPARE(modeOf(folder), mode_t(0700));
        }
        QCOMPARE(modeOf(dir.path()), mode_t(0755));
    }

    // A kept backup is the radio as it was: the programs refuse to save over it.
    void backupsAreWriteProtected() {
        QTemporaryDir dir;
        const SavedBackup saved =
            saveBackup(numbered(1), "ESN-1", dir.filePath("backups").toStdString(), sampleTime());
        QVERIFY2(saved.status.ok(), saved.status.error().c_str());
        // Mode 0400 leaves only read access for the owner, so the second save below must fail and
        // the first image must load unchanged.
        QCOMPARE(modeOf(QString::fromStdString(saved.path)), mode_t(0400));
        QVERIFY(!saveImageFile(saved.path, numbered(2)).ok());
        RadioImage kept;
        QVERIFY(loadImageFile(saved.path, kept).ok());
        QVERIFY(kept.bytes() == numbered(1).bytes());
    }

    // A new backup that cannot be written whole is removed, and its message does not speak
    // of a previous file: there was none.
    void failedBackupLeavesNothing() {
        QTemporaryDir dir;
        const std::string folder = dir.filePath("backups").toStdString();
        // Setting a file size limit affects the whole process, so it is done inside the lambda
        // handed to test::finishesInChild.
        QVERIFY(test::finishesInChild([&] {
            // Files may grow to 4 KiB: the write of 8 KiB fails half-way.
            ::signal(SIGXFSZ, SIG_IGN);
            // By default SIGXFSZ ends the process; with it ignored, a write past the limit fails
            // with EFBIG, whose text is "File too large", and the 8 KiB image stops half-way.
            const rlimit limit{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const SavedBackup s = saveBackup(numbered(1), "", folder, sampleTime());
            // "unchanged" is not allowed in the message because that word speaks of an earlier
            // file, and this backup had none.
            const bool expected = !s.status.ok() && s.path.empty() &&
                                  s.status.error().find("File too large") != std::string::npos &&
                                  s.status.error().find("unchanged") == std::string::npos;
            if (!expected) {
                qWarning("%s", s.status.error().c_str());
            }
            return expected;
        }));
        // The folder was made before the write failed, so it stays, but the part-written file must
        // have been removed.
        QVERIFY(QDir(QString::fromStdString(folder)).exists());
        QVERIFY(QDir(QString::fromStdString(folder)).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "test_backup.moc"
