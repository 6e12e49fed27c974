// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui_test_support.h"
#include "support/test_paths.h"

#include "channels/channel_record.h"
#include "channels/default_image.h"
#include "core/data_file.h"
#include "core/file_io.h"
#include "fleet/radio_history.h"
#include "gui/channels/frm_channel.h"
#include "gui/grid/grid.h"
#include "gui/link/frm_check.h"
#include "gui/link/frm_emb_msg.h"
#include "gui/shell/command_bar.h"
#include "gui/shell/frm_clone.h"
#include "gui/shell/main_form.h"
#include "link/radio_identity.h"
#include "sim/pty_radio.h"
#include "support/image_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

using namespace radio;
using namespace radio::gui;
using namespace radio::gui::test;
using radio::test::binPath;

namespace {

// The radio's memory: the default image with channel 50 on 151.5 MHz named RADIO.
RadioImage radioMemory() {
    RadioImage image = defaultImage();
    writeFrequency(image, 50, Side::Rx, "151.50000");
    createChannel(image, 50);
    writeTransmit(image, 50, "151.50000");
    writeChName(image, 50, "RADIO");
    image.set(0x14E0, 0x42); // ESN area: never part of the whole-image transfers
    return image;
}

// Addresses a whole-image read brings over: 0x0000-0x17FF without block 334.
bool readMoves(std::size_t address) {
    return address < 0x1800 && address / 16 != 334;
}
// A whole-image write leaves blocks 237-248 (model, band limits) and 334-335 (ESN) alone.
bool writeMoves(std::size_t address) {
    const std::size_t block = address / 16;
    return address < 0x1800 && !(block >= 237 && block <= 248) && block != 334 && block != 335;
}

// Watches the transfer window while a command runs its modal loop.
struct WindowWatch {
    QStringList captions;
    QStringList buttons;
    int maxProgress = -1;
    int seen = 0;
    QTimer timer;
    std::function<void(FrmClone&)> onFirstSight;

    WindowWatch() {
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* window = qobject_cast<FrmClone*>(QApplication::activeModalWidget());
            if (!window || !window->isVisible()) {
                return;
            }
            if (!captions.contains(window->windowTitle())) {
                captions << window->windowTitle();
            }
            buttons << window->cancelButton().text();
            maxProgress = std::max(maxProgress, window->progressBar().value());
            if (seen++ == 0 && onFirstSight) {
                onFirstSight(*window);
            }
        });
        timer.start();
    }
};

// Answers like ScriptedPrompter and notes how the transfer window looked at each question.
struct WatchingPrompter : ScriptedPrompter {
    struct Sight {
        QString caption;
        int progress = -1;
    };
    std::vector<Sight> sights;
    bool clickActions = false; // a button beside the answers is clicked once before answering
    PromptAnswer ask(const Prompt& prompt) override {
        if (clickActions) {
            for (const PromptAction& action : prompt.actions) {
                action.run();
            }
        }
        Sight sight;
        if (auto* window = qobject_cast<FrmClone*>(QApplication::activeModalWidget())) {
            sight = {window->windowTitle(), window->progressBar().value()};
        }
        sights.push_back(sight);
        return ScriptedPrompter::ask(prompt);
    }
};

struct RadioSession {
    AppFolder folder;
    AppState state;
    WatchingPrompter prompter;
    ScriptedDialogs dialogs;
    sim::PtyRadio radio;
    std::unique_ptr<MainForm> form;

    explicit RadioSession(int lang = 0, int baud = 0, sim::RadioConfig config = {})
        : folder(lang), radio(radioMemory(), config, baud) {
        folder.setUp(state);
        // Backups of this session's reads go to its own folder.
        qputenv("XDG_DATA_HOME", folder.path("data").toUtf8());
        const Status opened = radio.open();
        if (!opened) {
            qFatal("virtual radio: %s", opened.error().c_str());
        }
        state.settings.portName = radio.path();
        // Polls of 5 ms with room for a loaded machine: 2 s for one reply. At wire speed a
        // reply trickles in, and a poll that finds no new byte of a begun reply fails the
        // exchange; polls of 30 ms keep a busy machine's pauses from looking like a stall.
        state.settings.recvInterval = baud ? 30 : 5;
        state.settings.tickCountMax = baud ? 70 : 400;
        // A virtual radio the scheduler holds back pauses inside a reply as no radio does.
        state.settings.stallTime = 1000;
        form = std::make_unique<MainForm>(state, prompter, dialogs);
    }
    QString cell(int row, int col) { return form->channelEditor().grid().textMatrix(row, col); }
    QString backups() const { return folder.path("data/radioprog/backups"); }
};

} // namespace

class FrmCloneTest : public QObject {
    Q_OBJECT
private slots:
    void readFromRadio_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<std::string>("done");
        QTest::newRow("English") << 0 << "Reading..."
                                 << "&Cancel" << std::string("Reading Complete!");
        QTest::newRow("Chinese") << 1 << "读取中..."
                                 << "取消(&C)" << std::string("读取完成!");
    }

    void readFromRadio() {
        QFETCH(int, lang);
        QFETCH(QString, caption);
        QFETCH(QString, cancel);
        QFETCH(std::string, done);
        RadioSession s(lang);
        const RadioImage before = s.state.image();
        bool activeDuring = false;
        WindowWatch watch;
        watch.onFirstSight = [&](FrmClone&) { activeDuring = s.state.radioReadActive; };
        s.prompter.answers = {PromptAnswer::Ok, PromptAnswer::Ok};
        s.form->toolClick("miRead");

        QCOMPARE(watch.captions, QStringList{caption});
        QCOMPARE(watch.buttons.value(0), cancel);
        // "Reading Complete!" comes while the window still shows the finished transfer.
        QCOMPARE(s.prompter.sights.back().caption, caption);
        QCOMPARE(s.prompter.sights.back().progress, 100);
        QVERIFY(activeDuring);
        QVERIFY(!s.state.radioReadActive);
        QCOMPARE(s.prompter.asked.size(), std::size_t(2));
        const Prompt& complete = s.prompter.asked.back();
        QCOMPARE(complete.text, done);
        QCOMPARE(complete.icon, PromptIcon::Information);
        QCOMPARE(complete.title, std::string()); // the application's own name
        const RadioImage memory = radioMemory();
        for (std::size_t a = 0; a < RadioImage::Size; ++a) {
            const auto expected = readMoves(a) ? memory.at(a) : before.at(a);
            QVERIFY2(s.state.image().at(a) == expected, qPrintable(QString::number(a, 16)));
        }
        QCOMPARE(s.cell(53, 1), QStringLiteral("151.50000"));
        QCOMPARE(s.cell(53, 14), QStringLiteral("RADIO"));
        QVERIFY(!s.state.isImageModified());
        QVERIFY(!QApplication::activeModalWidget());

        // The read is one step: Undo brings back the work it replaced.
        const RadioImage read = s.state.image();
        s.form->toolClick("miUndo");
        QVERIFY(s.state.image() == before);
        QVERIFY(s.cell(53, 1) != QStringLiteral("151.50000"));
        s.form->toolClick("miRedo");
        QVERIFY(s.state.image() == read);
    }

    void writeToRadio() {
        RadioSession s;
        writeFrequency(fixtureImage(s.state), 60, Side::Rx, "162.00000");
        createChannel(fixtureImage(s.state), 60);
        writeTransmit(fixtureImage(s.state), 60, "162.00000");
        s.form->refreshData();
        WindowWatch watch;
        s.prompter.answers = {PromptAnswer::Ok, PromptAnswer::Ok};
        s.form->toolClick("miWrite");

        // Verify After Writing is on by default: the same window reads the radio back.
        QCOMPARE(watch.captions, (QStringList{"Writting...  ", "Verifying..."}));
        QCOMPARE(s.prompter.sights.back().progress, 100);
        QCOMPARE(s.prompter.asked.back().text, std::string("Write Successful!"));
        QCOMPARE(s.prompter.asked.back().title, std::string());
        const RadioImage written = s.radio.memory();
        const RadioImage memory = radioMemory();
        for (std::size_t a = 0; a < RadioImage::Size; ++a) {
            const auto expected = writeMoves(a) ? s.state.image().at(a) : memory.at(a);
            QVERIFY2(written.at(a) == expected, qPrintable(QString::number(a, 16)));
        }
        QCOMPARE(int(written.at(CurrentChannelAddress)), 0);
        // A write is no save: the changes still count as unsaved.
        QVERIFY(s.state.isImageModified());
    }

    // Read from Radio keeps what it read as a backup before anything else and shows where in
    // the status bar; a backup that cannot be written is said, and the read still completes;
    // a failed read keeps nothing.
    void readKeepsABackup_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("setup");
        QTest::newRow("English") << 0 << "";
        QTest::newRow("Chinese") << 1 << "";
        QTest::newRow("folder blocked") << 0 << "blocked";
        QTest::newRow("failed read") << 0 << "stall";
    }
    void readKeepsABackup() {
        QFETCH(int, lang);
        QFETCH(QString, setup);
        sim::RadioConfig config;
        if (setup == "stall") {
            config.fault = {sim::Fault::Kind::Stall, 100};
        }
        RadioSession s(lang, 0, config);
        s.form->cloneEngine().tickCountMax = 10;
        if (setup == "blocked") {
            QVERIFY(QDir().mkpath(s.folder.path("data/radioprog")));
            writeFile(s.backups(), "not a folder");
        }
        const RadioImage before = s.state.image();
        s.prompter.answers = {PromptAnswer::Ok, PromptAnswer::Cancel, PromptAnswer::Ok};
        s.form->toolClick("miRead");
        const QString status = s.form->statusBar()->currentMessage();
        const std::string done = lang ? "读取完成!" : "Reading Complete!";
        if (setup == "stall") {
            QVERIFY(!QDir(s.backups()).exists());
            QVERIFY(status.isEmpty());
            return;
        }
        QCOMPARE(s.prompter.asked.back().text, done);
        if (setup == "blocked") {
            QCOMPARE(s.prompter.asked.size(), std::size_t(3));
            const Prompt& warning = s.prompter.asked[1];
            QCOMPARE(warning.icon, PromptIcon::Warning);
            QCOMPARE(QString::fromStdString(warning.text), status);
            QVERIFY2(status.startsWith("No backup was saved (the read is not affected): The "
                                       "backups folder \"" +
                                       s.backups()),
                     qPrintable(status));
            QCOMPARE(readFile(s.backups()), QByteArray("not a folder"));
            return;
        }
        const QStringList files = QDir(s.backups()).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        QCOMPARE(status, (lang ? "已保存备份：" : "Backup saved: ") + s.backups() + "/" + files[0]);
        // What the read brought, over what the image held before (the identity block).
        const QByteArray backup = readFile(s.backups() + "/" + files[0]);
        const RadioImage memory = radioMemory();
        QCOMPARE(backup.size(), qsizetype(RadioImage::Size));
        for (std::size_t a = 0; a < RadioImage::Size; ++a) {
            const auto expected = readMoves(a) ? memory.at(a) : before.at(a);
            QVERIFY2(std::uint8_t(backup[qsizetype(a)]) == expected,
                     qPrintable(QString::number(a, 16)));
        }
    }

    // With Verify After Writing on (the default), a radio that stores a block wrongly is caught:
    // no "Write Successful!", an error naming the block's addresses. Turned off in the Program
    // menu, the same write succeeds unnoticed, and the choice is kept in the settings file.
    void verifyAfterWriting_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<bool>("verify");
        QTest::addColumn<std::string>("last");
        QTest::newRow("English") << 0 << true
                                 << std::string("Verify failed: what the radio holds at "
                                                "0x0C80-0x0C8F differs from what was written.");
        QTest::newRow("Chinese") << 1 << true
                                 << std::string(
                                        "校验失败：对讲机中 0x0C80-0x0C8F 的数据与写入的不同。");
        QTest::newRow("turned off") << 0 << false << std::string("Write Successful!");
    }
    void verifyAfterWriting() {
        QFETCH(int, lang);
        QFETCH(bool, verify);
        QFETCH(std::string, last);
        RadioSession s(lang, 0, {0, "1.0.0", "1.0.0", {sim::Fault::Kind::Corrupt, 200}});
        QAction* item = s.form->commandBar().tool("miVerify");
        QVERIFY(item && item->isCheckable() && item->isChecked());
        QCOMPARE(item->text(),
                 lang ? QStringLiteral("写入后校验") : QStringLiteral("Verify After Writing"));
        QVERIFY(s.form->commandBar().band("miProgram")->actions().contains(item));
        if (!verify) {
            item->trigger();
            QVERIFY(!item->isChecked());
            QVERIFY(!s.state.settings.verifyAfterWrite);
        }
        fixtureImage(s.state).set(0x0C80, 0x5A); // outside the channel records: sent as it is
        s.prompter.answers = {PromptAnswer::Ok, PromptAnswer::Ok};
        s.form->toolClick("miWrite");
        QCOMPARE(s.prompter.asked.size(), std::size_t(2));
        const Prompt& outcome = s.prompter.asked.back();
        QVERIFY2(outcome.text.starts_with(last), outcome.text.c_str());
        QCOMPARE(outcome.icon, verify ? PromptIcon::Critical : PromptIcon::Information);
        QCOMPARE(s.radio.sessionsEnded(), verify ? 2 : 1);
        QVERIFY(s.radio.memory().at(0x0C80) != 0x5A);

        // The choice outlives the window.
        s.state.takeSnapshot(); // nothing to ask about on closing
        QVERIFY(s.form->close());
        QCOMPARE(readFile(s.folder.path("Radio.INI")).contains("VerifyAfterWrite=0"), !verify);
    }

    // The same data file programs the radio alike from the window and from the command line:
    // both send it as the channel grid shows it (channels outside the receive ranges erased,
    // transmit sides outside the band cleared, scramble bits cleared).
    void writeMatchesTheCommandLine() {
        RadioImage file = defaultImage();
        writeFrequency(file, 20, Side::Rx, "100.00000"); // no receivable frequency
        createChannel(file, 20);
        writeTransmit(file, 20, "100.00000");
        writeChName(file, 20, "GONE");
        writeFrequency(file, 21, Side::Rx, "150.00000");
        createChannel(file, 21);
        writeTransmit(file, 21, "300.00000"); // transmit side out of band
        writeTone(file, 21, ToneSide::Encode, "88.5");
        writeFrequency(file, 22, Side::Rx, "440.00000");
        createChannel(file, 22);
        writeTransmit(file, 22, "440.00000");
        file.set(recordAddress(22) + 15, 0x37); // scramble bits
        file.set(CurrentChannelAddress, 0x63);

        RadioSession s;
        const QString path = s.folder.path("faults.dat");
        QVERIFY(saveImageFile(path.toStdString(), file).ok());
        s.dialogs.openAnswers = {path};
        s.form->toolClick("miOpen");
        s.prompter.answers = {PromptAnswer::Ok, PromptAnswer::Ok};
        s.form->toolClick("miWrite");
        QCOMPARE(s.prompter.asked.back().text, std::string("Write Successful!"));
        const RadioImage fromWindow = s.radio.memory();
        QCOMPARE(fromWindow.at(recordAddress(22) + 15), std::uint8_t(0x30));
        QCOMPARE(readFrequency(fromWindow, 21, Side::Tx), std::string("0.00000"));
        QCOMPARE(readChName(fromWindow, 20), std::string());

        sim::PtyRadio radio(radioMemory(), {}, 0);
        QVERIFY(radio.open().ok());
        QProcess cli;
        cli.start(binPath("radioprog-cli"),
                  {"--config", s.folder.path("Radio.INI"), "write", "--port",
                   QString::fromStdString(radio.path()), path});
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        const RadioImage fromCli = radio.memory();
        for (std::size_t a = 0; a < RadioImage::Size; ++a) {
            QVERIFY2(fromCli.at(a) == fromWindow.at(a), qPrintable(QString::number(a, 16)));
        }
    }

    void traceModeKeepsTheWindowOpen() {
        RadioSession s;
        s.form->cloneEngine().flagDebug = true;
        QString trace;
        bool traceShown = false;
        QTimer closer;
        closer.setInterval(5);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto* window = qobject_cast<FrmClone*>(QApplication::activeModalWidget());
            // Once the transfer is over the window stays, showing the trace, until closed.
            if (window && !s.form->cloneEngine().isRunning() && s.prompter.asked.size() == 2) {
                closer.stop();
                traceShown = window->traceBox().isVisible();
                trace = window->traceBox().toPlainText();
                window->cancelButton().click();
            }
        });
        closer.start();
        s.prompter.answers = {PromptAnswer::Ok, PromptAnswer::Ok};
        s.form->toolClick("miRead");
        QVERIFY(traceShown);
        QVERIFY(trace.startsWith("PC       : &H02 &H50 &H52 &H4F &H47 &H52 &H41 \nRADIO: &H06 "));
        QVERIFY(!s.state.isImageModified());
        QVERIFY(!QApplication::activeModalWidget());
    }

    void cancelDuringARead() {
        // At 9600 baud the read takes seconds: time to press Cancel in the middle.
        RadioSession s(0, 9600);
        const RadioImage before = s.state.image();
        bool closedAtOnce = false;
        int progressAtCancel = -1;
        WindowWatch watch;
        QTimer press;
        press.setInterval(5);
        QObject::connect(&press, &QTimer::timeout, [&] {
            auto* window = qobject_cast<FrmClone*>(QApplication::activeModalWidget());
            if (!window || window->progressBar().value() < 5) {
                return;
            }
            press.stop();
            progressAtCancel = window->progressBar().value();
            QTest::mouseClick(&window->cancelButton(), Qt::LeftButton);
            closedAtOnce = !window->isVisible();
        });
        press.start();
        s.prompter.answers = {PromptAnswer::Ok};
        s.form->toolClick("miRead");

        QVERIFY(closedAtOnce);
        QVERIFY(progressAtCancel >= 5 && progressAtCancel < 100);
        QVERIFY(s.state.image() == before);
        // Only the question: no "Reading Complete!", no "Connection Fail!".
        QVERIFY2(s.prompter.asked.size() == 1, s.prompter.asked.back().text.c_str());
        QVERIFY(!s.state.radioReadActive);
        QVERIFY(!s.state.isImageModified());
        QVERIFY(!s.state.history.canUndo());
        QVERIFY(!QDir(s.backups()).exists()); // a cancelled read keeps no backup
        // The radio saw the session break off, never its end frame.
        QTest::qWait(50);
        QCOMPARE(s.radio.sessionsEnded(), 0);
    }

    // A write that stops after the radio took blocks says so, whichever way it stopped.
    void interruptedWrite_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("how");
        QTest::newRow("failed, English") << 0 << "fail";
        QTest::newRow("failed, Chinese") << 1 << "fail";
        QTest::newRow("Cancel") << 0 << "cancel";
        QTest::newRow("close box") << 1 << "close";
    }
    void interruptedWrite() {
        QFETCH(int, lang);
        QFETCH(QString, how);
        sim::RadioConfig config;
        if (how == "fail") {
            QVERIFY(sim::parseFault("stall@100", config.fault).ok());
        }
        RadioSession s(lang, how == "fail" ? 0 : 9600, config);
        if (how == "fail") {
            s.form->cloneEngine().tickCountMax = 10;
        }
        QTimer press;
        press.setInterval(5);
        QObject::connect(&press, &QTimer::timeout, [&] {
            auto* window = qobject_cast<FrmClone*>(QApplication::activeModalWidget());
            if (how == "fail" || !window || window->progressBar().value() < 10) {
                return;
            }
            press.stop();
            if (how == "cancel") {
                QTest::mouseClick(&window->cancelButton(), Qt::LeftButton);
            } else {
                window->close();
            }
        });
        press.start();
        s.prompter.answers = {PromptAnswer::Ok, PromptAnswer::Cancel, PromptAnswer::Ok};
        s.form->toolClick("miWrite");

        const CloneEngine& engine = s.form->cloneEngine();
        QVERIFY(engine.radioPartlyWritten());
        if (how == "fail") {
            // Blocks 0-99 acknowledged, and block 100, which the radio stored before it fell
            // silent.
            QCOMPARE(engine.blocksWritten(), 101);
        } else {
            QVERIFY(engine.blocksWritten() >= 37); // the frame to block 37 shows 10 %
        }
        const Prompt& said = s.prompter.asked.back();
        QCOMPARE(said.icon, PromptIcon::Critical);
        QCOMPARE(said.text, partlyWrittenText(lang, engine.blocksWritten()));
        QVERIFY(QString::fromStdString(said.text).contains(lang == 1 ? "重新写入"
                                                                     : "must be written again"));
        QCOMPARE(s.prompter.asked.size(), std::size_t(how == "fail" ? 3 : 2));
        QVERIFY(!QApplication::activeModalWidget());
    }

    void portThatCannotBeOpened_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("reason");
        QTest::newRow("English") << 0 << "no-such-tty does not exist.";
        QTest::newRow("Chinese") << 1 << "no-such-tty 不存在。";
    }
    void portThatCannotBeOpened() {
        QFETCH(int, lang);
        QFETCH(QString, reason);
        RadioSession s(lang);
        s.state.settings.portName = s.folder.path("no-such-tty").toStdString();
        WindowWatch watch;
        s.prompter.answers = {PromptAnswer::Ok, PromptAnswer::Ok};
        s.form->toolClick("miRead");
        QCOMPARE(watch.seen, 0); // no idle transfer window
        QCOMPARE(s.prompter.asked.size(), std::size_t(2));
        QCOMPARE(s.prompter.asked.back().icon, PromptIcon::Warning);
        const QString said = QString::fromStdString(s.prompter.asked.back().text);
        QVERIFY2(said.contains(reason), qPrintable(said));
        QVERIFY(!s.state.radioReadActive);
    }

    // Cancel while a write is verified: the write itself completed, so the radio is not
    // called partly written; what is said is that the check was cancelled, not that the
    // blocks could not be read back.
    void cancelDuringTheVerify_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("said");
        QTest::newRow("English") << 0 << "Verifying..."
                                 << "The verify was cancelled: the write itself completed";
        QTest::newRow("Chinese") << 1 << "校验中..."
                                 << "校验已取消：写入本身已完成";
    }
    void cancelDuringTheVerify() {
        QFETCH(int, lang);
        QFETCH(QString, caption);
        QFETCH(QString, said);
        RadioSession s(lang, 9600);
        QTimer press;
        press.setInterval(5);
        QObject::connect(&press, &QTimer::timeout, [&] {
            auto* window = qobject_cast<FrmClone*>(QApplication::activeModalWidget());
            if (!window || window->windowTitle() != caption || window->progressBar().value() < 2) {
                return;
            }
            press.stop();
            QTest::mouseClick(&window->cancelButton(), Qt::LeftButton);
        });
        press.start();
        s.prompter.answers = {PromptAnswer::Ok, PromptAnswer::Ok};
        s.form->toolClick("miWrite");

        const CloneEngine& engine = s.form->cloneEngine();
        QCOMPARE(int(engine.verifyResult()), int(CloneEngine::Verify::Cancelled));
        QVERIFY(!engine.radioPartlyWritten());
        QCOMPARE(s.prompter.asked.size(), std::size_t(2)); // the question, then this
        const Prompt& last = s.prompter.asked.back();
        QCOMPARE(last.icon, PromptIcon::Critical);
        QVERIFY2(QString::fromStdString(last.text).startsWith(said), last.text.c_str());
        QCOMPARE(s.radio.sessionsEnded(), 1); // the write's own session
    }

    // A backup is named by what its own read learnt of the radio: after the ESN dialog read
    // one radio, a Read of another on the same program run is not named with that ESN.
    void backupOfAnotherRadioAfterAnEsnRead() {
        RadioSession s;
        RadioImage memoryA = radioMemory();
        memoryA.fill(EsnAddress, 32, 0xFF);
        const std::string esn = "RADIO-A";
        for (std::size_t i = 0; i < esn.size(); ++i) {
            memoryA.set(EsnAddress + i, static_cast<std::uint8_t>(esn[i]));
        }
        sim::PtyRadio radioA(memoryA, {}, 0);
        QVERIFY(radioA.open().ok());
        s.state.settings.portName = radioA.path();
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<FrmEmbMsg*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QTRY_COMPARE(dialog->field(0).text(), QString::fromStdString(esn));
            shown = true;
            dialog->closeButton().click();
        });
        s.form->toolClick("miMessage");
        QVERIFY(shown);
        QVERIFY(!QDir(s.backups()).exists()); // the ESN read keeps no backup

        s.state.settings.portName = s.radio.path(); // another radio on the cable
        s.form->toolClick("miRead");
        const QStringList files = QDir(s.backups()).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        QVERIFY2(QRegularExpression("^\\d{8}-\\d{6}\\.dat$").match(files[0]).hasMatch(),
                 qPrintable(files[0]));
    }

    void connectionFailure() {
        sim::RadioConfig silent;
        silent.fault.kind = sim::Fault::Kind::Silent;
        RadioSession s(0, 0, silent);
        s.form->cloneEngine().tickCountMax = 10;
        const RadioImage before = s.state.image();
        s.prompter.answers = {PromptAnswer::Ok, PromptAnswer::Cancel};
        s.form->toolClick("miRead");
        QCOMPARE(s.prompter.asked.size(), std::size_t(2));
        QVERIFY(s.prompter.asked.back().text.starts_with(
            "Connection Fail!\nThe handshake: no reply at all.\nCheck that the radio is "
            "switched on and in programming mode"));
        QCOMPARE(s.prompter.asked.back().buttons, PromptButtons::RetryCancel);
        QVERIFY(s.state.image() == before);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Save Trace... beside Retry and Cancel keeps the frames of the failed transfer, with the
    // settings they were timed by and the failure, for a question to support.
    void failureTraceSaved() {
        sim::RadioConfig stalling;
        stalling.fault = {sim::Fault::Kind::Stall, 5};
        RadioSession s(1, 0, stalling);
        s.state.settings.stallTime = Settings::DefaultStallTime;
        s.prompter.clickActions = true;
        const QString trace = s.folder.path("trace.txt");
        s.dialogs.saveAnswers = {trace};
        s.prompter.answers = {PromptAnswer::Ok, PromptAnswer::Cancel};
        s.form->toolClick("miRead");
        QCOMPARE(s.prompter.asked.size(), std::size_t(2));
        QCOMPARE(s.prompter.asked.back().actions.size(), std::size_t(1));
        QCOMPARE(s.prompter.asked.back().actions[0].label, std::string("保存传输记录(&S)..."));
        const QString text = QString::fromUtf8(readFile(trace));
        QVERIFY2(text.startsWith("radioprog transfer trace\nVersion: "), qPrintable(text));
        QVERIFY(text.contains("\nTransfer: read\nPort: " + QString::fromStdString(s.radio.path()) + "\n"));
        QVERIFY(text.contains("ComInterval[ms]=5 ComRecvCount=400 ComStallTime[ms]=50"));
        QVERIFY(text.contains(QRegularExpression(" ms  PC       : &H52 &H00 &H50 &H10 ")));
        // The support reader gets it in English, whatever the window's language.
        QVERIFY2(text.contains(QRegularExpression("Outcome: Connection Fail!\n         Block 6 of "
                                                  "\\d+ \\(0x0050\\): the reply stopped after ")),
                 qPrintable(text));
        // Nothing else runs after the action: the question was answered once.
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Program > Check Connection reads the radio's identity and says what it found.
    void checkConnection() {
        RadioSession s;
        // A busy machine's late reads are no stalled radio.
        s.state.settings.stallTime = 1000;
        QString report;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* window = qobject_cast<FrmCheck*>(QApplication::activeModalWidget());
            if (window && window->result()) {
                report = window->report().toPlainText();
                window->findChild<QPushButton*>("cmdClose")->click();
            }
        });
        watch.start();
        const RadioImage before = s.state.image();
        s.form->toolClick("miCheckConnection");
        QVERIFY2(report.startsWith("Port " + QString::fromStdString(s.radio.path()) + ": opened.\nThe radio answers: "
                                   "band 136-174 & 400-470"),
                 qPrintable(report));
        QVERIFY2(report.endsWith("Reading and writing the radio should work.\n"),
                 qPrintable(report));
        QVERIFY(s.state.image() == before);
        QVERIFY(s.prompter.asked.empty());
    }

    // Every Write to Radio is kept in the radio history as a report of the one radio, however
    // it ended, and says nothing more than before.
    void everyWriteIsKept_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("action");
        QTest::addColumn<std::size_t>("prompts");
        QTest::newRow("verified") << "verify"
                                  << "verified" << std::size_t(2);
        QTest::newRow("not verified") << "plain"
                                      << "written" << std::size_t(2);
        QTest::newRow("cancelled part way") << "cancel"
                                            << "partial" << std::size_t(2);
        QTest::newRow("no port") << "no port"
                                 << "failed" << std::size_t(2);
    }
    void everyWriteIsKept() {
        QFETCH(QString, how);
        QFETCH(QString, action);
        QFETCH(std::size_t, prompts);
        RadioSession s(0, how == "cancel" ? 9600 : 0);
        s.state.settings.verifyAfterWrite = how != "plain";
        if (how == "no port") {
            s.state.settings.portName = s.folder.path("no-such-tty").toStdString();
        }
        QTimer press;
        press.setInterval(5);
        QObject::connect(&press, &QTimer::timeout, [&] {
            auto* window = qobject_cast<FrmClone*>(QApplication::activeModalWidget());
            if (window && window->progressBar().value() >= 10) {
                press.stop();
                QTest::mouseClick(&window->cancelButton(), Qt::LeftButton);
            }
        });
        if (how == "cancel") {
            press.start();
        }
        s.prompter.answers = {PromptAnswer::Ok, PromptAnswer::Ok};
        s.form->toolClick("miWrite");
        QCOMPARE(s.prompter.asked.size(), prompts);

        const std::vector<HistoryEntry> history = radioHistory();
        QCOMPARE(history.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(history[0].action), action);
        QCOMPARE(history[0].port, portToOpen(s.state.settings));
        QVERIFY(QString::fromStdString(history[0].file)
                    .startsWith(s.folder.path("data/radioprog/reports/")));
        std::string text;
        bool missing = false;
        QVERIFY(readRegularFile(history[0].file, 1 << 20, text, missing).ok());
        FleetReport report;
        QVERIFY(parseReport(text, report).ok());
        QCOMPARE(report.operation, std::string("write"));
        const RadioOutcome& radio = report.radios.at(0);
        QCOMPARE(radio.blocksWritten, s.form->cloneEngine().blocksWritten());
        QCOMPARE(radio.verified, how == "verify");
        if (how == "cancel") {
            QCOMPARE(radio.message, s.prompter.asked.back().text);
        }
        if (how == "no port") {
            QCOMPARE(radio.blocksWritten, 0);
            QVERIFY(!radio.message.empty());
        }
    }
};

QTEST_MAIN(FrmCloneTest)
#include "test_frm_clone.moc"
