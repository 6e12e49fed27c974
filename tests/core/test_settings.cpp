// SPDX-License-Identifier: GPL-3.0-or-later
#include "../support/bounded.h"
#include "../support/unprivileged.h"
#include "core/ini_file.h"
#include "core/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <sys/stat.h>

using namespace radio;

namespace {

// Three parts of the shipped text matter to the tests here: the key names "Date " and
// "ComRecvCount " keep a blank before '=', every line ends in CR LF, and [Other] repeats Lang=7.
// Since readsTheSixKeys expects lang 0, only the [Setup] section is read.
const std::string shipped = "; radio settings\r\n"
                            "[Setup]\r\n"
                            "SoftName=Radio Soft\r\n"
                            "Date =2026-12-16\r\n"
                            "; the language: 0 English, 1 Chinese\r\n"
                            "Lang=0\r\n"
                            "Port=3\r\n"
                            "ComInterval[ms]=20\r\n"
                            "ComRecvCount =40\r\n"
                            "\r\n"
                            "[Other]\r\n"
                            "Lang=7\r\n";

// A failed load only warns and returns an empty IniFile, so the caller's later value comparisons
// are what fail, not this helper.
IniFile loadIni(const std::string& path) {
    IniFile ini;
    if (!IniFile::load(path, ini)) {
        qWarning("cannot load %s", path.c_str());
    }
    return ini;
}

// text as a Windows editor saves it: UTF-8 with a byte-order mark, or UTF-16 with its mark.
std::string encoded(const QString& encoding, const std::string& text) {
    // Plain UTF-8 passes through unchanged, which makes the "utf8" row the control case for the
    // others.
    if (encoding == "utf8") {
        return text;
    }
    if (encoding == "utf8bom") {
        return "\xEF\xBB\xBF" + text;
    }
    // Any name other than the two UTF-8 ones is taken as UTF-16, and only "utf16be" gives
    // big-endian, so "utf16le" and any unknown name get the FF FE mark and low byte first.
    const bool big = encoding == "utf16be";
    std::string out = big ? "\xFE\xFF" : "\xFF\xFE";
    // The text goes through QString into UTF-16 code units, so a character outside the 16-bit
    // plane becomes two units, and each unit is written as two bytes.
    for (const char16_t unit : QString::fromStdString(text).toStdU16String()) {
        const char hi = static_cast<char>(unit >> 8);
        const char lo = static_cast<char>(unit & 0xFF);
        // Byte order per unit, for example '[' (unit 0x005B) gives 00 5B big-endian and 5B 00
        // little-endian.
        out += big ? hi : lo;
        out += big ? lo : hi;
    }
    return out;
}

// Binary mode writes the bytes exactly, so CRs, marks and UTF-16 zero bytes reach the file
// unchanged, and trunc replaces any earlier content.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace

// QtTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name without that suffix.
class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void readsTheSixKeys() {
        const Settings s = readSettings(IniFile::fromText(shipped));
        QCOMPARE(s.softName, std::string("Radio Soft"));
        QCOMPARE(s.releaseDate, std::string("2026-12-16"));
        QCOMPARE(s.lang, 0);
        QCOMPARE(s.port, 3);
        QCOMPARE(s.recvInterval, 20);
        QCOMPARE(s.tickCountMax, 40);
        QCOMPARE(s.sendDelay, 0); // optional: frames go out as soon as the reply is in
        // One-line files show that the optional keys are read when present, while the shipped
        // text, which lacks them, yields the defaults checked above.
        QCOMPARE(readSettings(IniFile::fromText("[Setup]\nComSendDelay[ms]=5\n")).sendDelay, 5);
        QCOMPARE(s.stallTime, 50); // optional: a reply may pause a few polls
        QCOMPARE(readSettings(IniFile::fromText("[Setup]\nComStallTime[ms]=80\n")).stallTime, 80);
        // A negative stall time is refused and the default 50 is kept, rather than the value being
        // clamped.
        QCOMPARE(readSettings(IniFile::fromText("[Setup]\nComStallTime[ms]=-1\n")).stallTime, 50);
    }

    // The match is on the whole key name including its blank, so "Date" and "ComRecvCount" miss
    // "Date " and "ComRecvCount ": releaseDate stays empty and tickCountMax keeps its default.
    void keysWithoutTheirBlankDoNotMatch() {
        const Settings s =
            readSettings(IniFile::fromText("[Setup]\nDate=2020\nComRecvCount=7\nsoftname=x\n"));
        QCOMPARE(s.releaseDate, std::string());
        QCOMPARE(s.tickCountMax, Settings::DefaultTickCountMax);
        QCOMPARE(s.softName, std::string("x")); // names ignore case, as profile files do
    }

    void conversions_data() {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<int>("lang");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("count");
        // Each row gives the expected lang, port, interval and count, and an empty key set yields
        // the defaults 0, 0, 10 and 50.
        QTest::newRow("missing") << "" << 0 << 0 << 10 << 50;
        // Leading digits are used and the rest of the value ignored ("1 chinese" gives 1, "15ms"
        // gives 15), Port=4.6 gives 5 so the port is rounded, and a count of 0 is accepted.
        QTest::newRow("leading numbers") << "Lang=1 chinese\nPort=4.6\nComInterval[ms]=15ms\n"
                                            "ComRecvCount =0"
                                         << 1 << 5 << 15 << 0;
        QTest::newRow("non-numeric") << "Lang=zh\nPort=COM3\nComInterval[ms]=fast\n"
                                        "ComRecvCount =many"
                                     << 0 << 0 << 10 << 50;
        // Out-of-range values are not clamped to the nearest bound: Lang=2 gives 0, interval 0
        // gives 10, count -4 gives 50, and Port=300 gives 1, not the 0 a missing Port gives.
        QTest::newRow("out of range") << "Lang=2\nPort=300\nComInterval[ms]=0\n"
                                         "ComRecvCount =-4"
                                      << 0 << 1 << 10 << 50;
    }
    void conversions() {
        QFETCH(QString, lines);
        QFETCH(int, lang);
        QFETCH(int, port);
        QFETCH(int, interval);
        QFETCH(int, count);
        // The row's lines are wrapped as a complete [Setup] section, so the empty "missing" row
        // becomes "[Setup]\n\n".
        const Settings s =
            readSettings(IniFile::fromText("[Setup]\n" + lines.toStdString() + "\n"));
        QCOMPARE(s.lang, lang);
        QCOMPARE(s.port, port);
        QCOMPARE(s.recvInterval, interval);
        QCOMPARE(s.tickCountMax, count);
    }

    // The expected text is the shipped text with only two substrings swapped, so writing back must
    // leave comments, CR LF ends, the blank key names and [Other] byte for byte as they were.
    void writingBackKeepsEveryOtherLine() {
        IniFile ini = IniFile::fromText(shipped);
        Settings s = readSettings(ini);
        s.lang = 1;
        s.port = 12;
        writeSettings(ini, s);
        std::string expected = shipped;
        // find returns the first "Lang=0", which is the one in [Setup]; [Other] has Lang=7 and
        // must stay untouched.
        expected.replace(expected.find("Lang=0"), 6, "Lang=1");
        expected.replace(expected.find("Port=3"), 6, "Port=12");
        QCOMPARE(ini.text(), expected);
    }

    void portNameKeepsTheDevicePath() {
        // Builds that keep only COM numbers have no port name in the settings, so this test is
        // skipped there.
        if (!PortNameInSettings) {
            QSKIP("COM numbers only");
        }
        IniFile ini = IniFile::fromText(shipped);
        Settings s = readSettings(ini);
        QCOMPARE(s.portName, std::string());
        s.portName = "/dev/ttyUSB0";
        writeSettings(ini, s);
        std::string expected = shipped;
        // A key that is new is placed after the last key of [Setup], before the blank line that
        // ends the section, and takes the file's CR LF line end.
        expected.insert(expected.find("\r\n\r\n[Other]"), "\r\nPortName=/dev/ttyUSB0");
        QCOMPARE(ini.text(), expected);
        Settings again = readSettings(ini);
        QCOMPARE(again.portName, std::string("/dev/ttyUSB0"));
        // portToOpen hands back the stored device path when one is set.
        QCOMPARE(portToOpen(again), std::string("/dev/ttyUSB0"));
        again.portName = "/dev/ttyACM1";
        writeSettings(ini, again);
        // A second write replaces the existing PortName value in place instead of adding another
        // line; 12 is the length of the path.
        expected.replace(expected.find("/dev/ttyUSB0"), 12, "/dev/ttyACM1");
        QCOMPARE(ini.text(), expected);
    }

    // VerifyAfterWrite is on unless the file says 0, and a file gains the key only once it was
    // turned off; from then on it follows the setting.
    void verifyAfterWriteKey_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("on");
        QTest::newRow("missing") << "" << true;
        QTest::newRow("on") << "VerifyAfterWrite=1\r\n" << true;
        QTest::newRow("off") << "VerifyAfterWrite=0\r\n" << false;
        // A value that is not a number reads as on, and writing back turns it into
        // VerifyAfterWrite=1.
        QTest::newRow("not a number") << "VerifyAfterWrite=yes\r\n" << true;
    }
    void verifyAfterWriteKey() {
        QFETCH(QString, line);
        QFETCH(bool, on);
        const std::string text = "[Setup]\r\nLang=0\r\nPort=3\r\n" + line.toStdString();
        IniFile ini = IniFile::fromText(text);
        Settings s = readSettings(ini);
        QCOMPARE(s.verifyAfterWrite, on);
        // With the setting unchanged, every row except "yes" comes back exactly as read, so the
        // "missing" row gains no key while the setting is on.
        writeSettings(ini, s);
        QCOMPARE(
            QString::fromStdString(ini.text()),
            QString::fromStdString(line == "VerifyAfterWrite=yes\r\n"
                                       ? "[Setup]\r\nLang=0\r\nPort=3\r\nVerifyAfterWrite=1\r\n"
                                       : text));
        // Flipping the value makes the "missing" row gain the key on turning off, and in every row
        // the key is then present and read back as set.
        s.verifyAfterWrite = !on;
        writeSettings(ini, s);
        QCOMPARE(readSettings(ini).verifyAfterWrite, !on);
        QVERIFY(ini.find(SettingsSection, "VerifyAfterWrite"));
    }

    // A file a Windows editor saved is read, and written back in the same encoding.
    void encodings_data() {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<int>("kind");
        QTest::newRow("UTF-8") << "utf8" << int(IniFile::Encoding::Utf8);
        QTest::newRow("UTF-8 with mark") << "utf8bom" << int(IniFile::Encoding::Utf8Bom);
        QTest::newRow("UTF-16 LE") << "utf16le" << int(IniFile::Encoding::Utf16Le);
        QTest::newRow("UTF-16 BE") << "utf16be" << int(IniFile::Encoding::Utf16Be);
    }
    void encodings() {
        QFETCH(QString, encoding);
        QFETCH(int, kind);
        // A name outside ASCII, and one outside the 16-bit plane (a surrogate pair).
        const std::string text = "[Setup]\r\nSoftName=电台 \xF0\x9F\x93\xBB\r\nLang=0\r\nPort=3\r\n"
                                 "PortName=/dev/ttyUSB0\r\n";
        // fromText detects the encoding from the leading bytes, so plain UTF-8 and the three
        // marked forms are told apart before any key is read.
        IniFile ini = IniFile::fromText(encoded(encoding, text));
        QCOMPARE(int(ini.encoding()), kind);
        Settings s = readSettings(ini);
        // Values come back as UTF-8 whatever encoding the file had, including the surrogate pair
        // joined back into one character.
        QCOMPARE(s.softName, std::string("电台 \xF0\x9F\x93\xBB"));
        QCOMPARE(s.port, 3);
        if (PortNameInSettings) {
            QCOMPARE(s.portName, std::string("/dev/ttyUSB0"));
        }
        s.lang = 1;
        writeSettings(ini, s);
        std::string expected = text;
        expected.replace(expected.find("Lang=0"), 6, "Lang=1");
        // The expected bytes are the edited UTF-8 text run through the same encoder, so the mark
        // and the byte order must be kept on writing.
        QCOMPARE(ini.text(), encoded(encoding, expected));
    }

    // Every line keeps its own end, and a value ending in CR keeps it when written back.
    void lineEndsAndValuesKept_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Lang and Port are missing here, so writing adds them with their default 0. The file's
        // last line gains CR LF after its own CRs, and the added lines end in "\n", the last with
        // no end as the input had.
        QTest::newRow("CR at the end, no line end") << "[Setup]\nSoftName=A\r\r"
                                                    << "[Setup]\nSoftName=A\r\r\r\nLang=0\nPort=0";
        QTest::newRow("CR before CR LF") << "[Setup]\r\nSoftName=A\r\r\nLang=0\r\n"
                                         << "[Setup]\r\nSoftName=A\r\r\nLang=0\r\nPort=0\r\n";
        QTest::newRow("mixed ends") << "[Setup]\nLang=0\r\nPort=3\n; note\r\n"
                                    << "[Setup]\nLang=0\r\nPort=3\n; note\r\n";
        // The final line had no end: Port=3 gains "\n" so the added Lang=0 can follow, and Lang=0
        // itself is left without one.
        QTest::newRow("no final line end") << "[Setup]\nPort=3"
                                           << "[Setup]\nPort=3\nLang=0";
    }
    void lineEndsAndValuesKept() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        IniFile ini = IniFile::fromText(text.toStdString());
        const Settings first = readSettings(ini);
        writeSettings(ini, first);
        // The write back uses the settings just read, so only keys missing from the file may be
        // added.
        QCOMPARE(QString::fromStdString(ini.text()), expected);
        // Parsing the written text again must give the same raw SoftName value, trailing CR
        // included, and the same settings as the first read.
        const IniFile again = IniFile::fromText(ini.text());
        QCOMPARE(again.value("Setup", "SoftName"), ini.value("Setup", "SoftName"));
        const Settings second = readSettings(again);
        QCOMPARE(second.softName, first.softName);
        QCOMPARE(second.lang, first.lang);
        QCOMPARE(second.port, first.port);
    }

    // What cannot be a settings file is refused unread (never waited for); the defaults stand
    // and nothing is written over it.
    void unusableFilesAreRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("used");
        // MaxFileSize bytes exactly is accepted, and one byte more is refused.
        QTest::newRow("1 MiB") << "1MiB" << true;
        QTest::newRow("1 MiB and a byte") << "1MiB+1" << false;
        // /dev/zero never reaches an end of file, and a FIFO has no writer here.
        QTest::newRow("endless device") << "/dev/zero" << false;
        QTest::newRow("FIFO") << "fifo" << false;
        QTest::newRow("folder") << "folder" << false;
        // A missing file is no error: loading succeeds and the defaults apply.
        QTest::newRow("missing: defaults, no complaint") << "missing" << true;
    }
    void unusableFilesAreRefused() {
        QFETCH(QString, kind);
        QFETCH(bool, used);
        QTemporaryDir dir;
        std::string path = dir.filePath("Radio.INI").toStdString();
        const std::string lines = "[Setup]\nLang=1\nPort=9\n";
        if (kind.startsWith("1MiB")) {
            // The file is padded with ';' comment characters to exactly MaxFileSize, or one byte
            // more, counting the three setting lines.
            const std::size_t size = IniFile::MaxFileSize + (kind.endsWith("+1") ? 1 : 0);
            writeText(path, lines + std::string(size - lines.size(), ';'));
        } else if (kind == "fifo") {
            QVERIFY(::mkfifo(path.c_str(), 0666) == 0);
        } else if (kind == "folder") {
            QVERIFY(::mkdir(path.c_str(), 0755) == 0);
        } else if (kind.startsWith('/')) {
            // The device row reads the device itself instead of a file in the temporary folder.
            path = kind.toStdString();
        }
        QVERIFY(test::finishesInChild([&] {
            Settings s;
            // lang 7 is a marker: loading must replace it with the value expected for the case,
            // even when the file is refused.
            s.lang = 7;
            const Status loaded = loadSettings({path, path}, s);
            // A refusal must also name the path in its message, so a user can see which file was
            // at fault.
            if (loaded.ok() != used || (!used && loaded.error().find(path) == std::string::npos)) {
                qWarning("%s", loaded.error().c_str());
                return false;
            }
            // Only the accepted 1 MiB file contributes its Lang=1 and Port=9; every other case,
            // the missing file included, must end with the defaults an empty text gives.
            const Settings expected = readSettings(IniFile::fromText(kind == "1MiB" ? lines : ""));
            return s.lang == expected.lang && s.port == expected.port;
        }));
        if (kind == "1MiB+1") {
            Settings s;
            s.lang = 0;
            // Storing over a file that is too large fails, and the unchanged size shows that
            // nothing was written into it.
            QVERIFY(!storeSettings({path, path}, s).ok());
            QCOMPARE(QFileInfo(QString::fromStdString(path)).size(),
                     qint64(IniFile::MaxFileSize + 1));
        }
    }

    // setValue creates what is missing: an empty text gets the section, an absent section is
    // appended after a blank line, and a key joins an existing section before the blank line that
    // precedes the next section.
    void writingIntoAMissingFileOrSection() {
        IniFile empty = IniFile::fromText("");
        empty.setValue("Setup", "Lang", "1");
        QCOMPARE(empty.text(), std::string("[Setup]\nLang=1\n"));
        IniFile other = IniFile::fromText("[Other]\nx=1\n");
        other.setValue("Setup", "Port", "2");
        QCOMPARE(other.text(), std::string("[Other]\nx=1\n\n[Setup]\nPort=2\n"));
        IniFile partial = IniFile::fromText("[Setup]\nLang=0\n\n[Next]\n");
        partial.setValue("Setup", "Port", "2");
        QCOMPARE(partial.text(), std::string("[Setup]\nLang=0\nPort=2\n\n[Next]\n"));
    }

    void appFolder() {
        // The folder is everything up to and including the last slash, and a bare program name
        // gives "./".
        QCOMPARE(appFolderOf("/usr/bin/radioprog"), std::string("/usr/bin/"));
        QCOMPARE(appFolderOf("/radioprog"), std::string("/"));
        QCOMPARE(appFolderOf("radioprog"), std::string("./"));
    }

    void locationPortableAndExplicit() {
        QTemporaryDir app, user;
        const std::string appFolder = app.path().toStdString() + "/";
        writeText(appFolder + "Radio.INI", shipped);
        // A Radio.INI beside the program and no named path make a portable setup, where reading
        // and writing both use that file.
        SettingsLocation at = locateSettings(appFolder, "", user.path().toStdString());
        QCOMPARE(at.readPath, appFolder + "Radio.INI");
        QCOMPARE(at.writePath, at.readPath);
        // A named path is used for both reading and writing as given, whether or not a file exists
        // there.
        at = locateSettings(appFolder, "/tmp/other.ini", user.path().toStdString());
        QCOMPARE(at.readPath, std::string("/tmp/other.ini"));
        QCOMPARE(at.writePath, std::string("/tmp/other.ini"));

        Settings s;
        QVERIFY(loadSettings(locateSettings(appFolder, "", user.path().toStdString()), s).ok());
        s.lang = 1;
        QVERIFY(storeSettings(locateSettings(appFolder, "", user.path().toStdString()), s).ok());
        // Storing through a freshly located place writes into the shipped file itself, as the
        // reread lang shows.
        QCOMPARE(readSettings(loadIni(appFolder + "Radio.INI")).lang, 1);
    }

    void readOnlyInstallUsesAPerUserCopy() {
        QTemporaryDir app, user;
        const std::string appFolder = app.path().toStdString() + "/";
        const std::string userFolder = user.path().toStdString() + "/radioprog";
        writeText(appFolder + "Radio.INI", shipped);
        ::chmod((appFolder + "Radio.INI").c_str(), 0444);
        ::chmod(app.path().toLocal8Bit().constData(), 0555);
        ::chmod(user.path().toLocal8Bit().constData(), 0777);
        // Root is not held back by the 0444 and 0555 modes set above, which is why the checks run
        // through test::asOrdinaryUser.
        QVERIFY(test::asOrdinaryUser([&] {
            SettingsLocation at = locateSettings(appFolder, "", userFolder);
            // Reading stays with the shipped file, while writes go to Radio.INI in a per-user
            // folder that does not exist yet, so storing must create it.
            if (at.readPath != appFolder + "Radio.INI" ||
                at.writePath != userFolder + "/Radio.INI") {
                return false;
            }
            Settings s;
            if (!loadSettings(at, s).ok()) {
                return false;
            }
            s.lang = 1;
            if (!storeSettings(at, s).ok()) {
                return false;
            }
            // From now on the per-user copy is read, and it kept the shipped lines.
            at = locateSettings(appFolder, "", userFolder);
            const IniFile copy = loadIni(at.readPath);
            // SoftName from the shipped text shows that the copy began as the shipped lines, not
            // as the settings alone.
            return at.readPath == userFolder + "/Radio.INI" && readSettings(copy).lang == 1 &&
                   readSettings(copy).softName == "Radio Soft";
        }));
        // The read-only shipped file keeps lang 0, so the store really went to the copy.
        QCOMPARE(readSettings(loadIni(appFolder + "Radio.INI")).lang, 0);
        ::chmod(app.path().toLocal8Bit().constData(), 0755);
    }

    // A write-protected settings file is not written over, even by root: the named one is
    // refused with a message, the shipped one sends the settings to the per-user copy.
    void writeProtectedSettingsStayAsTheyAre() {
        QTemporaryDir app, user;
        const std::string named = app.filePath("named.ini").toStdString();
        writeText(named, shipped);
        ::chmod(named.c_str(), 0444);
        Settings s;
        // The third field marks the location as named, like the named flag that locateSettings
        // sets for a --config path.
        QVERIFY(loadSettings({named, named, true}, s).ok());
        s.lang = 1;
        const Status stored = storeSettings({named, named, true}, s);
        // The error must say "write-protected" and give the path, and the check below shows the
        // file kept lang 0.
        QVERIFY2(!stored.ok() && stored.error().find("write-protected") != std::string::npos &&
                     stored.error().find(named) != std::string::npos,
                 stored.error().c_str());
        QCOMPARE(readSettings(loadIni(named)).lang, 0);

        const std::string appFolder = app.path().toStdString() + "/";
        writeText(appFolder + "Radio.INI", shipped);
        ::chmod((appFolder + "Radio.INI").c_str(), 0444);
        const std::string userFolder = user.path().toStdString() + "/radioprog";
        // The app folder is still writable here, so it is the file's own 0444 mode that moves the
        // write path to the per-user copy.
        const SettingsLocation at = locateSettings(appFolder, "", userFolder);
        QCOMPARE(at.readPath, appFolder + "Radio.INI");
        QCOMPARE(at.writePath, userFolder + "/Radio.INI");
        QVERIFY(storeSettings(at, s).ok());
        QCOMPARE(readSettings(loadIni(appFolder + "Radio.INI")).lang, 0);
        QCOMPARE(readSettings(loadIni(at.writePath)).lang, 1);
    }

    // The first start of an installed program writes the user's own file at once: the shipped
    // lines with the settings read, then read from there. A file that is there, one named with
    // --config, and no place at all are left as they are.
    void firstStartWritesTheUsersFile_data() {
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("written");
        QTest::newRow("installed, first start") << "installed" << true;
        QTest::newRow("installed, file there") << "there" << false;
        QTest::newRow("beside the program, missing") << "portable" << true;
        QTest::newRow("named with --config") << "named" << false;
        QTest::newRow("no home") << "nowhere" << false;
    }
    void firstStartWritesTheUsersFile() {
        QFETCH(QString, place);
        QFETCH(bool, written);
        QTemporaryDir app, user;
        const std::string appFolder = app.path().toStdString() + "/";
        const std::string userFolder = user.path().toStdString() + "/radioprog";
        const std::string userFile = userFolder + "/Radio.INI";
        // Only the portable row has no shipped file, leaving a writable, empty app folder where
        // the new file goes.
        if (place != "portable") {
            writeText(appFolder + "Radio.INI", shipped);
            ::chmod((appFolder + "Radio.INI").c_str(), 0444);
        }
        if (place == "there") {
            QVERIFY(QDir().mkpath(QString::fromStdString(userFolder)));
            writeText(userFile, "[Setup]\nLang=1\n");
        }
        // The named row builds its location directly with named set, and the nowhere row passes an
        // empty user folder.
        SettingsLocation at =
            place == "named"
                ? SettingsLocation{appFolder + "Radio.INI", appFolder + "Radio.INI", true}
                : locateSettings(appFolder, "", place == "nowhere" ? "" : userFolder);
        const SettingsLocation before = at;
        Settings s;
        QVERIFY(loadSettings(at, s).ok());
        // createSettingsFile can change the location passed in, which the comparisons with before
        // and expected below rely on.
        const Status created = createSettingsFile(at, s);
        QVERIFY2(created.ok(), created.error().c_str());
        const std::string expected = place == "portable" ? appFolder + "Radio.INI" : userFile;
        // Where nothing is written, the location is unchanged, the shipped file still holds its
        // lines, and the user file either keeps its own Lang=1 or does not exist.
        if (!written) {
            QCOMPARE(at.readPath, before.readPath);
            QCOMPARE(readSettings(loadIni(appFolder + "Radio.INI")).softName,
                     std::string("Radio Soft"));
            if (place == "there") {
                QCOMPARE(readSettings(loadIni(userFile)).lang, 1);
            } else {
                QVERIFY(!QFile::exists(QString::fromStdString(userFile)));
            }
            return;
        }
        QCOMPARE(at.readPath, expected);
        QCOMPARE(at.writePath, expected);
        const Settings again = readSettings(loadIni(expected));
        // The portable file has no shipped lines to start from, so it holds only the settings
        // written and no SoftName.
        QCOMPARE(again.softName, place == "portable" ? std::string() : std::string("Radio Soft"));
        QCOMPARE(again.port, s.port);
        // Only once: what the user changes in it afterwards stays.
        writeText(expected, "[Setup]\nLang=1\n");
        QVERIFY(createSettingsFile(at, s).ok());
        QCOMPARE(readSettings(loadIni(expected)).lang, 1);
    }

    // A file named with --config must exist; the default places may be empty.
    void namedSettingsMustExist() {
        QTemporaryDir app, user;
        const std::string appFolder = app.path().toStdString() + "/";
        // missing.ini is never written, and the last checks of this block confirm that no call
        // creates it.
        const std::string missing = app.filePath("missing.ini").toStdString();
        const SettingsLocation named =
            locateSettings(appFolder, missing, user.path().toStdString());
        QVERIFY(named.named);
        Settings s;
        s.lang = 1;
        const Status loaded = loadSettings(named, s);
        // The whole message is compared, so its wording is part of what this test fixes.
        QVERIFY2(!loaded.ok() && loaded.error() == "The settings file \"" + missing +
                                                       "\" named with --config does not exist.",
                 loaded.error().c_str());
        // A refused named file still leaves the settings at their defaults, so the lang 1 set
        // above is undone.
        QCOMPARE(s.lang, 0);
        QCOMPARE(s.tickCountMax, Settings::DefaultTickCountMax);
        QVERIFY(!checkNamedSettings(named).ok());
        QVERIFY(!QFile::exists(QString::fromStdString(missing)));

        // The default place holds no file, but it is not named, so the check passes and loading
        // yields the defaults.
        const SettingsLocation shippedPlace =
            locateSettings(appFolder, "", user.path().toStdString());
        QVERIFY(!shippedPlace.named);
        QVERIFY(checkNamedSettings(shippedPlace).ok());
        QVERIFY(loadSettings(shippedPlace, s).ok());
    }

    // The XDG rules: a relative XDG_CONFIG_HOME is ignored; without a home there is no
    // per-user folder (never a shared one), and settings that cannot be kept beside the
    // program are then not written. "-" stands for unset.
    void userConfigFolder_data() {
        QTest::addColumn<QString>("xdg");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("folder");
        // An absolute XDG_CONFIG_HOME wins, with radioprog appended.
        QTest::newRow("XDG_CONFIG_HOME") << "/cfg"
                                         << "/home/u"
                                         << "/cfg/radioprog";
        QTest::newRow("HOME") << "-"
                              << "/home/u"
                              << "/home/u/.config/radioprog";
        QTest::newRow("relative XDG_CONFIG_HOME") << "cfg"
                                                  << "/home/u"
                                                  << "/home/u/.config/radioprog";
        // Here XDG_CONFIG_HOME is set but empty rather than unset, and with HOME empty as well the
        // result is an empty folder.
        QTest::newRow("empty HOME") << ""
                                    << ""
                                    << "";
        QTest::newRow("no HOME") << "-"
                                 << "-"
                                 << "";
    }
    void userConfigFolder() {
        QFETCH(QString, xdg);
        QFETCH(QString, home);
        QFETCH(QString, folder);
        QVERIFY(test::finishesInChild([&] {
            const auto set = [](const char* name, const QString& value) {
                // "-" unsets the variable, and any other value, the empty one included, is set as
                // given.
                value == "-" ? qunsetenv(name) : qputenv(name, value.toUtf8());
            };
            set("XDG_CONFIG_HOME", xdg);
            set("HOME", home);
            return QString::fromStdString(defaultUserConfigFolder()) == folder;
        }));
    }
    // A read-only shipped file and no per-user folder leave an empty write path, so there is no
    // place the settings could be stored.
    void noPlaceForSettings() {
        QTemporaryDir app;
        const std::string appFolder = app.path().toStdString() + "/";
        writeText(appFolder + "Radio.INI", shipped);
        ::chmod((appFolder + "Radio.INI").c_str(), 0444);
        const SettingsLocation at = locateSettings(appFolder, "", "");
        QCOMPARE(at.readPath, appFolder + "Radio.INI");
        QCOMPARE(at.writePath, std::string());
    }
};

// Builds a main that runs the slots with a QCoreApplication, which needs no display.
QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
