// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_session.h"

#include "gui/features/frm_opt_features.h"
#include "gui/shell/command_bar.h"
#include "gui/shell/frm_tree_view.h"
#include "gui/shell/main_form.h"
#include "support/image_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace radio;
using namespace radio::gui;
using namespace radio::gui::test;

namespace {

// The settings bytes a case starts from, on top of the default image: out-of-range bytes, bits
// no control owns, and the VOX switch off.
void setUpFeatures(RadioImage& image) {
    // Left untouched, each byte here either survives OK or is rewritten, as
    // okStoresWhatTheUserChose expects. For this byte the unowned bits 5-7 survive, and moving the
    // list up from "Name" drops the low value, so 0xE1 becomes 0xE0.
    image.set(0x0FD0, 0xE1); // display "Name", unowned bits 5-7
    // With VOX off, the VOX gain and delay lists open greyed. After VOX is turned on and reset
    // allowed, the test expects 0x23: bit 5 kept, plus 0x02 (VOX on, as enterMovesOn sets it) and
    // 0x01.
    image.set(0x0FD2, 0x20); // VOX off, reset prohibited, unowned bit 5
    // Left untouched, 0x0C is written back as 2 (greyedVoxListsStillSave), so "60" is entry 2. One
    // Down then stores 3 for "90".
    image.set(0x0FD4, 0x0C); // time-out timer past the list: shows "60"
    // The gain list shows the stored value plus one: 4 shows "5", two Downs store 6 for "7", and 7
    // shows "8".
    image.set(0x0FD5, 4);    // VOX gain "5"
    image.set(0x0FD6, 9);    // VOX delay past the list: shows "0.3"
    image.set(0x0FDD, 0x00);
    image.set(0x0FDE, 0x81);
    // Only 0x02 of 0xF2 survives OK, even with nothing touched, while ChkSet(17) opens checked as
    // SCAN-M.
    image.set(0x0FDF, 0xF2); // SCAN-M, and bits no menu item owns
    // Unlike 0x0FDF, these unowned bits survive OK: the expected byte is 0x4C, the 0x0C here plus
    // 0x40 from a toggle.
    image.set(0x0FE6, 0x0C); // unowned bits 2-3
    image.set(0x1556, 0x01); // the 2-Tone dialog's bit
}

// Main window fixture whose image carries setUpFeatures' bytes before any case opens the dialog.
struct Session : MainSession {
    explicit Session(int lang = 0) : MainSession(lang) {
        start().show();
        // A window that never becomes active only warns; the checks that follow still run and fail
        // on their own terms.
        if (!QTest::qWaitForWindowActive(form.get())) {
            qWarning("the main window did not become active");
        }
        // The bytes are written after start(), into the image the dialog reads each time it opens.
        setUpFeatures(fixtureImage(state));
    }

    // Opens the dialog with open(); drive gets it, and it is cancelled afterwards when drive
    // left it open. Returns whether it opened.
    bool withDialog(const std::function<void()>& open,
                    const std::function<void(FrmOptFeatures&)>& drive) {
        // Only the timer lambda sets this, so it stays false when open() shows no FrmOptFeatures
        // as the active modal widget.
        bool opened = false;
        // A timer of this call's own: it cannot fire after the call when no dialog opened.
        QTimer timer;
        // The zero timeout fires in the first event loop that runs. When open() shows the dialog
        // modally, that is the dialog's own loop.
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // QPointer goes null if drive ends up deleting the dialog, so the isVisible check
            // below never touches a freed object.
            QPointer<FrmOptFeatures> shown =
                qobject_cast<FrmOptFeatures*>(QApplication::activeModalWidget());
            // With some other modal widget or none, nothing is driven and opened stays false, so
            // the caller's QVERIFY fails.
            if (!shown) {
                return;
            }
            opened = true;
            // Key clicks reach only the focused widget of the active window, so the dialog is
            // activated and waited for before drive sends keys.
            shown->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(shown.data()));
            drive(*shown);
            // The dialog is rejected only when drive neither accepted nor closed it, so the modal
            // loop always ends and open() returns.
            if (shown && shown->isVisible()) {
                shown->reject();
            }
        });
        // The timer must be pending before open(), which does not return while the dialog's loop
        // runs.
        timer.start(0);
        open();
        // The local timer dies here, so a dialog that opens later is never driven by it.
        return opened;
    }
    bool fromMenu(const std::function<void(FrmOptFeatures&)>& drive) {
        // Triggers the command bar's miCommonSet action; the trigger returns once the dialog has
        // closed.
        return withDialog([this] { form->commandBar().tool("miCommonSet")->trigger(); }, drive);
    }
};

// The list takes focus first because key clicks act on the focused widget. Each arrow key moves
// the current entry by one, so times Downs move that many entries.
void choose(QComboBox* list, Qt::Key key, int times = 1) {
    list->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < times; ++i) {
        QTest::keyClick(list, key);
    }
}

// Space flips a focused check box the way a user's keypress does.
void toggle(QCheckBox* box) {
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_Space);
}

} // namespace

class FrmOptFeaturesTest : public QObject {
    Q_OBJECT
private slots:
    void okStoresWhatTheUserChose_data() {
        QTest::addColumn<int>("lang");
        // The captions are listed in the same order as the shown list built in the test, so a
        // single QCOMPARE checks all ten.
        QTest::addColumn<QStringList>("captions"); // title, frames, a few labels, OK, Cancel
        QTest::addColumn<QString>("off");
        QTest::newRow("English") << 0 << QStringList{"Optional Features",
                                                     "General Setting",
                                                     "Menu",
                                                     "VOX",
                                                     "Time Out Timer[s]",
                                                     "TBST Frequency",
                                                     "NOAA Channel",
                                                     "VOX Delay Time[s]",
                                                     "&OK",
                                                     "&Cancel"}
                                 << "Off";
        QTest::newRow("Chinese") << 1 << QStringList{"可选功能",     "整机功能设置",
                                                     "Menu",         "VOX(声控发射)",
                                                     "发射定时(秒)", "TBST Frequency",
                                                     "NOAA信道",     "VOX延迟时间(秒)",
                                                     "确定(&O)",     "取消(&C)"}
                                 << "关";
    }
    void okStoresWhatTheUserChose() {
        QFETCH(int, lang);
        QFETCH(QStringList, captions);
        QFETCH(QString, off);
        Session s(lang);
        // Copied before the dialog opens, so this holds setUpFeatures' bytes; below, only the
        // bytes OK should change are overwritten.
        RadioImage expected = s.state.image();
        const bool opened = s.fromMenu([&](FrmOptFeatures& d) {
            const QStringList shown{
                d.windowTitle(),
                child<QGroupBox>(&d, "fraGenFunction")->title(),
                child<QGroupBox>(&d, "FraMenu")->title(),
                child<QGroupBox>(&d, "fraVOX")->title(),
                child<QLabel>(&d, "lblFeatureGen(0)")->text(),
                child<QLabel>(&d, "lblFeatureGen(9)")->text(),
                child<QLabel>(&d, "lblFeatureGen(15)")->text(),
                child<QLabel>(&d, "lblFeatureVox(1)")->text(),
                child<QPushButton>(&d, "cmdOK")->text(),
                child<QPushButton>(&d, "cmdCancel")->text(),
            };
            QCOMPARE(shown, captions);
            // Neither button is the default, so Return moves the focus instead of pressing OK (see
            // enterMovesOn).
            QVERIFY(!d.okButton().isDefault() && !d.cancelButton().isDefault());

            auto* timer = child<QComboBox>(&d, "cboFeatureGen(0)");
            QCOMPARE(timer->itemText(0), off);
            // 0x0FD4 holds 0x0C, past the list, yet shows "60".
            QCOMPARE(timer->currentText(), QStringLiteral("60"));
            QCOMPARE(child<QComboBox>(&d, "cboFeatureVox(1)")->currentText(),
                     QStringLiteral("0.3"));
            QCOMPARE(child<QCheckBox>(&d, "ChkSet(17)")->text(), QStringLiteral("SCAN-M"));
            QVERIFY(child<QCheckBox>(&d, "ChkSet(17)")->isChecked());
            QVERIFY(child<QCheckBox>(&d, "ChkSet(19)")->isChecked());
            auto* repeat = child<QCheckBox>(&d, "ChkSet(24)");
            // REPEAT opens greyed and unchecked.
            QVERIFY(!repeat->isEnabled() && !repeat->isChecked());

            choose(timer, Qt::Key_Down); // "60" -> "90"
            auto* gain = child<QComboBox>(&d, "cboFeatureVox(0)");
            // The gain list stays greyed while the VOX list reads off.
            QVERIFY(!gain->isEnabled());
            choose(child<QComboBox>(&d, "cboFeatureVox(2)"), Qt::Key_Down); // VOX on
            // Turning VOX on enables its lists right away, before OK.
            QVERIFY(gain->isEnabled());
            choose(gain, Qt::Key_Down, 2);                                // "5" -> "7"
            choose(child<QComboBox>(&d, "cboFeatureGen(4)"), Qt::Key_Up); // "Name" -> "Frequency"
            toggle(child<QCheckBox>(&d, "ChkSet(19)"));                   // reset allowed
            toggle(child<QCheckBox>(&d, "ChkSet(3)"));                    // W/N
            toggle(child<QCheckBox>(&d, "ChkSet(21)"));                   // FM receiver
            toggle(child<QCheckBox>(&d, "ChkSet(25)"));                   // transmit prohibited
            // OK both stores the choices and hides the dialog.
            QTest::mouseClick(&d.okButton(), Qt::LeftButton);
            QVERIFY(!d.isVisible());
        });
        // opened is false only when no FrmOptFeatures became the modal widget.
        QVERIFY(opened);
        expected.set(0x0FD0, 0xE0);
        expected.set(0x0FD2, 0x23);
        expected.set(0x0FD4, 3);
        expected.set(0x0FD5, 6);
        expected.set(0x0FD6, 0); // greyed until VOX went on, and shown as its first entry
        expected.set(0x0FDD, 0x08);
        // OK clears the bits no menu item owns, leaving SCAN-M's 0x02.
        expected.set(0x0FDF, 0x02);
        expected.set(0x0FE6, 0x4C);
        expected.set(0x1556, 0x03);
        // The whole image is compared, so a write to any byte not listed above also fails the
        // case.
        QCOMPARE(imageBytes(s.state.image()), imageBytes(expected));
    }

    // Values in greyed VOX lists are still written on OK, and they come back greyed or enabled
    // according to the stored VOX switch.
    void greyedVoxListsStillSave() {
        Session s;
        // This gain value is read back in the second opening as "8".
        fixtureImage(s.state).set(0x0FD5, 7);
        RadioImage expected = s.state.image();
        QVERIFY(s.fromMenu([&](FrmOptFeatures& d) {
            auto* vox = child<QComboBox>(&d, "cboFeatureVox(2)");
            auto* gain = child<QComboBox>(&d, "cboFeatureVox(0)");
            auto* delay = child<QComboBox>(&d, "cboFeatureVox(1)");
            QVERIFY(!gain->isEnabled() && !delay->isEnabled());
            choose(vox, Qt::Key_Down);
            QVERIFY(gain->isEnabled() && delay->isEnabled());
            // VOX goes on and then off again, so the lists end up greyed but still holding their
            // values.
            choose(vox, Qt::Key_Up);
            QVERIFY(!gain->isEnabled() && !delay->isEnabled());
            QTest::mouseClick(&d.okButton(), Qt::LeftButton);
        }));
        // What OK changes without a touch: the delay past its list, the menu's unowned bits.
        expected.set(0x0FD4, 2);
        // The delay byte of 9 is past the list; OK writes 0, its first entry, which is what the
        // dialog showed.
        expected.set(0x0FD6, 0);
        expected.set(0x0FDF, 0x02);
        QCOMPARE(imageBytes(s.state.image()), imageBytes(expected));

        // Opened on VOX on, its lists are enabled from the start.
        QVERIFY(s.fromMenu([&](FrmOptFeatures& d) {
            // The gain of 7 kept by the first OK shows as "8", still greyed because VOX is off at
            // this opening.
            QCOMPARE(child<QComboBox>(&d, "cboFeatureVox(0)")->currentText(), QStringLiteral("8"));
            QVERIFY(!child<QComboBox>(&d, "cboFeatureVox(0)")->isEnabled());
            // VOX is turned on and saved, so the third opening starts with VOX on.
            choose(child<QComboBox>(&d, "cboFeatureVox(2)"), Qt::Key_Down);
            QTest::mouseClick(&d.okButton(), Qt::LeftButton);
        }));
        // No OK here: withDialog rejects the dialog after these checks.
        QVERIFY(s.fromMenu([&](FrmOptFeatures& d) {
            QVERIFY(child<QComboBox>(&d, "cboFeatureVox(0)")->isEnabled());
            QVERIFY(child<QComboBox>(&d, "cboFeatureVox(1)")->isEnabled());
        }));
    }

    // Enter moves on as Tab does, through the frames in reading order; it never closes.
    void enterMovesOn_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // Each row starts the focus at one widget and names the widget Return should move it to.
        QTest::newRow("next list") << "cboFeatureGen(0)"
                                   << "cboFeatureGen(1)";
        QTest::newRow("lists to boxes") << "cboFeatureGen(18)"
                                        << "ChkSet(19)";
        QTest::newRow("general boxes") << "ChkSet(19)"
                                       << "ChkSet(25)";
        QTest::newRow("to the menu") << "ChkSet(23)"
                                     << "ChkSet(0)";
        QTest::newRow("to VOX") << "ChkSet(24)"
                                << "cboFeatureVox(2)";
        QTest::newRow("to OK") << "cboFeatureVox(1)"
                               << "cmdOK";
    }
    void enterMovesOn() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        Session s;
        // With VOX off, its lists would be greyed and unable to take the focus.
        fixtureImage(s.state).set(0x0FD2, 0x02); // VOX on: its lists take the focus
        const QByteArray before = imageBytes(s.state.image());
        QVERIFY(s.fromMenu([&](FrmOptFeatures& d) {
            auto* start = child<QWidget>(&d, qPrintable(from));
            start->setEnabled(true); // REPEAT is greyed; it still has its place in the order
            start->setFocus(Qt::TabFocusReason);
            // Return goes to the focused widget, which must move the focus on rather than close
            // the dialog.
            QTest::keyClick(start, Qt::Key_Return);
            QVERIFY(d.isVisible());
            QCOMPARE(d.focusWidget()->objectName(), to);
        }));
        // The dialog was rejected after the check, so no byte may differ.
        QCOMPARE(imageBytes(s.state.image()), before);
    }

    void cancelWritesNothing_data() {
        QTest::addColumn<QString>("how");
        // The three ways a user leaves without OK.
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("close box") << "close box";
    }
    void cancelWritesNothing() {
        QFETCH(QString, how);
        Session s;
        const QByteArray before = imageBytes(s.state.image());
        QVERIFY(s.fromMenu([&](FrmOptFeatures& d) {
            // Changes are made before leaving, so an unchanged image shows they were dropped.
            choose(child<QComboBox>(&d, "cboFeatureGen(1)"), Qt::Key_Down);
            toggle(child<QCheckBox>(&d, "ChkSet(0)"));
            if (how == "Cancel") {
                QTest::mouseClick(&d.cancelButton(), Qt::LeftButton);
            } else if (how == "Escape") {
                QTest::keyClick(child<QCheckBox>(&d, "ChkSet(0)"), Qt::Key_Escape);
            } else {
                // close() goes the way of the title bar's close box.
                d.close();
            }
            QVERIFY(!d.isVisible());
        }));
        QCOMPARE(imageBytes(s.state.image()), before);
    }

    void opensFromTheTree() {
        // Language 1 is Chinese, which the title below checks.
        Session s(1);
        MainForm& form = *s.form;
        QTreeWidget& tree = form.treeView().tree();
        QTreeWidgetItem* node = form.treeView().node("Item2");
        QString title;
        QVERIFY(s.withDialog(
            [&] {
                // The item is scrolled into view first so its visualItemRect lies inside the
                // viewport.
                tree.scrollToItem(node);
                // A single left click at the item's centre must open the dialog modally; the click
                // returns after the dialog closes.
                QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                                  tree.visualItemRect(node).center());
            },
            [&](FrmOptFeatures& d) { title = d.windowTitle(); }));
        QCOMPARE(title, QStringLiteral("可选功能"));
    }
};

// QTEST_MAIN builds the QApplication and runs each private slot once per data row. The moc include
// supplies the meta-object code for a Q_OBJECT class defined in a .cpp.
QTEST_MAIN(FrmOptFeaturesTest)
#include "test_frm_opt_features.moc"
