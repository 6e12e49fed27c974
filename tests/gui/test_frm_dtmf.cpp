// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog_session.h"

#include "channels/channel_record.h"
#include "gui/editor/rule_field.h"
#include "gui/grid/grid.h"
#include "gui/grid/in_place_editor.h"
#include "gui/signalling/frm_dtmf.h"
#include "signalling/dtmf.h"
#include "support/image_fixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace radio;
using namespace radio::gui;
using namespace radio::gui::test;

namespace {

// Appends 0xFF bytes until the array holds count bytes, the filler the expectations below use
// after a code's digits; for example, padded("\x0B\x01\x0E", 14) gives those three bytes followed
// by eleven 0xFF.
QByteArray padded(QByteArray b, int count) {
    return b + QByteArray(count - b.size(), char(0xFF));
}

// A started main session with its form shown, whose image is seeded with known DTMF bytes and
// channel maps before any test opens the dialog, so every dialog reads the same starting data.
struct Session : MainSession {
    explicit Session(int lang = 0) : MainSession(lang) {
        start();
        form->show();
        // Known DTMF data: group code Off, transmitting time past its list, a stun code and
        // call entry 2; every channel in use, every third one scanned.
        fixtureImage(state).set(0x14B0, 0x80);
        fixtureImage(state).set(0x14B1, 0x40);
        fixtureImage(state).set(0x14B3, 0x0B);
        fixtureImage(state).set(0x14B4, 0xFF);
        writeDtmfCode(fixtureImage(state), 0x14C0, 14, "12");
        writeDtmfCode(fixtureImage(state), dtmfCallAddress(2), 24, "*#0");
        // Every channel is marked used and each channel whose index is divisible by 3 is marked
        // scanned, a pattern editAndOk checks again after OK to prove that entries 9-12 hide these
        // maps and leave them alone.
        for (int n = 0; n < ChannelCount; ++n) {
            setMapBit(fixtureImage(state), ChannelMap::Used, n, true);
            setMapBit(fixtureImage(state), ChannelMap::Scan, n, n % 3 == 0);
        }
    }
    // Opens the dialog through the "miDTMF" tool and runs drive while it is up; each caller
    // asserts the returned value.
    bool open(const std::function<void(FrmDTMF&)>& drive) {
        return driveDialog<FrmDTMF>(*this, "miDTMF", drive);
    }
};

// Mouse events go to the grid's viewport, so the cell's centre is mapped from grid coordinates to
// viewport coordinates before the click.
void clickCell(Grid& grid, int row, int col) {
    const QPoint centre = grid.viewport()->mapFrom(&grid, grid.cellRect(row, col).center());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centre);
}

} // namespace

class TestFrmDTMF : public QObject {
    Q_OBJECT
private slots:
    // One row per language: the OK caption, frame title, two labels, the group-code combo's text
    // for the seeded byte, and the tooltip shown on the shared call entries.
    void showsTheImageInBothLanguages_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("sideTone");
        QTest::addColumn<QString>("botLabel");
        QTest::addColumn<QString>("groupCode");
        QTest::addColumn<QString>("sharedTip");
        QTest::newRow("English") << 0 << "&Ok"
                                 << "Call List"
                                 << "Side Tone"
                                 << "PTTID BOT"
                                 << "Off"
                                 << "Not available: the radio keeps the current channel and the "
                                    "channels' in-use and scan lists here.";
        QTest::newRow("Chinese") << 1 << "确定(&O)"
                                 << "呼叫列表"
                                 << "Dtmf侧音"
                                 << "PTTID起始码"
                                 << "关"
                                 << "不可用：电台在此保存当前信道及信道的使用和扫描列表。";
    }
    void showsTheImageInBothLanguages() {
        QFETCH(int, lang);
        QFETCH(QString, ok);
        QFETCH(QString, frame);
        QFETCH(QString, sideTone);
        QFETCH(QString, botLabel);
        QFETCH(QString, groupCode);
        QFETCH(QString, sharedTip);
        Session s(lang);
        const bool opened = s.open([&](FrmDTMF& dialog) {
            QCOMPARE(dialog.objectName(), QString("FrmDTMF"));
            QCOMPARE(dialog.windowTitle(), QString("DTMF"));
            QCOMPARE(dialog.okButton().objectName(), QString("Command1(0)"));
            QCOMPARE(dialog.cancelButton().objectName(), QString("Command1(1)"));
            QCOMPARE(dialog.okButton().text(), ok);
            QCOMPARE(child<QGroupBox>(&dialog, "Frame2")->title(), frame);
            QCOMPARE(child<QLabel>(&dialog, "lblDTMF(0)")->text(), sideTone);
            QCOMPARE(child<QLabel>(&dialog, "lblDTMF(8)")->text(), botLabel);
            QCOMPARE(child<QComboBox>(&dialog, "cboDTMF(1)")->count(), 46);
            // The seeded byte 0x40 lies past the list, yet the combo shows "50"; editAndOk shows
            // the same field written back as 0x05 after OK.
            QCOMPARE(child<QComboBox>(&dialog, "cboDTMF(1)")->currentText(), QString("50"));
            QCOMPARE(child<QComboBox>(&dialog, "cboDTMF(2)")->count(), 256);
            // The seeded 0x0B shows as "B", matching the code-digit encoding seen below: 0-9 as
            // themselves, A-D as 0x0A-0x0D, * as 0x0E and # as 0x0F.
            QCOMPARE(child<QComboBox>(&dialog, "cboDTMF(3)")->currentText(), QString("B"));
            QCOMPARE(child<QComboBox>(&dialog, "cboDTMF(4)")->currentText(), groupCode);
            QCOMPARE(child<QComboBox>(&dialog, "cboDTMF(5)")->itemText(255), QString("25.5"));
            // The maximum lengths match the byte counts stored for each field: 14 bytes for the
            // code at 0x14C0, 3 bytes for the one at 0x14BD.
            QCOMPARE(child<RuleField>(&dialog, "txtDTMF(0)")->text(), QString("12"));
            QCOMPARE(child<RuleField>(&dialog, "txtDTMF(0)")->maxLength(), 14);
            QCOMPARE(child<RuleField>(&dialog, "txtDTMF(2)")->maxLength(), 24);
            QCOMPARE(child<RuleField>(&dialog, "txtDTMF(4)")->maxLength(), 3);
            // Row r of the grid is call entry r+1: column 0 holds the entry number and column 1
            // the code, so row 1 shows entry 2's seeded "*#0".
            Grid& grid = *child<Grid>(&dialog, "GridDTMF(0)");
            QCOMPARE(grid.rows(), 16);
            QCOMPARE(grid.cols(), 2);
            QCOMPARE(grid.textMatrix(0, 0), QString("1"));
            QCOMPARE(grid.textMatrix(15, 0), QString("16"));
            QCOMPARE(grid.textMatrix(1, 1), QString("*#0"));
            QCOMPARE(grid.cellRect(0, 0).width(), twipsToPixels(&grid, 500));
            // The in-place editor stays hidden until a call-list cell is edited.
            QVERIFY(child<QLineEdit>(&dialog, "TxtInput")->isHidden());
            // Entries 9-12 are greyed, say why and open no editor.
            for (int row = 8; row < 12; ++row) {
                QVERIFY(grid.cellBackColor(row, 1).isValid());
                QCOMPARE(grid.textMatrix(row, 1), QString());
                QCOMPARE(grid.cellToolTip(row, 1), sharedTip);
            }
            QVERIFY(!grid.cellBackColor(7, 1).isValid());
            QCOMPARE(grid.cellToolTip(7, 1), QString());
            // Scrolls so that rows 8 and beyond are at the top before clicking row 9's code cell.
            grid.setTopRow(8);
            clickCell(grid, 9, 1);
            // A digit key would open the editor on an ordinary row; on a shared row nothing opens.
            QTest::keyClick(&grid, Qt::Key_5);
            QVERIFY(!grid.editor().isOpen());
        });
        QVERIFY(opened);
    }

    void opensFromTheSectionTree() {
        Session s;
        QCOMPARE(openFromTree(s, "Item3"), QString("FrmDTMF"));
    }

    // A list, a code field and a call entry edited as a user would, then OK: the bytes of
    // every field, and the channel maps under entries 9-12 untouched.
    void editAndOk() {
        Session s;
        // Snapshot of the bytes under call entries 9-12, taken before the dialog opens so the
        // comparison after OK catches any write to them.
        const QByteArray shared = bytes(s.state.image(), dtmfCallAddress(9), 4 * 24);
        const bool opened = s.open([&](FrmDTMF& dialog) {
            auto* group = child<QComboBox>(&dialog, "cboDTMF(4)");
            group->setFocus();
            QTest::keyClick(group, Qt::Key_Down); // Off -> A
            QCOMPARE(group->currentText(), QString("A"));

            auto* kill = child<RuleField>(&dialog, "txtDTMF(1)");
            kill->setFocus();
            // Letters are upper-cased and characters outside the DTMF set are dropped: "b1Tg*"
            // keeps b→B, 1 and *, giving "B1*".
            QTest::keyClicks(kill, "b1Tg*");
            QCOMPARE(kill->text(), QString("B1*"));
            auto* ani = child<RuleField>(&dialog, "txtDTMF(4)");
            ani->setFocus();
            // This field accepts digits only, so of "b7Tg" only "7" survives; clipboardKeys shows
            // the same with "a1*2b34".
            QTest::keyClicks(ani, "b7Tg");
            QCOMPARE(ani->text(), QString("7"));

            Grid& grid = dialog.grid();
            grid.setFocus();
            grid.setCurrent(2, 1);
            // A digit typed on a code cell opens the editor with that digit as its text and the
            // cursor after it, replacing the cell's code.
            QTest::keyClick(&grid, Qt::Key_5);
            QLineEdit& input = dialog.input();
            QVERIFY(input.isVisible());
            QCOMPARE(input.text(), QString("5"));
            QCOMPARE(input.cursorPosition(), 1);
            // x is dropped and a becomes A, so the editor ends as "5A#", stored below as 05 0A 0F.
            QTest::keyClicks(&input, "ax#");
            QTest::keyClick(&input, Qt::Key_Return);
            QCOMPARE(grid.textMatrix(2, 1), QString("5A#"));
            // Escape brings back the row's code in the open editor.
            grid.setCurrent(1, 1);
            QTest::keyClick(&grid, Qt::Key_7);
            QTest::keyClick(&input, Qt::Key_Escape);
            QVERIFY(dialog.isVisible());
            QVERIFY(input.isVisible());
            QCOMPARE(input.text(), QString("*#0"));
            QTest::keyClick(&input, Qt::Key_Return);
            QCOMPARE(grid.textMatrix(1, 1), QString("*#0"));
            QTest::mouseClick(&dialog.okButton(), Qt::LeftButton);
        });
        QVERIFY(opened);
        const RadioImage& image = s.state.image();
        // The group code was seeded as 0xFF and shown as Off; one step down to A stores 0x0A.
        QCOMPARE(image.at(0x14B4), std::uint8_t(0x0A));
        QCOMPARE(image.at(0x14B1), std::uint8_t(0x05)); // shown as 50
        QCOMPARE(image.at(0x14B0), std::uint8_t(0x80)); // side tone off, bit 7 kept
        QCOMPARE(bytes(image, 0x14D0, 14), padded(QByteArray("\x0B\x01\x0E", 3), 14));
        QCOMPARE(bytes(image, 0x14BD, 3), QByteArray("\x07\xFF\xFF", 3));
        QCOMPARE(bytes(image, dtmfCallAddress(3), 24), padded(QByteArray("\x05\x0A\x0F", 3), 24));
        // Entry 2 was opened and committed unchanged, so its bytes remain *#0 encoded as 0E 0F 00.
        QCOMPARE(bytes(image, dtmfCallAddress(2), 24), padded(QByteArray("\x0E\x0F\x00", 3), 24));
        QCOMPARE(bytes(image, dtmfCallAddress(9), 4 * 24), shared);
        for (int n = 0; n < ChannelCount; ++n) {
            QVERIFY(mapBit(image, ChannelMap::Used, n));
            QCOMPARE(mapBit(image, ChannelMap::Scan, n), n % 3 == 0);
        }
    }

    // Copy and Cut work in the code fields and the call list's editor; a paste is typed
    // character by character through the field's filter and its capacity.
    void clipboardKeys() {
        Session s;
        QClipboard& clipboard = *QApplication::clipboard();
        const bool opened = s.open([&](FrmDTMF& dialog) {
            auto* stun = child<RuleField>(&dialog, "txtDTMF(0)");
            stun->setFocus();
            QApplication::processEvents(); // the focus selects the whole text
            QTest::keyClick(stun, Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(clipboard.text(), QString("12"));
            // Cut after Copy leaves the clipboard holding the same text and empties the field.
            QTest::keyClick(stun, Qt::Key_X, Qt::ControlModifier);
            QCOMPARE(stun->text(), QString());
            QCOMPARE(clipboard.text(), QString("12"));
            // The paste is filtered character by character: 3, B, *, #, 9 pass, while -, x, the
            // newline, T, g and the space are dropped; then the digits 0-8 fill the field to 14
            // characters, and 9 and A-D no longer fit.
            clipboard.setText("3b-x*\n#9Tg 0123456789ABCD");
            QTest::keyClick(stun, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(stun->text(), QString("3B*#9012345678"));     // 14 characters
            QTest::keyClick(stun, Qt::Key_V, Qt::ControlModifier); // full: nothing more
            QCOMPARE(stun->text(), QString("3B*#9012345678"));

            auto* ani = child<RuleField>(&dialog, "txtDTMF(4)");
            ani->setFocus();
            QApplication::processEvents();
            clipboard.setText("a1*2b34");
            // Shift+Insert pastes as well; the digits-only field keeps 1, 2, 3 and drops the 4 at
            // its capacity of three.
            QTest::keyClick(ani, Qt::Key_Insert, Qt::ShiftModifier);
            QCOMPARE(ani->text(), QString("123"));

            // The call list: a paste replaces the selection; Cut empties the field.
            Grid& grid = dialog.grid();
            grid.setFocus();
            grid.setCurrent(1, 1);
            // Return opens the editor on the current cell with the row's code, which Ctrl+C then
            // copies whole.
            QTest::keyClick(&grid, Qt::Key_Return);
            QLineEdit& input = dialog.input();
            QVERIFY(input.isVisible());
            QTest::keyClick(&input, Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(clipboard.text(), QString("*#0"));
            clipboard.setText("d5x");
            QTest::keyClick(&input, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(input.text(), QString("D5"));
            input.selectAll();
            QTest::keyClick(&input, Qt::Key_X, Qt::ControlModifier);
            QCOMPARE(input.text(), QString());
            QCOMPARE(clipboard.text(), QString("D5"));
            clipboard.setText("*#0d5");
            // Each paste adds the five characters of "*#0D5"; four pastes give 20, and the fifth
            // adds only "*#0D" to reach the editor's 24-character capacity.
            for (int i = 0; i < 5; ++i) {
                QTest::keyClick(&input, Qt::Key_V, Qt::ControlModifier);
            }
            QCOMPARE(input.text(), QString("*#0D5*#0D5*#0D5*#0D5*#0D")); // 24 characters
            QTest::keyClick(&input, Qt::Key_Return);
            QCOMPARE(grid.textMatrix(1, 1), QString("*#0D5*#0D5*#0D5*#0D5*#0D"));
            QTest::mouseClick(&dialog.okButton(), Qt::LeftButton);
        });
        QVERIFY(opened);
        const RadioImage& image = s.state.image();
        // The filtered paste from above, encoded one byte per character.
        QCOMPARE(bytes(image, 0x14C0, 14),
                 QByteArray("\x03\x0B\x0E\x0F\x09\x00\x01\x02\x03\x04\x05\x06\x07\x08", 14));
        QCOMPARE(bytes(image, 0x14BD, 3), QByteArray("\x01\x02\x03", 3));
        // Row 1 is entry 2: the five-byte pattern repeated and cut to 24 bytes, so no 0xFF filler
        // is left.
        QCOMPARE(bytes(image, dtmfCallAddress(2), 24),
                 QByteArray("\x0E\x0F\x00\x0D\x05", 5).repeated(5).left(24));
    }

    // A call code of 24 of the widest characters shows whole in its cell and in the editor.
    void aWholeCodeShows() {
        Session s;
        // For each character the same session rewrites entry 3 with 24 copies and reopens the
        // dialog, which reads the image anew on each open.
        for (const char c : {'0', '8', 'A', 'B', 'C', 'D', '*', '#'}) {
            writeDtmfCode(fixtureImage(s.state), dtmfCallAddress(3), 24, std::string(24, c));
            const bool opened = s.open([&](FrmDTMF& dialog) {
                Grid& grid = dialog.grid();
                const QString code = QString(24, QChar(c));
                QCOMPARE(grid.textMatrix(2, 1), code);
                // An empty tooltip on the cell shows its text is not cut short.
                QVERIFY2(grid.cellToolTip(2, 1).isEmpty(), "the code is cut");
                clickCell(grid, 2, 1);
                QLineEdit& input = dialog.input();
                QCOMPARE(input.text(), code);
                // A line edit draws its text 2 pixels in from either side of its contents.
                QVERIFY2(input.fontMetrics().horizontalAdvance(code) <=
                             input.contentsRect().width() - 4,
                         "the editor cuts the code");
            });
            QVERIFY(opened);
        }
    }

    // Escape in a code field brings back the text it had on gaining the focus, and the dialog
    // stays open; Escape outside the fields cancels.
    void escapeInAFieldRestoresIt() {
        Session s;
        // Set inside drive, while the dialog is up, and checked after it returns.
        bool stillOpen = false;
        const bool opened = s.open([&](FrmDTMF& dialog) {
            auto* stun = child<RuleField>(&dialog, "txtDTMF(0)");
            stun->setFocus();
            QApplication::processEvents();
            // The focus selected "12", so typing "99" replaces it; Escape must still bring back
            // "12".
            QTest::keyClicks(stun, "99");
            QTest::keyClick(stun, Qt::Key_Escape);
            QCOMPARE(stun->text(), QString("12"));
            stillOpen = dialog.isVisible();
        });
        QVERIFY(opened);
        QVERIFY(stillOpen);
    }

    // Edits a combo, a code field and a call entry, then cancels; the whole image must match its
    // bytes from before opening.
    void cancelLeavesTheImage() {
        Session s;
        const QByteArray before = imageBytes(s.state.image());
        const bool opened = s.open([&](FrmDTMF& dialog) {
            auto* group = child<QComboBox>(&dialog, "cboDTMF(4)");
            group->setFocus();
            QTest::keyClick(group, Qt::Key_Down);
            auto* bot = child<RuleField>(&dialog, "txtDTMF(2)");
            bot->setFocus();
            QTest::keyClicks(bot, "123");
            dialog.grid().setFocus();
            // A digit key opens the editor on the grid's current cell; Return commits it to the
            // grid only, and Cancel then discards it.
            QTest::keyClick(&dialog.grid(), Qt::Key_4);
            QTest::keyClick(&dialog.input(), Qt::Key_Return);
            QTest::mouseClick(&dialog.cancelButton(), Qt::LeftButton);
        });
        QVERIFY(opened);
        QCOMPARE(imageBytes(s.state.image()), before);
    }
};

// Creates the application object and runs every private slot above as a test.
QTEST_MAIN(TestFrmDTMF)
#include "test_frm_dtmf.moc"
