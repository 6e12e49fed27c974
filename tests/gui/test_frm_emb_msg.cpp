// SPDX-License-Identifier: GPL-3.0-or-later
// The ESN and version dialog against the virtual radio on a pseudo-terminal, opened from the
// Edit menu of the main window as a user opens it.
#include "gui_test_support.h"

#include "channels/channel_record.h"
#include "channels/default_image.h"
#include "gui/link/frm_emb_msg.h"
#include "gui/shell/command_bar.h"
#include "gui/shell/frm_tree_view.h"
#include "gui/shell/main_form.h"
#include "link/radio_identity.h"
#include "sim/pty_radio.h"
#include "support/image_fixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace radio;
using namespace radio::gui;
using namespace radio::gui::test;

namespace {

// The radio's memory: the ESN "ABC" stored with gaps (41 42 FF 43 FF ...) and a hardware
// text in block 335.
RadioImage radioMemory() {
    RadioImage image = defaultImage();
    image.fill(EsnAddress, 32, 0xFF);
    const std::uint8_t esn[] = {0x41, 0x42, 0xFF, 0x43};
    for (std::size_t i = 0; i < std::size(esn); ++i) {
        image.set(EsnAddress + i, esn[i]);
    }
    image.set(HardwareTextAddress, 'H');
    return image;
}

QByteArray bytesAt(const RadioImage& image, std::size_t address, std::size_t count) {
    QByteArray out;
    for (std::size_t i = 0; i < count; ++i) {
        out += static_cast<char>(image.at(address + i));
    }
    return out;
}

bool asked(const ScriptedPrompter& prompter, const std::string& text) {
    return std::any_of(prompter.asked.begin(), prompter.asked.end(),
                       [&](const Prompt& p) { return p.text.find(text) != std::string::npos; });
}

// Answers like ScriptedPrompter and notes the ESN dialog's status text at each question.
struct StatusPrompter : ScriptedPrompter {
    QStringList statusAtAsk;
    PromptAnswer ask(const Prompt& prompt) override {
        auto* dialog = qobject_cast<FrmEmbMsg*>(QApplication::activeModalWidget());
        statusAtAsk << (dialog ? dialog->status().text() : QString());
        return ScriptedPrompter::ask(prompt);
    }
};

struct EsnSession {
    AppFolder folder;
    AppState state;
    StatusPrompter prompter;
    ScriptedDialogs dialogs;
    sim::PtyRadio radio;
    std::unique_ptr<MainForm> form;

    explicit EsnSession(int lang = 0, sim::RadioConfig config = {}, int baud = 0)
        : folder(lang), radio(radioMemory(), config, baud) {
        folder.setUp(state);
        const Status opened = radio.open();
        if (!opened) {
            qFatal("virtual radio: %s", opened.error().c_str());
        }
        state.settings.portName = radio.path();
        // The dialog allows 50 polls for a reply: polls of 20 ms give a loaded machine 1 s.
        state.settings.recvInterval = 20;
        form = std::make_unique<MainForm>(state, prompter, dialogs);
    }

    // Opens the dialog from the Edit menu (or its node of the section tree) and runs drive
    // while it is open; the dialog is closed afterwards if drive left it open.
    void withDialog(const std::function<void(FrmEmbMsg&)>& drive, bool fromTree = false) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<FrmEmbMsg*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            ran = true;
            drive(*dialog);
            if (dialog->isVisible()) {
                dialog->closeButton().click();
            }
        });
        if (fromTree) {
            QTreeWidget& tree = form->treeView().tree();
            QTreeWidgetItem* node = form->treeView().node("Item8");
            tree.scrollToItem(node);
            QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                              tree.visualItemRect(node).center());
        } else {
            form->toolClick("miMessage");
        }
        QVERIFY(ran);
    }
};

} // namespace

class FrmEmbMsgTest : public QObject {
    Q_OBJECT
private slots:
    void readsOnOpening_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("firmwareLabel");
        QTest::addColumn<QString>("close");
        QTest::addColumn<std::string>("complete");
        QTest::addColumn<bool>("fromTree");
        QTest::newRow("English") << 0 << "Embedded Message"
                                 << "Firmware Version"
                                 << "&Close" << std::string("Reading Complete!") << false;
        QTest::newRow("Chinese, from the tree") << 1 << "嵌入信息"
                                                << "固件版本"
                                                << "退出(&C)" << std::string("读取完成!") << true;
    }

    // 41 42 FF 43 FF ... reads "ABC"; the versions come from the identify reply. The read only
    // fills the fields: the main window says nothing and the image keeps its own ESN.
    void readsOnOpening() {
        QFETCH(int, lang);
        QFETCH(QString, title);
        QFETCH(QString, firmwareLabel);
        QFETCH(QString, close);
        QFETCH(std::string, complete);
        QFETCH(bool, fromTree);
        EsnSession s(lang);
        const RadioImage before = s.state.image();
        QVERIFY(bytesAt(before, EsnAddress, 32) != bytesAt(s.radio.memory(), EsnAddress, 32));
        s.withDialog(
            [&](FrmEmbMsg& dialog) {
                QCOMPARE(dialog.windowTitle(), title);
                QCOMPARE(child<QLabel>(&dialog, "Label1(1)")->text(), firmwareLabel);
                QCOMPARE(dialog.closeButton().text(), close);
                QVERIFY(dialog.writeButton().isHidden());
                QCOMPARE(dialog.status().text(), QString("Reading ESN"));
                QVERIFY(!dialog.field(0).isEnabled());
                QTRY_COMPARE(dialog.field(0).text(), QString("ABC"));
                QCOMPARE(dialog.status().text(), QString());
                QCOMPARE(dialog.field(1).text(), QString("2.1.3"));
                QCOMPARE(dialog.field(2).text(), QString::fromStdString(s.state.hardwareVersion));
                QVERIFY(s.state.hardwareVersion != "1.0.0");
            },
            fromTree);
        QVERIFY(!asked(s.prompter, complete));
        QVERIFY(s.prompter.asked.empty());
        QVERIFY(s.state.image() == before);
    }

    void esnReadLeavesTheEditsAlone_data() {
        QTest::addColumn<bool>("edited");
        QTest::newRow("unsaved edits") << true;
        QTest::newRow("nothing changed") << false;
    }

    // Whether the image had unsaved edits or none, it has them still after the ESN read (whose
    // ESN differs from the image's): the undo history and the caption stay, and closing the
    // program asks to save exactly when there were edits.
    void esnReadLeavesTheEditsAlone() {
        QFETCH(bool, edited);
        EsnSession s;
        s.form->show();
        if (edited) {
            s.form->edit({"Batch Edit", "信道批量编辑"},
                         [&](RadioImage& image) { writeChName(image, 0, "EDIT"); });
        }
        const RadioImage before = s.state.image();
        const bool modified = s.state.isImageModified();
        QCOMPARE(modified, edited);
        const std::size_t steps = s.state.history.stepCount();
        const QString undoText = s.form->commandBar().tool("miUndo")->text();
        const QString caption = s.form->windowTitle();
        s.withDialog([&](FrmEmbMsg& dialog) {
            QTRY_COMPARE(dialog.field(0).text(), QString("ABC"));
            QTRY_COMPARE(s.radio.sessionsEnded(), 1);
        });
        QVERIFY(s.prompter.asked.empty());
        QVERIFY(s.state.image() == before);
        QCOMPARE(s.state.isImageModified(), modified);
        QCOMPARE(s.state.history.stepCount(), steps);
        QCOMPARE(s.form->commandBar().tool("miUndo")->text(), undoText);
        QCOMPARE(s.form->windowTitle(), caption);

        s.prompter.answers = {PromptAnswer::Cancel};
        QCOMPARE(s.form->close(), !edited);
        QCOMPARE(s.prompter.asked.size(), std::size_t(edited ? 1 : 0));
        if (edited) {
            QCOMPARE(s.prompter.asked[0].text, s.state.text(1111));
            s.form->toolClick("miUndo");
            QVERIFY(!s.state.isImageModified());
        }
    }

    // The version fields open with "1.0.0" and the ESN empty, whatever an earlier transfer
    // brought, and keep them beside a read that fails.
    void opensWithTheInitialVersions() {
        sim::RadioConfig dropping;
        dropping.fault = {sim::Fault::Kind::Drop, 335};
        EsnSession s(0, dropping);
        s.state.firmwareVersion = "9.8.7";
        s.state.hardwareVersion = "6.5.4";
        s.prompter.answers = {PromptAnswer::Cancel};
        s.withDialog([&](FrmEmbMsg& dialog) {
            QCOMPARE(dialog.field(0).text(), QString());
            QCOMPARE(dialog.field(1).text(), QString("1.0.0"));
            QCOMPARE(dialog.field(2).text(), QString("1.0.0"));
            QTRY_COMPARE(dialog.status().text(), QString("Connection Fail!"));
            QTRY_VERIFY(!s.form->cloneEngine().isRunning());
            QCOMPARE(dialog.field(0).text(), QString());
            QCOMPARE(dialog.field(1).text(), QString("1.0.0"));
            QCOMPARE(dialog.field(2).text(), QString("1.0.0"));
        });
        QCOMPARE(s.prompter.asked.size(), std::size_t(1));
    }

    // Like the port choice, the dialog shows no icon in its title bar: a blank one, since a
    // window without its own shows the program's.
    void showsNoIcon() {
        EsnSession s;
        s.withDialog([&](FrmEmbMsg& dialog) { QVERIFY(blankIcon(dialog.windowIcon())); });
        QVERIFY(!blankIcon(s.form->windowIcon()));
    }

    // Alt+Q, a short ESN padded with 0xFF, a hardware text of 20 characters of which 16
    // reach the radio; the whole text becomes the hardware version.
    void serviceModeWrites() {
        EsnSession s;
        const std::string hardware = "HW-V2.0.1-2026-12-16";
        s.withDialog([&](FrmEmbMsg& dialog) {
            QTRY_COMPARE(dialog.field(0).text(), QString("ABC"));
            const int narrow = dialog.width();
            QTest::keyClick(&dialog, Qt::Key_Q, Qt::AltModifier);
            QVERIFY(dialog.serviceMode());
            QVERIFY(dialog.writeButton().isVisible());
            QVERIFY(dialog.field(0).isEnabled() && dialog.field(2).isEnabled());
            QVERIFY(!dialog.field(1).isEnabled());
            QVERIFY(dialog.width() > narrow);
            QCOMPARE(QApplication::focusWidget(), &dialog.field(0));
            // Escape puts back the text the field had when it took the focus.
            QTest::keyClicks(&dialog.field(0), "ZZ");
            QTest::keyClick(&dialog.field(0), Qt::Key_Escape);
            QCOMPARE(dialog.field(0).text(), QString("ABC"));
            QVERIFY(dialog.isVisible());
            dialog.field(0).setText("XY7");
            dialog.field(2).setText(QString::fromStdString(hardware));
            dialog.writeButton().click();
            // The whole text is the hardware version until the write's identify reply brings
            // the radio's own.
            QCOMPARE(s.state.hardwareVersion, hardware);
            QCOMPARE(dialog.status().text(), QString("Writing ESN"));
            QTRY_COMPARE(dialog.status().text(), QString("Write Successful!"));
        });
        const RadioImage radioNow = s.radio.memory();
        QCOMPARE(bytesAt(radioNow, EsnAddress, 16), QByteArray("XY7") + QByteArray(13, '\xFF'));
        QCOMPARE(bytesAt(radioNow, HardwareTextAddress, 16), QByteArray("HW-V2.0.1-2026-1"));
        // The status says so; the main window's message is for its own Write.
        QVERIFY(!asked(s.prompter, "Write Successful!"));
        // What was written is in the image too, as one step of the history.
        QCOMPARE(bytesAt(s.state.image(), EsnAddress, 32), bytesAt(radioNow, EsnAddress, 32));
        QCOMPARE(s.state.history.undoLabel()->english, std::string("Embedded Message"));
        QCOMPARE(s.state.history.stepCount(), std::size_t(1));
    }

    void refusesWideCharacters_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::string>("field");
        QTest::newRow("Chinese ESN") << 0 << QString::fromUtf8("AB中文") << std::string("ESN");
        QTest::newRow("emoji hardware")
            << 2 << QString::fromUtf8("v1📻") << std::string("Hardware Version");
    }

    // Nothing is stored and nothing is sent; the message names the field.
    void refusesWideCharacters() {
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(std::string, field);
        EsnSession s;
        s.withDialog([&](FrmEmbMsg& dialog) {
            QTRY_COMPARE(dialog.field(0).text(), QString("ABC"));
            QTRY_COMPARE(s.radio.sessionsEnded(), 1);
            const QByteArray before = bytesAt(s.state.image(), EsnAddress, 32);
            dialog.openServiceMode();
            dialog.field(index).setText(text);
            s.prompter.asked.clear();
            dialog.writeButton().click();
            QCOMPARE(s.prompter.asked.size(), std::size_t(1));
            QCOMPARE(s.prompter.asked[0].icon, PromptIcon::Warning);
            QVERIFY2(s.prompter.asked[0].text.find(field) != std::string::npos,
                     s.prompter.asked[0].text.c_str());
            QCOMPARE(dialog.status().text(), QString());
            QCOMPARE(bytesAt(s.state.image(), EsnAddress, 32), before);
        });
        QCOMPARE(s.radio.sessionsEnded(), 1);
    }

    // A failed exchange says so in the status before the engine asks; Retry starts the read
    // again and its completion fills the fields.
    void failedAttempt() {
        sim::RadioConfig dropping;
        dropping.fault = {sim::Fault::Kind::Drop, 335};
        EsnSession s(0, dropping);
        s.prompter.answers = {PromptAnswer::Retry};
        s.withDialog([&](FrmEmbMsg& dialog) {
            QTRY_COMPARE(dialog.field(0).text(), QString("ABC"));
            QCOMPARE(dialog.status().text(), QString());
        });
        QVERIFY(s.prompter.asked.at(0).text.starts_with("Connection Fail!\nBlock "));
        QCOMPARE(s.prompter.statusAtAsk.at(0), QString("Connection Fail!"));
    }

    // Closing while the read runs stops it: no message, no completion, nothing shown.
    void closingDuringRead() {
        EsnSession s(0, {}, 9600);
        s.withDialog([&](FrmEmbMsg& dialog) {
            QCOMPARE(dialog.status().text(), QString("Reading ESN"));
            dialog.closeButton().click();
        });
        QVERIFY(s.prompter.asked.empty());
        // Had the transfer gone on, the radio would end its session within a moment.
        QTest::qWait(300);
        QVERIFY(s.prompter.asked.empty());
        QCOMPARE(s.radio.sessionsEnded(), 0);
    }

    // A radio of the other band refuses the write before block 334 is sent.
    void bandMismatchRefusesWrite() {
        sim::RadioConfig uhf;
        uhf.band = 2;
        EsnSession s(0, uhf);
        s.withDialog([&](FrmEmbMsg& dialog) {
            QTRY_COMPARE(dialog.field(0).text(), QString("ABC"));
            dialog.openServiceMode();
            dialog.field(0).setText("NEW");
            s.prompter.asked.clear();
            dialog.writeButton().click();
            QTRY_VERIFY(asked(s.prompter, "Frequency not match!"));
            QCOMPARE(dialog.status().text(), QString("Writing ESN"));
        });
        QCOMPARE(bytesAt(s.radio.memory(), EsnAddress, 4), QByteArray("AB\xFF"
                                                                      "C"));
        QVERIFY(!asked(s.prompter, "Write Successful!"));
    }
};

QTEST_MAIN(FrmEmbMsgTest)
#include "test_frm_emb_msg.moc"
