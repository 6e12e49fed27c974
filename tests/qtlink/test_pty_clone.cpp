// SPDX-License-Identifier: GPL-3.0-or-later
// Whole transfers through a real pseudo-terminal: the Qt serial port and timers drive the
// clone engine against the virtual radio on its own thread.

#include "../support/unprivileged.h"
#include "channels/default_image.h"
#include "link/port_device.h"
#include "link/radio_identity.h"
#include "qtlink/clone_link.h"
#include "sim/pty_radio.h"
#include "support/image_fixture.h"

#include <QSerialPort>
#include <QTemporaryDir>
#include <QtTest>

#include <grp.h>
#include <sys/stat.h>

using namespace radio;

namespace {

struct Outcome : CloneListener {
    QEventLoop loop;
    std::vector<std::string> events;
    int handshakes = 0;
    int readRequests = 0; // block reads the computer sent ("R" frames past the model check)
    CloneEngine::Verify verify = CloneEngine::Verify::NotRun;
    std::vector<int> mismatches;
    std::string radioEsn; // what the engine knows of the radio's ESN afterwards
    void cloneExit(int mode) override { events.push_back("exit" + std::to_string(mode)); }
    void cloneError() override { events.push_back("error"); }
    void cloneClosed() override {
        events.push_back("closed");
        loop.quit();
    }
    void cloneTrace(const std::string& line) override {
        handshakes += line.starts_with("PC       : &H02 ");
        readRequests +=
            line.starts_with("PC       : &H52 ") && line != "PC       : &H52 &H0F &H80 &H10 ";
    }
};

// Waits for the transfer started on engine to end (30 s at most).
void waitForEnd(CloneEngine& engine, Outcome& outcome) {
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, &outcome.loop, [&] {
        engine.cancel();
        outcome.events.push_back("timeout");
        outcome.loop.quit();
    });
    guard.start(30000);
    outcome.loop.exec();
}

// Runs one transfer to its end; false when it did not start.
bool transfer(AppState& state, Prompter& prompter, const std::string& port, int mode, int first,
              int last, Outcome& outcome, bool verify = false) {
    QtCloneLink link(state, prompter);
    CloneEngine& engine = link.engine();
    engine.addListener(&outcome);
    engine.cloneMode = mode;
    engine.stepData = first;
    engine.stepExit = last;
    engine.verifyAfterWrite = verify;
    // A short budget (110 ms) keeps the failure cases quick; the rules are the same at any
    // interval.
    engine.recvInterval = 10;
    engine.tickCountMax = 10;
    if (!engine.start(port)) {
        return false;
    }
    waitForEnd(engine, outcome);
    outcome.verify = engine.verifyResult();
    outcome.mismatches = engine.verifyMismatches();
    outcome.radioEsn = engine.radioEsn();
    return true;
}

RadioImage patterned(std::uint8_t seed) {
    RadioImage image = defaultImage();
    for (int k = 0; k < RadioImage::RecordCount; ++k) {
        if (k != ModelBlock) {
            for (int i = 0; i < 16; ++i) {
                image.set(static_cast<std::size_t>(k * 16 + i),
                          static_cast<std::uint8_t>(seed ^ (k * 13 + i)));
            }
        }
    }
    return image;
}

bool sameBlock(const RadioImage& a, const RadioImage& b, int k) {
    const auto x = a.record(k);
    const auto y = b.record(k);
    return std::equal(x.begin(), x.end(), y.begin());
}

AppState freshState() {
    AppState state;
    fixtureImage(state) = defaultImage();
    state.readBandLimits();
    state.settings.softName = "RadioProg";
    return state;
}

} // namespace

class TestPtyClone : public QObject {
    Q_OBJECT

private slots:
    void fullReadAndWrite() {
        const RadioImage radioMemory = patterned(0x5C);
        sim::PtyRadio radio(radioMemory, {}, 0);
        QVERIFY(radio.open().ok());
        AppState state = freshState();
        const RadioImage before = state.image();
        ScriptedPrompter prompter;
        Outcome read;
        QVERIFY(transfer(state, prompter, radio.path(), CloneRead, 0, 383, read));
        QCOMPARE(read.events, (std::vector<std::string>{"exit0", "closed"}));
        for (int k = 0; k < RadioImage::RecordCount; ++k) {
            const bool transferred = k <= 383 && k != EsnBlock;
            QVERIFY2(sameBlock(state.image(), transferred ? radioMemory : before, k),
                     qPrintable(QString("block %1").arg(k)));
        }

        // Write a different image back: exactly the 370 blocks of a write change.
        AppState writer = freshState();
        fixtureImage(writer) = patterned(0xA1);
        Outcome write;
        QVERIFY(transfer(writer, prompter, radio.path(), CloneWrite, 0, 383, write));
        QCOMPARE(write.events, (std::vector<std::string>{"exit1", "closed"}));
        const RadioImage after = radio.memory();
        int changed = 0;
        for (int k = 0; k < RadioImage::RecordCount; ++k) {
            const bool sent = k <= 383 && !(k >= 237 && k <= 248) && k != 334 && k != 335;
            changed += !sameBlock(after, radioMemory, k);
            QVERIFY2(sameBlock(after, sent ? writer.image() : radioMemory, k),
                     qPrintable(QString("block %1").arg(k)));
        }
        QCOMPARE(changed, 370);
        QVERIFY(prompter.asked.empty());
    }

    // A verified write reads back exactly the blocks it wrote, in a session of ordinary reads
    // after the write's own, and leaves the image alone. A radio that stores a block wrongly
    // is caught with that block's address; without the verify it is not noticed.
    void verifiedWrite_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("verify");
        QTest::addColumn<int>("result");
        QTest::addColumn<std::vector<std::string>>("events");
        const std::vector<std::string> completed{"exit1", "closed"};
        QTest::newRow("good radio") << "" << true << int(CloneEngine::Verify::Passed) << completed;
        QTest::newRow("corrupt block 100")
            << "corrupt@100" << true << int(CloneEngine::Verify::Differs)
            << std::vector<std::string>{"closed"};
        QTest::newRow("corrupt block 100, no verify")
            << "corrupt@100" << false << int(CloneEngine::Verify::NotRun) << completed;
    }
    void verifiedWrite() {
        QFETCH(QString, fault);
        QFETCH(bool, verify);
        QFETCH(int, result);
        QFETCH(std::vector<std::string>, events);
        sim::RadioConfig config;
        if (!fault.isEmpty()) {
            QVERIFY(sim::parseFault(fault.toStdString(), config.fault).ok());
        }
        sim::PtyRadio radio(patterned(0x11), config, 0);
        QVERIFY(radio.open().ok());
        AppState writer = freshState();
        fixtureImage(writer) = patterned(0x77);
        const RadioImage sent = writer.image();
        ScriptedPrompter prompter;
        Outcome write;
        QVERIFY(transfer(writer, prompter, radio.path(), CloneWrite, 0, 383, write, verify));
        QCOMPARE(write.events, events);
        QCOMPARE(int(write.verify), result);
        QVERIFY(writer.image() == sent);
        QVERIFY(prompter.asked.empty()); // the caller says what went wrong
        QCOMPARE(radio.sessionsEnded(), verify ? 2 : 1);
        QCOMPARE(write.readRequests, verify ? 370 : 0);
        QCOMPARE(sameBlock(radio.memory(), sent, 100), fault.isEmpty());
        if (result == int(CloneEngine::Verify::Differs)) {
            QCOMPARE(write.mismatches, std::vector<int>{100});
            const auto differs = CloneEngine::Verify::Differs;
            QVERIFY2(verifyFailedText(0, differs, write.mismatches)
                         .starts_with("Verify failed: what the radio holds at 0x0640-0x064F "
                                      "differs"),
                     verifyFailedText(0, differs, write.mismatches).c_str());
            QVERIFY(verifyFailedText(1, differs, write.mismatches)
                        .starts_with("校验失败：对讲机中 0x0640-0x064F 的数据"));
            // A long list names the first eight blocks and counts the rest.
            const std::vector<int> ten{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
            QVERIFY(verifyFailedText(0, differs, ten)
                        .starts_with("Verify failed: what the radio holds at 0x0000-0x000F, "
                                     "0x0010-0x001F, 0x0020-0x002F, 0x0030-0x003F, 0x0040-0x004F, "
                                     "0x0050-0x005F, 0x0060-0x006F, 0x0070-0x007F and 2 more "
                                     "blocks differs"));
            QVERIFY(verifyFailedText(1, differs, ten).find("0x0070-0x007F 等另外 2 个数据块") !=
                    std::string::npos);
        }
    }

    // The service write of the identity area, then the ESN read the info command makes.
    void esnWriteThenRead() {
        sim::PtyRadio radio(defaultImage(), {0, "3.1.4", "2.0.9", {}}, 0);
        QVERIFY(radio.open().ok());
        AppState service = freshState();
        fixtureImage(service).fill(EsnAddress, 32, 0xFF);
        const std::string esn = "RP-0042";
        for (std::size_t i = 0; i < esn.size(); ++i) {
            fixtureImage(service).set(EsnAddress + i, static_cast<std::uint8_t>(esn[i]));
        }
        ScriptedPrompter prompter;
        Outcome write;
        QVERIFY(transfer(service, prompter, radio.path(), CloneWrite, EsnBlock, HardwareTextBlock,
                         write));
        QCOMPARE(write.events.front(), std::string("exit1"));

        AppState reader = freshState();
        Outcome read;
        QVERIFY(
            transfer(reader, prompter, radio.path(), CloneRead, EsnBlock, HardwareTextBlock, read));
        QCOMPARE(read.events.front(), std::string("exit0"));
        QCOMPARE(esnText(reader.image()), esn);
        QCOMPARE(read.radioEsn, esn);            // a backup taken later names the radio by it
        QCOMPARE(write.radioEsn, std::string()); // a write tells nothing of the radio
        QCOMPARE(reader.firmwareVersion, std::string("3.1.4"));
        QCOMPARE(reader.hardwareVersion, std::string("2.0.9"));
    }

    // Each fault of the radio ends in "Connection Fail!" with the exchange it struck, how, and
    // the next step.
    void faults_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("echo");
        QTest::addColumn<int>("retries");
        QTest::addColumn<bool>("completes");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("cause"); // the first question's line after "Connection Fail!"
        const QString noAnswer = "The handshake: no reply at all.\nCheck that the radio is "
                                 "switched on and in programming mode";
        QTest::newRow("silent: three handshakes, then the question")
            << "silent" << false << 0 << false << 1 << noAnswer;
        QTest::newRow("nak") << "nak" << false << 0 << false << 1
                             << "The handshake: the reply's bytes were wrong.\nA loose or noisy "
                                "cable garbles replies";
        QTest::newRow("stall") << "stall@100" << false << 0 << false << 1
                               << "Block 101 of 383 (0x0640): the reply stopped after 10 of 20 "
                                  "bytes.\nA reply may pause for at most ComStallTime (";
        QTest::newRow("stall at the model check")
            << "stall@248" << false << 0 << false << 1
            << "The model check: the reply stopped after 10 of 20 bytes.";
        QTest::newRow("garble") << "garble@100" << false << 0 << false << 1
                                << "Block 101 of 383 (0x0640): the reply's bytes were wrong.";
        QTest::newRow("garble, retried") << "garble@100" << false << 1 << true << 1
                                         << "Block 101 of 383 (0x0640): the reply's bytes were "
                                            "wrong.";
        QTest::newRow("drop, retried") << "drop@100" << false << 1 << true << 1
                                       << "Block 101 of 383 (0x0640): no reply at all.\nThe radio "
                                          "stopped answering";
        QTest::newRow("hangup, retried") << "hangup@100" << false << 1 << false << 2 << "";
        QTest::newRow("silent behind an echoing cable")
            << "silent" << true << 0 << false << 1
            << "The handshake: only the request came back, as an echoing cable returns it";
        QTest::newRow("echoing cable") << "" << true << 0 << true << 0 << "";
    }
    void faults() {
        QFETCH(QString, fault);
        QFETCH(bool, echo);
        QFETCH(int, retries);
        QFETCH(bool, completes);
        QFETCH(int, questions);
        QFETCH(QString, cause);
        sim::RadioConfig config;
        if (!fault.isEmpty()) {
            QVERIFY(sim::parseFault(fault.toStdString(), config.fault).ok());
        }
        const RadioImage radioMemory = patterned(0x33);
        sim::PtyRadio radio(radioMemory, config, 0, echo);
        QVERIFY(radio.open().ok());
        AppState state = freshState();
        const RadioImage before = state.image();
        ScriptedPrompter prompter;
        prompter.answers.assign(static_cast<std::size_t>(retries), PromptAnswer::Retry);
        prompter.answers.push_back(PromptAnswer::Cancel);
        Outcome outcome;
        QVERIFY(transfer(state, prompter, radio.path(), CloneRead, 0, 383, outcome));
        QCOMPARE(int(prompter.asked.size()), questions);
        for (const Prompt& p : prompter.asked) {
            QVERIFY2(p.text.starts_with("Connection Fail!\n"), p.text.c_str());
        }
        if (!cause.isEmpty()) {
            const std::string& first = prompter.asked.front().text;
            QVERIFY2(first.starts_with("Connection Fail!\n" + cause.toStdString()), first.c_str());
        }
        // A terminal that went away also says what the system reported: certainly once the
        // exchange after it was tried (the first question may come from a reply that timed
        // out before a radio held back by a busy machine had hung up).
        if (fault.startsWith("hangup")) {
            const std::string& last = prompter.asked.back().text;
            QVERIFY2(last.starts_with("Connection Fail!\nSerial port " + radio.path()) &&
                         last.find("the port failed.\nPlug the cable in again") !=
                             std::string::npos,
                     last.c_str());
        }
        if (completes) {
            QCOMPARE(outcome.events.back(), std::string("closed"));
            QCOMPARE(outcome.events[outcome.events.size() - 2], std::string("exit0"));
            QVERIFY(sameBlock(state.image(), radioMemory, 100));
        } else {
            QCOMPARE(outcome.events.back(), std::string("closed"));
            QVERIFY(std::find(outcome.events.begin(), outcome.events.end(), "exit0") ==
                    outcome.events.end());
            QVERIFY(state.image() == before);
        }
        if (fault == "silent") {
            QCOMPARE(outcome.handshakes, 3);
        }
    }

    // A port that cannot be opened is refused before any transfer, with the reason in the
    // language of the moment; so is the detail under "Connection Fail!" when the port goes
    // away in the middle.
    void portsThatCannotBeOpened_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<std::string>("missing");
        QTest::addColumn<std::string>("inUse");
        QTest::addColumn<std::string>("connectionFail");
        QTest::addColumn<std::string>("gone");
        QTest::newRow("English") << 0 << std::string(" does not exist.")
                                 << std::string(" is in use by another program.")
                                 << std::string("Connection Fail!\nSerial port ")
                                 << std::string(" is gone (unplugged?): ");
        QTest::newRow("Chinese") << 1 << std::string(" 不存在。")
                                 << std::string(" 正被其他程序占用。")
                                 << std::string("通讯出错!\n串口 ")
                                 << std::string(" 已不存在（是否已拔出？）：");
    }
    void portsThatCannotBeOpened() {
        QFETCH(int, lang);
        QFETCH(std::string, missing);
        QFETCH(std::string, inUse);
        QFETCH(std::string, connectionFail);
        QFETCH(std::string, gone);
        AppState state = freshState();
        state.setLanguage(lang);
        ScriptedPrompter prompter;
        Outcome outcome;
        QVERIFY(!transfer(state, prompter, "/dev/ttyNOSUCH9", CloneRead, 0, 383, outcome));
        QCOMPARE(prompter.asked.size(), std::size_t(1));
        QVERIFY2(prompter.asked[0].text.find("/dev/ttyNOSUCH9" + missing) != std::string::npos,
                 prompter.asked[0].text.c_str());
        QCOMPARE(prompter.asked[0].icon, PromptIcon::Warning);
        QCOMPARE(prompter.asked[0].title, std::string("RadioProg"));
        QVERIFY(outcome.events.empty());

        sim::PtyRadio radio(defaultImage(), {}, 0);
        QVERIFY(radio.open().ok());
        {
            QSerialPort other;
            other.setPortName(QString::fromStdString(radio.path()));
            QVERIFY(other.open(QIODevice::ReadWrite));
            QVERIFY(!transfer(state, prompter, radio.path(), CloneRead, 0, 383, outcome));
            QVERIFY2(prompter.asked.back().text.find(radio.path() + inUse) != std::string::npos,
                     prompter.asked.back().text.c_str());
        }

        sim::RadioConfig hangup;
        QVERIFY(sim::parseFault("hangup@100", hangup.fault).ok());
        sim::PtyRadio closing(defaultImage(), hangup, 0);
        QVERIFY(closing.open().ok());
        // Retried once: the exchange after the hang-up finds the terminal gone, however late a
        // busy machine let the radio hang up.
        prompter.answers = {PromptAnswer::Retry, PromptAnswer::Cancel};
        QVERIFY(transfer(state, prompter, closing.path(), CloneRead, 0, 383, outcome));
        const std::string& said = prompter.asked.back().text;
        QVERIFY2(said.starts_with(connectionFail + closing.path() + gone), said.c_str());
    }

    // Which device a port name opens, the same for the lock, the checks and the open: a
    // path as given when it is absolute or starts with ./ or ../; any other name as found in
    // this folder, and otherwise under /dev/ as the serial library looks for it there. A name
    // typed into a window is kept by the same rule, in full (<dir>: this folder, <up>: the one
    // above), since the settings outlive the folder.
    void portNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("kept");
        QTest::newRow("bare device name") << "ttyUSB0"
                                          << "/dev/ttyUSB0"
                                          << "/dev/ttyUSB0";
        QTest::newRow("link in this folder") << "simlink"
                                             << "./simlink"
                                             << "<dir>/simlink";
        QTest::newRow("path in this folder") << "sub/ttyY"
                                             << "./sub/ttyY"
                                             << "<dir>/sub/ttyY";
        QTest::newRow("device in a folder of /dev") << "pts/3"
                                                    << "/dev/pts/3"
                                                    << "/dev/pts/3";
        QTest::newRow("by-id name") << "serial/by-id/usb-FTDI_FT232R-if00-port0"
                                    << "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0"
                                    << "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0";
        QTest::newRow("this folder") << "./ttyX"
                                     << "./ttyX"
                                     << "<dir>/ttyX";
        QTest::newRow("folder above") << "../ttyX"
                                      << "../ttyX"
                                      << "<up>/ttyX";
        QTest::newRow("absolute") << "/dev/pts/3"
                                  << "/dev/pts/3"
                                  << "/dev/pts/3";
        QTest::newRow("none") << ""
                              << ""
                              << "";
    }
    void portNames() {
        QFETCH(QString, name);
        QFETCH(QString, device);
        QFETCH(QString, kept);
        QTemporaryDir dir;
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), dir.filePath("simlink")));
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), dir.filePath("sub/ttyY")));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        const std::string resolved = resolvePortName(name.toStdString());
        const std::string keep = portNameToKeep(name.toStdString());
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(QString::fromStdString(resolved), device);
        const QString folder = QDir(dir.path()).canonicalPath();
        QCOMPARE(QString::fromStdString(keep),
                 QString(kept)
                     .replace("<dir>", folder)
                     .replace("<up>", QFileInfo(folder).absolutePath()));
    }

    // One program per device, whatever name it is opened by, root included; and never the
    // terminal the program itself runs in.
    void oneProgramPerDevice() {
        sim::PtyRadio radio(defaultImage(), {}, 0);
        QVERIFY(radio.open().ok());
        QTemporaryDir dir;
        const std::string link = dir.filePath("radio").toStdString();
        QVERIFY(::symlink(radio.path().c_str(), link.c_str()) == 0);
        std::vector<std::string> otherNames{link};
        struct stat terminal {};
        QVERIFY(::stat(radio.path().c_str(), &terminal) == 0);
        const std::string node = dir.filePath("node").toStdString();
        if (::mknod(node.c_str(), S_IFCHR | 0600, terminal.st_rdev) == 0) {
            otherNames.push_back(node); // a second device node of the same terminal
        }
        // The terminal named as the serial library finds it under /dev, from another folder.
        QVERIFY(radio.path().starts_with("/dev/"));
        otherNames.push_back(radio.path().substr(5));
        QtSerialPort first;
        QVERIFY(first.open(radio.path()).ok());
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        for (const std::string& name : otherNames) {
            QtSerialPort second;
            const Status status = second.open(name);
            QVERIFY2(!status.ok() &&
                         status.error().find("in use by another program") != std::string::npos,
                     (name + ": " + status.error()).c_str());
            // Whatever else refuses a second opener, the device's own lock does too.
            DeviceLock lock;
            QVERIFY2(!lock.acquire(resolvePortName(name), name).ok(), name.c_str());
        }
        QVERIFY(QDir::setCurrent(before));
        first.close();
        QtSerialPort second;
        QVERIFY(second.open(link).ok());

        for (const std::string name : {"/dev/tty", "tty"}) {
            QtSerialPort own;
            const Status status = own.open(name);
            QVERIFY2(!status.ok() && status.error().find("the terminal this program runs in") !=
                                         std::string::npos,
                     status.error().c_str());
        }
    }

    // A port held for a job stays open and locked between its sessions, so that no other
    // program gets onto the radio between them; each session still completes, and letting go
    // frees the device.
    void aHeldPortStaysLockedBetweenSessions() {
        sim::PtyRadio radio(patterned(0x33), {}, 0);
        QVERIFY(radio.open().ok());
        AppState state = freshState();
        ScriptedPrompter prompter;
        QtCloneLink link(state, prompter);
        link.port().hold(true);
        CloneEngine& engine = link.engine();
        Outcome outcome;
        engine.addListener(&outcome);
        // A reply budget of a second: a machine busy with other work still answers in time.
        engine.recvInterval = 10;
        engine.tickCountMax = 100;
        for (const int mode : {CloneRead, CloneWrite, CloneRead}) {
            outcome.events.clear();
            engine.cloneMode = mode;
            engine.stepData = 0;
            engine.stepExit = 383;
            QVERIFY(engine.start(radio.path()).ok());
            waitForEnd(engine, outcome);
            QCOMPARE(outcome.events,
                     (std::vector<std::string>{"exit" + std::to_string(mode), "closed"}));
            DeviceLock other;
            QVERIFY(!other.acquire(radio.path(), radio.path()).ok());
        }
        QVERIFY(sameBlock(radio.memory(), state.image(), 100));
        QVERIFY(prompter.asked.empty());
        link.port().hold(false);
        DeviceLock other;
        QVERIFY(other.acquire(radio.path(), radio.path()).ok());
    }

    void noPermissionNamesTheGroup() {
        const struct group* dialout = ::getgrnam("dialout");
        if (!dialout) {
            QSKIP("no dialout group on this system");
        }
        QTemporaryDir dir;
        ::chmod(dir.path().toLocal8Bit().constData(), 0755);
        const std::string device = dir.filePath("ttyUSB7").toStdString();
        QFile(QString::fromStdString(device)).open(QIODevice::WriteOnly);
        QVERIFY(::chown(device.c_str(), 0, dialout->gr_gid) == 0 || ::geteuid() != 0);
        ::chmod(device.c_str(), 0660);
        // A link to the device (made by the user, as serial/by-id/... is by the system) is
        // named as given, and the device it points to as the one whose group to join.
        QTemporaryDir links;
        ::chmod(links.path().toLocal8Bit().constData(), 0755);
        const std::string link = links.filePath("radio").toStdString();
        QVERIFY(QFile::link(QString::fromStdString(device), QString::fromStdString(link)));
        const std::string real =
            QFileInfo(QString::fromStdString(device)).canonicalFilePath().toStdString();
        QVERIFY(test::asOrdinaryUser([&] {
            const std::string text =
                openFailureText(device, device, QSerialPort::PermissionError, "");
            const std::string chinese =
                openFailureText(device, device, QSerialPort::PermissionError, "", 1);
            const std::string linked =
                openFailureText("radio", link, QSerialPort::PermissionError, "");
            const std::string linkedChinese =
                openFailureText("radio", link, QSerialPort::PermissionError, "", 1);
            return text.find("no permission") != std::string::npos &&
                   text.find("\"dialout\"") != std::string::npos &&
                   chinese.find("没有权限") != std::string::npos &&
                   chinese.find("“dialout”") != std::string::npos &&
                   linked.starts_with("Serial port radio cannot be opened") &&
                   linked.find("\"dialout\" that owns " + real + " (") != std::string::npos &&
                   linkedChinese.find("拥有 " + real + " 的用户组“dialout”") != std::string::npos;
        }));
    }

    // A name looked for under /dev says so; a path is named once.
    void missingPortSaysWhereItLooked() {
        QCOMPARE(openFailureText("ttyUSB7", "/dev/ttyUSB7", QSerialPort::DeviceNotFoundError, ""),
                 std::string("Serial port ttyUSB7 does not exist (looked for /dev/ttyUSB7). Check "
                             "that the cable is plugged in and the port name is right."));
        QCOMPARE(
            openFailureText("ttyUSB7", "/dev/ttyUSB7", QSerialPort::DeviceNotFoundError, "", 1),
            std::string("串口 ttyUSB7（/dev/ttyUSB7） 不存在。请检查写频线是否已插好、端口名称"
                        "是否正确。"));
        QCOMPARE(
            openFailureText("/dev/ttyUSB7", "/dev/ttyUSB7", QSerialPort::DeviceNotFoundError, ""),
            std::string("Serial port /dev/ttyUSB7 does not exist. Check that the cable is "
                        "plugged in and the port name is right."));
    }
};

QTEST_GUILESS_MAIN(TestPtyClone)
#include "test_pty_clone.moc"
