#include "../support/unprivileged.h"
#include "core/ini_file.h"
#include "core/settings.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <sys/stat.h>

using namespace radio;

namespace {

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

void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace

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
        QCOMPARE(readSettings(IniFile::fromText("[Setup]\nComSendDelay[ms]=5\n")).sendDelay, 5);
        QCOMPARE(s.stallTime, 50); // optional: a reply may pause a few polls
        QCOMPARE(readSettings(IniFile::fromText("[Setup]\nComStallTime[ms]=80\n")).stallTime, 80);
        QCOMPARE(readSettings(IniFile::fromText("[Setup]\nComStallTime[ms]=-1\n")).stallTime, 50);
    }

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
        QTest::newRow("missing") << "" << 0 << 0 << 10 << 50;
        QTest::newRow("leading numbers") << "Lang=1 chinese\nPort=4.6\nComInterval[ms]=15ms\n"
                                            "ComRecvCount =0"
                                         << 1 << 5 << 15 << 0;
        QTest::newRow("non-numeric") << "Lang=zh\nPort=COM3\nComInterval[ms]=fast\n"
                                        "ComRecvCount =many"
                                     << 0 << 0 << 10 << 50;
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
        const Settings s =
            readSettings(IniFile::fromText("[Setup]\n" + lines.toStdString() + "\n"));
        QCOMPARE(s.lang, lang);
        QCOMPARE(s.port, port);
        QCOMPARE(s.recvInterval, interval);
        QCOMPARE(s.tickCountMax, count);
    }

    void writingBackKeepsEveryOtherLine() {
        IniFile ini = IniFile::fromText(shipped);
        Settings s = readSettings(ini);
        s.lang = 1;
        s.port = 12;
        writeSettings(ini, s);
        std::string expected = shipped;
        expected.replace(expected.find("Lang=0"), 6, "Lang=1");
        expected.replace(expected.find("Port=3"), 6, "Port=12");
        QCOMPARE(ini.text(), expected);
    }

    void portNameKeepsTheDevicePath() {
        if (!PortNameInSettings) {
            QSKIP("COM numbers only");
        }
        IniFile ini = IniFile::fromText(shipped);
        Settings s = readSettings(ini);
        QCOMPARE(s.portName, std::string());
        s.portName = "/dev/ttyUSB0";
        writeSettings(ini, s);
        std::string expected = shipped;
        expected.insert(expected.find("\r\n\r\n[Other]"), "\r\nPortName=/dev/ttyUSB0");
        QCOMPARE(ini.text(), expected);
        Settings again = readSettings(ini);
        QCOMPARE(again.portName, std::string("/dev/ttyUSB0"));
        QCOMPARE(portToOpen(again), std::string("/dev/ttyUSB0"));
        again.portName = "/dev/ttyACM1";
        writeSettings(ini, again);
        expected.replace(expected.find("/dev/ttyUSB0"), 12, "/dev/ttyACM1");
        QCOMPARE(ini.text(), expected);
    }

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
        QCOMPARE(appFolderOf("/usr/bin/radioprog"), std::string("/usr/bin/"));
        QCOMPARE(appFolderOf("/radioprog"), std::string("/"));
        QCOMPARE(appFolderOf("radioprog"), std::string("./"));
    }

    void locationPortableAndExplicit() {
        QTemporaryDir app, user;
        const std::string appFolder = app.path().toStdString() + "/";
        writeText(appFolder + "Radio.INI", shipped);
        SettingsLocation at = locateSettings(appFolder, "", user.path().toStdString());
        QCOMPARE(at.readPath, appFolder + "Radio.INI");
        QCOMPARE(at.writePath, at.readPath);
        at = locateSettings(appFolder, "/tmp/other.ini", user.path().toStdString());
        QCOMPARE(at.readPath, std::string("/tmp/other.ini"));
        QCOMPARE(at.writePath, std::string("/tmp/other.ini"));

        Settings s = loadSettings(locateSettings(appFolder, "", user.path().toStdString()));
        s.lang = 1;
        QVERIFY(storeSettings(locateSettings(appFolder, "", user.path().toStdString()), s).ok());
        QCOMPARE(readSettings(IniFile::load(appFolder + "Radio.INI")).lang, 1);
    }

    void readOnlyInstallUsesAPerUserCopy() {
        QTemporaryDir app, user;
        const std::string appFolder = app.path().toStdString() + "/";
        const std::string userFolder = user.path().toStdString() + "/radioprog";
        writeText(appFolder + "Radio.INI", shipped);
        ::chmod((appFolder + "Radio.INI").c_str(), 0444);
        ::chmod(app.path().toLocal8Bit().constData(), 0555);
        ::chmod(user.path().toLocal8Bit().constData(), 0777);
        QVERIFY(test::asOrdinaryUser([&] {
            SettingsLocation at = locateSettings(appFolder, "", userFolder);
            if (at.readPath != appFolder + "Radio.INI" ||
                at.writePath != userFolder + "/Radio.INI") {
                return false;
            }
            Settings s = loadSettings(at);
            s.lang = 1;
            if (!storeSettings(at, s).ok()) {
                return false;
            }
            // From now on the per-user copy is read, and it kept the shipped lines.
            at = locateSettings(appFolder, "", userFolder);
            const IniFile copy = IniFile::load(at.readPath);
            return at.readPath == userFolder + "/Radio.INI" && readSettings(copy).lang == 1 &&
                   readSettings(copy).softName == "Radio Soft";
        }));
        QCOMPARE(readSettings(IniFile::load(appFolder + "Radio.INI")).lang, 0);
        ::chmod(app.path().toLocal8Bit().constData(), 0755);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
