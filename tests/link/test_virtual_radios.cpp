// SPDX-License-Identifier: GPL-3.0-or-later
// How the port lists find the virtual radios running: each one's notice, with its link while
// the link leads to its terminal; notices of radios that are gone are ignored and swept away.

#include "channels/default_image.h"
#include "link/virtual_radios.h"
#include "sim/pty_radio.h"
#include "support/sim_program.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

using namespace radio;

namespace {

std::vector<std::string> portsIn(const std::string& folder) {
    std::vector<std::string> ports;
    for (const RunningVirtualRadio& radio : runningVirtualRadios(folder)) {
        ports.push_back(radio.port);
    }
    return ports;
}

QStringList noticeFiles(const std::string& folder) {
    return QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden);
}

void writeText(const std::string& path, const std::string& text) {
    QFile file(QString::fromStdString(path));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

} // namespace

class TestVirtualRadios : public QObject {
    Q_OBJECT
private slots:
    // The folder of the user's session, else one in /tmp named by the user.
    void folder_data() {
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<QString>("folder");
        const QString own = "/tmp/radioprog-" + QString::number(::geteuid());
        QTest::newRow("session folder") << "/run/user/1000"
                                        << "/run/user/1000/radioprog";
        QTest::newRow("relative") << "run" << own;
        QTest::newRow("unset") << "-" << own;
    }
    void folder() {
        QFETCH(QString, runtime);
        QFETCH(QString, folder);
        const QByteArray before = qgetenv("XDG_RUNTIME_DIR");
        runtime == "-" ? qunsetenv("XDG_RUNTIME_DIR")
                       : qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
        const QString got = QString::fromStdString(virtualRadioFolder());
        qputenv("XDG_RUNTIME_DIR", before);
        QCOMPARE(got, folder);
    }

    // A radio is listed from its notice to its withdrawal, by its link while the link leads to
    // its terminal; the folder is made for the user alone.
    void listedWhileItRuns() {
        QTemporaryDir dir;
        const std::string folder = dir.filePath("session/radioprog").toStdString();
        sim::PtyRadio plain(defaultImage(), {}, 0);
        sim::PtyRadio linked(defaultImage(), {}, 0);
        const std::string link = dir.filePath("radio").toStdString();
        QVERIFY(plain.open().ok());
        QVERIFY(linked.open(link).ok());
        QVERIFY(portsIn(folder).empty());

        VirtualRadioNotice first, second;
        QVERIFY(first.announce(folder, plain.path()).ok());
        // A link given relative to the radio's folder is named in full.
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        const Status announced = second.announce(folder, linked.path(), "radio");
        QVERIFY(QDir::setCurrent(before));
        QVERIFY2(announced.ok(), announced.error().c_str());
        struct stat st {};
        QVERIFY(::stat(folder.c_str(), &st) == 0);
        QCOMPARE(st.st_mode & 0777, 0700u);

        const std::vector<RunningVirtualRadio> radios = runningVirtualRadios(folder);
        QCOMPARE(radios.size(), std::size_t(2));
        const auto& byLink = radios[0].port == link ? radios[0] : radios[1];
        const auto& byTerminal = radios[0].port == link ? radios[1] : radios[0];
        QCOMPARE(byLink.port, link);
        QCOMPARE(byLink.terminal, linked.path());
        QCOMPARE(byTerminal.port, plain.path());
        QCOMPARE(byTerminal.terminal, plain.path());
        QCOMPARE(byTerminal.pid, long(::getpid()));

        // A link that leads elsewhere now no longer names the radio: its terminal does.
        QVERIFY(QFile::remove(QString::fromStdString(link)));
        QVERIFY(QFile::link(QString::fromStdString(plain.path()), QString::fromStdString(link)));
        QCOMPARE(portsIn(folder).size(), std::size_t(2));
        QVERIFY(std::ranges::count(portsIn(folder), linked.path()) == 1);

        first.withdraw();
        QCOMPARE(portsIn(folder), std::vector<std::string>{linked.path()});
        QCOMPARE(noticeFiles(folder).size(), 1);
        second.withdraw();
        QVERIFY(portsIn(folder).empty());
        QVERIFY(noticeFiles(folder).isEmpty());
    }

    // A radio killed outright leaves its notice behind: no longer locked, it is ignored, and
    // the next radio to start removes it.
    void killedRadioIsIgnored() {
        QTemporaryDir dir;
        const std::string folder = dir.filePath("radioprog").toStdString();
        test::SimProgram sim(dir.path(), {});
        const std::vector<RunningVirtualRadio> running = runningVirtualRadios(folder);
        QCOMPARE(running.size(), std::size_t(1));
        QCOMPARE(running[0].terminal, sim.terminal());
        QCOMPARE(running[0].pid, sim.pid());

        sim.kill();
        QCOMPARE(noticeFiles(folder).size(), 1);
        QVERIFY(portsIn(folder).empty());

        sim::PtyRadio next(defaultImage(), {}, 0);
        QVERIFY(next.open().ok());
        VirtualRadioNotice notice;
        QVERIFY(notice.announce(folder, next.path()).ok());
        QCOMPARE(noticeFiles(folder).size(), 1);
        QCOMPARE(portsIn(folder), std::vector<std::string>{next.path()});
    }

    // Notices that name no running radio: a process that is gone, a terminal that is gone or
    // that is no device, a file not locked by any radio. None is listed.
    void deadNoticesAreIgnored_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("terminal closed") << "closed";
        QTest::newRow("terminal not a device") << "file";
        QTest::newRow("unlocked, process gone") << "gone";
        QTest::newRow("unlocked, process running") << "unlocked";
        QTest::newRow("not a notice") << "garbage";
    }
    void deadNoticesAreIgnored() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const std::string folder = dir.filePath("radioprog").toStdString();
        QVERIFY(::mkdir(folder.c_str(), 0700) == 0);
        auto radio = std::make_unique<sim::PtyRadio>(defaultImage(), sim::RadioConfig{}, 0);
        QVERIFY(radio->open().ok());
        const std::string terminal = radio->path();
        VirtualRadioNotice notice;
        if (kind == "closed") {
            QVERIFY(notice.announce(folder, terminal).ok());
            radio.reset();
        } else if (kind == "file") {
            writeText(dir.filePath("pts").toStdString(), "");
            QVERIFY(notice.announce(folder, dir.filePath("pts").toStdString()).ok());
        } else {
            const std::string pid = kind == "gone" ? "999999999" : std::to_string(::getpid());
            writeText(folder + "/radio-1-1", kind == "garbage"
                                                 ? std::string(100, '\xFF')
                                                 : "pid=" + pid + "\nterminal=" + terminal + "\n");
        }
        QVERIFY(portsIn(folder).empty());
    }

    // A folder someone else could write into is neither read nor written.
    void sharedFolderIsRefused() {
        QTemporaryDir dir;
        const std::string folder = dir.filePath("radioprog").toStdString();
        sim::PtyRadio radio(defaultImage(), {}, 0);
        QVERIFY(radio.open().ok());
        VirtualRadioNotice notice;
        QVERIFY(notice.announce(folder, radio.path()).ok());
        QCOMPARE(portsIn(folder).size(), std::size_t(1));
        QVERIFY(::chmod(folder.c_str(), 0777) == 0);
        QVERIFY(portsIn(folder).empty());
        VirtualRadioNotice another;
        const Status refused = another.announce(folder, radio.path());
        QVERIFY(!refused.ok());
        QVERIFY2(refused.error().find("is not a folder of this user's alone") != std::string::npos,
                 refused.error().c_str());
    }
};

QTEST_GUILESS_MAIN(TestVirtualRadios)
#include "test_virtual_radios.moc"
