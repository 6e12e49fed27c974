// SPDX-License-Identifier: GPL-3.0-or-later
// Files, settings and backups on Windows (run under Wine on Linux): a save never destroys
// what is at the path, replaces a file whole, and works for long and Chinese paths; the
// settings and backups live in the user's application data folders.
#include "core/backup.h"
#include "core/file_io.h"
#include "core/radio_image.h"
#include "core/settings.h"
#include "core/win32.h"

#include <QTemporaryDir>
#include <QtTest>

#include <windows.h>

using namespace radio;

namespace {

// QString::toStdString gives UTF-8, so the Chinese rows reach the file functions as UTF-8 bytes,
// the same form the library gets from its callers.
std::string utf8(const QString& text) {
    return text.toStdString();
}

// Reads at most 1 << 20 bytes (1 MiB) through the library's own reader; on failure it returns a
// marker no test expects, so a QCOMPARE shows the failure instead of comparing against an empty
// string.
std::string contents(const std::string& path) {
    std::string text;
    bool missing = false;
    return readRegularFile(path, 1 << 20, text, missing) ? text : "<unreadable>";
}

// Asks Windows directly, through the wide-character API on the converted path, so attribute checks
// do not rely on the library's own reading of the file.
DWORD attributes(const std::string& path) {
    return ::GetFileAttributesW(win32::systemPath(path).c_str());
}

// The names in a folder, to see that a save leaves nothing of its own behind.
QStringList namesIn(const QString& folder) {
    // Hidden and system entries are listed too, so a leftover temporary file with those attributes
    // still changes the count.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

} // namespace

class TestWindowsFiles : public QObject {
    Q_OBJECT

private slots:
    // Two rows: a Chinese folder and file name, and a path built to exceed the 260-character limit
    // of plain Windows paths.
    void savesAndReadsChineseAndLongPaths_data() {
        QTest::addColumn<QString>("relative");
        QTest::newRow("Chinese folder and name") << QStringLiteral("对讲机/备份 1/数据.dat");
        QString deep;
        // Each folder name is 31 characters plus its number plus a slash: 33 for 0 to 9 and 34 for
        // 10 and 11, so 398 characters plus "radio.dat" gives 407 before the temporary folder's
        // path is added.
        for (int i = 0; i < 12; ++i) {
            deep += QStringLiteral("folder-with-a-rather-long-name-%1/").arg(i);
        }
        QTest::newRow("path of about 450 characters") << deep + QStringLiteral("radio.dat");
    }
    void savesAndReadsChineseAndLongPaths() {
        QFETCH(QString, relative);
        QTemporaryDir dir;
        const std::string path = utf8(dir.path() + "/" + relative);
        // Everything before the last '/'; createPrivateFolders must make every nested level, and
        // on failure the path is shown.
        const std::string folder = path.substr(0, path.find_last_of('/'));
        QVERIFY2(createPrivateFolders(folder, "test"), folder.c_str());
        QVERIFY(saveFile(path, "first").ok());
        QCOMPARE(contents(path), std::string("first"));
        QVERIFY(saveFile(path, "second, longer").ok()); // replaced
        QCOMPARE(contents(path), std::string("second, longer"));
        // Exactly one entry in the folder after two saves: neither save left a temporary or spare
        // copy beside the file.
        QCOMPARE(namesIn(QString::fromStdString(folder)).size(), 1);
    }

    // What is at the path is refused and stays as it was.
    void refusesWhatIsNoPlainFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("why");
        QTest::newRow("folder") << "folder"
                                << "it is a folder";
        QTest::newRow("NUL") << "NUL"
                             << "device";
        QTest::newRow("COM1") << "COM1"
                              << "device";
        QTest::newRow("nul.dat") << "nul.dat"
                                 << "device";
        QTest::newRow("read-only file") << "kept.dat"
                                        << "write-protected";
    }
    // Every row starts from the same folder: a subfolder and a read-only kept.dat; the "read-only
    // file" row aims its save at kept.dat itself.
    void refusesWhatIsNoPlainFile() {
        QFETCH(QString, name);
        QFETCH(QString, why);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        const std::string kept = utf8(dir.path() + "/kept.dat");
        QVERIFY(saveFile(kept, "kept").ok());
        QVERIFY(::SetFileAttributesW(win32::systemPath(kept).c_str(), FILE_ATTRIBUTE_READONLY));
        // The listing taken before the failing save, compared afterwards to show the refusal
        // created and removed nothing.
        const QStringList before = namesIn(dir.path());

        const std::string path = utf8(dir.path() + "/" + name);
        const Status saved = saveFile(path, "new");
        QVERIFY(!saved);
        // The error text must contain the row's reason word, so each kind of refusal is reported
        // by its cause.
        QVERIFY2(saved.error().find(utf8(why)) != std::string::npos, saved.error().c_str());
        // The check used before a save agrees with the save and refuses the same target.
        QVERIFY(!checkSaveTarget(path));
        QCOMPARE(namesIn(dir.path()), before);
        QCOMPARE(contents(kept), std::string("kept"));
        // The subfolder is still a folder, so saving over it did not delete or replace it.
        QVERIFY(attributes(utf8(dir.path() + "/folder")) & FILE_ATTRIBUTE_DIRECTORY);
        ::SetFileAttributesW(win32::systemPath(kept).c_str(), FILE_ATTRIBUTE_NORMAL);
    }

    // "." names the temporary folder itself, NUL and COM1 are devices, and missing.dat does not
    // exist; every open fails, and only the missing file sets the missing flag.
    void opensOnlyPlainFiles() {
        QTemporaryDir dir;
        for (const QString& name : {QStringLiteral("."), QStringLiteral("NUL"),
                                    QStringLiteral("COM1"), QStringLiteral("missing.dat")}) {
            OpenedFile file;
            QVERIFY(!openRegularFile(utf8(dir.path() + "/" + name), file));
            QCOMPARE(file.missing, name == "missing.dat");
        }
    }

    // A file with a second name is written in place: both names show the new contents.
    void rewritesAFileWithTwoNamesInPlace() {
        QTemporaryDir dir;
        const std::string path = utf8(dir.path() + "/a.dat");
        const std::string other = utf8(dir.path() + "/b.dat");
        QVERIFY(saveFile(path, "old contents").ok());
        // CreateHardLinkW takes the new name first, so b.dat becomes a second name for a.dat's
        // data.
        if (!::CreateHardLinkW(win32::systemPath(other).c_str(), win32::systemPath(path).c_str(),
                               nullptr)) {
            QSKIP("this file system has no hard links");
        }
        // If the save replaced a.dat with a new file, b.dat would keep "old contents"; both
        // reading "new" shows the file was written where it lies.
        QVERIFY(saveFile(path, "new").ok());
        QCOMPARE(contents(other), std::string("new"));
        QCOMPARE(contents(path), std::string("new"));
    }

    void newFileNeverOverwrites() {
        QTemporaryDir dir;
        const std::string path = utf8(dir.path() + "/taken.dat");
        bool taken = false;
        // saveNewFile reports through taken whether the path already existed; the first save finds
        // it free.
        QVERIFY(saveNewFile(path, "first", taken).ok());
        QVERIFY(!taken);
        // The second save must fail, set taken and leave the first contents intact.
        QVERIFY(!saveNewFile(path, "second", taken));
        QVERIFY(taken);
        QCOMPARE(contents(path), std::string("first"));
    }

    // The settings: read from the file beside the program until the user's own copy in
    // %APPDATA%\radioprog exists; written there.
    void settingsLiveInAppData() {
        QTemporaryDir dir;
        // APPDATA is set to a Chinese folder so the user folder is derived from a non-ASCII path
        // with native backslashes.
        const QString appData = dir.path() + "/漫游";
        QVERIFY(QDir().mkpath(appData));
        qputenv("APPDATA", QDir::toNativeSeparators(appData).toUtf8());
        const std::string userFolder = defaultUserConfigFolder();
        QCOMPARE(QString::fromStdString(userFolder),
                 QDir::toNativeSeparators(appData) + "\\radioprog");

        const std::string program = utf8(dir.path() + "/program/");
        QVERIFY(QDir().mkpath(dir.path() + "/program"));
        QVERIFY(saveFile(program + "Radio.INI", "[Setup]\r\nLang=1\r\n").ok());
        // With no user copy yet, settings are read from the program folder's Radio.INI but written
        // to the user folder.
        SettingsLocation location = locateSettings(program, "", userFolder);
        QCOMPARE(location.readPath, program + "Radio.INI");
        QCOMPARE(location.writePath, userFolder + "\\Radio.INI");
        Settings settings;
        QVERIFY(loadSettings(location, settings).ok());
        QCOMPARE(settings.lang, 1);
        // Creating the user copy moves this location's read path to it, and a fresh locateSettings
        // finds it too.
        QVERIFY(createSettingsFile(location, settings).ok());
        QCOMPARE(location.readPath, userFolder + "\\Radio.INI");
        QCOMPARE(locateSettings(program, "", userFolder).readPath, userFolder + "\\Radio.INI");
        // The file beside the program is left byte for byte as it was, CRLF line ends included.
        QCOMPARE(contents(program + "Radio.INI"), std::string("[Setup]\r\nLang=1\r\n"));
    }

    // Backups: %LOCALAPPDATA%\radioprog\backups, made when missing; a kept file is read-only.
    void backupsLiveInLocalAppData() {
        QTemporaryDir dir;
        const QString local = QDir::toNativeSeparators(dir.path() + "/本地");
        // LOCALAPPDATA points into the temporary folder, so the backup folder must be created
        // under a path that does not exist yet.
        qputenv("LOCALAPPDATA", local.toUtf8());
        QCOMPARE(QString::fromStdString(defaultBackupFolder()), local + "\\radioprog\\backups");
        const SavedBackup backup = saveBackup(RadioImage(), "RP24A0001");
        QVERIFY2(backup.status.ok(), backup.status.error().c_str());
        QVERIFY(QString::fromStdString(backup.path).startsWith(local + "\\radioprog\\backups\\"));
        // The backup holds exactly the image's bytes, checked by length against a default
        // RadioImage.
        QCOMPARE(contents(backup.path).size(), RadioImage().bytes().size());
        // The backup is marked read-only, and a later saveFile over it is refused.
        QVERIFY(attributes(backup.path) & FILE_ATTRIBUTE_READONLY);
        QVERIFY(!saveFile(backup.path, "over it"));
        ::SetFileAttributesW(win32::systemPath(backup.path).c_str(), FILE_ATTRIBUTE_NORMAL);
    }
};

QTEST_GUILESS_MAIN(TestWindowsFiles)
#include "test_windows_files.moc"
