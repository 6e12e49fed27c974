// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_session.h"

#include "core/frequency.h"
#include "features/slot_tables.h"
#include "gui/features/frm_slot_table.h"
#include "gui/grid/grid.h"
#include "gui/grid/in_place_editor.h"
#include "gui/shell/frm_tree_view.h"
#include "gui/shell/main_form.h"
#include "support/image_fixture.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace radio;
using namespace radio::gui;
using namespace radio::gui::test;

namespace {

// Image addresses of the slots the dialogs show. Each slot is four bytes wide, so FmChannel0 + 4
// is FM channel 01, + 8 is channel 02, and AmChannel0 + 76 is AM channel 19 (19 × 4).
constexpr std::size_t FmVfo = 0x0FF0;
constexpr std::size_t FmChannel0 = 0x0C80;
constexpr std::size_t AmVfo = 0x0FF4;
constexpr std::size_t AmChannel0 = 0x0CD0;

// Reads one slot's four bytes from the image, so a test can check a single slot while the rest of
// the image is compared whole elsewhere.
QByteArray fourBytes(const RadioImage& image, std::size_t address) {
    return imageBytes(image).mid(static_cast<qsizetype>(address), 4);
}

// A started main session with its form on screen and an image seeded with known slot values, so
// each test can open a dialog with open() and check against fixed cells.
struct Session : MainSession {
    explicit Session(int lang = 0) : MainSession(lang) {
        start();
        form->show();
        // Known tables: the FM VFO at 87.5, FM channel 01 at 101.7, AM channel 00 at 121.5.
        for (std::size_t a = FmChannel0; a < 0x0D20; ++a) {
            fixtureImage(state).set(a, 0xFF);
        }
        writeSlotFrequency(fixtureImage(state), FmVfo, "87.5");
        writeSlotFrequency(fixtureImage(state), FmChannel0 + 4, "101.7");
        // The AM VFO holds 0, which the opening test expects to show as an empty cell.
        writeSlotFrequency(fixtureImage(state), AmVfo, "0");
        writeSlotFrequency(fixtureImage(state), AmChannel0, "121.5");
    }

    // Opens the dialog by its command key and runs drive on it; whatever drive leaves open
    // is cancelled, so a failing check never leaves a modal dialog waiting.
    void open(const char* key, std::function<void(FrmSlotTable&)> drive) {
        // Stays false unless the timer callback actually ran, so a dialog that never opened fails
        // the test after toolClick returns.
        bool ran = false;
        // Queued before toolClick, so it is already pending when the dialog's own event loop
        // starts. toolClick returns only after the dialog closes, so the callback runs while the
        // dialog is on screen and is the active modal widget.
        QTimer::singleShot(0, [&] {
            // Null when the modal widget is missing or is not an FrmSlotTable. drive is then
            // skipped, and each test's own flag reports it.
            auto* dialog = qobject_cast<FrmSlotTable*>(QApplication::activeModalWidget());
            ran = true;
            if (dialog) {
                // Waits until the dialog is active, so the key and mouse events that drive sends
                // reach it.
                QVERIFY(QTest::qWaitForWindowActive(dialog));
                drive(*dialog);
                // OK already closes the dialog. Cancel here only catches what drive left open, so
                // toolClick can return.
                if (dialog->isVisible()) {
                    dialog->reject();
                }
            }
        });
        form->toolClick(key);
        QVERIFY(ran);
    }
};

// Text of the value column (grid column 1) for a grid row. Row 1 is the VFO, and rows 2 to 21 are
// channels 00 to 19.
QString cell(FrmSlotTable& dialog, int row) {
    return dialog.grid().textMatrix(row, 1);
}

// Opens the in-place field on a row by clicking its value cell.
void clickRow(FrmSlotTable& dialog, int row) {
    // Scrolls the row into view first, so its cell rectangle lies inside the viewport. The
    // rectangle is in grid coordinates and is mapped to the viewport, which receives the mouse
    // events.
    Grid& grid = dialog.grid();
    grid.setTopRow(row);
    const QPoint centre = grid.viewport()->mapFrom(&grid, grid.cellRect(row, 1).center());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centre);
}

} // namespace

// Drives the slot-table dialogs through the main form, using its menu keys and section tree. Each
// test checks the grid texts, the warnings collected by the session's prompter, and the image
// bytes written when OK is pressed.
class TestFrmSlotTable : public QObject {
    Q_OBJECT
private slots:
    // One row per table and language: FM and AM, English (0) and Chinese (1). The expected cells
    // follow from the values Session seeds. The AM title stays "AM" in Chinese, and the FM VFO
    // label is the same in both languages.
    void opensFromTheMenuInBothLanguages_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("vfoLabel");
        QTest::addColumn<QString>("vfo");
        QTest::addColumn<QString>("channel0");
        QTest::addColumn<QString>("channel1");
        QTest::newRow("FM English") << 0 << "miRadio"
                                    << "frmRadio"
                                    << "Radio"
                                    << "Radio Channel"
                                    << "Frequency(MHz)"
                                    << "VFO Frequency"
                                    << "87.500"
                                    << ""
                                    << "101.700";
        QTest::newRow("FM Chinese") << 1 << "miRadio"
                                    << "frmRadio"
                                    << "收音机"
                                    << "收音机 信道"
                                    << "频率(MHz)"
                                    << "VFO Frequency"
                                    << "87.500"
                                    << ""
                                    << "101.700";
        QTest::newRow("AM English") << 0 << "miAM"
                                    << "frmAM"
                                    << "AM"
                                    << "AM Channel"
                                    << "Frequency(MHz)"
                                    << "Modulating Frequency"
                                    << ""
                                    << "121.500"
                                    << "";
        QTest::newRow("AM Chinese") << 1 << "miAM"
                                    << "frmAM"
                                    << "AM"
                                    << "AM 信道"
                                    << "频率(MHz)"
                                    << "调幅频率"
                                    << ""
                                    << "121.500"
                                    << "";
    }
    void opensFromTheMenuInBothLanguages() {
        QFETCH(int, lang);
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QString, frame);
        QFETCH(QString, header);
        QFETCH(QString, vfoLabel);
        QFETCH(QString, vfo);
        QFETCH(QString, channel0);
        QFETCH(QString, channel1);
        Session s(lang);
        // Snapshot of the whole image before the dialog opens, compared after OK.
        const QByteArray before = imageBytes(s.state.image());
        bool seen = false;
        s.open(key.toLatin1().constData(), [&](FrmSlotTable& dialog) {
            seen = true;
            QCOMPARE(dialog.objectName(), name);
            QCOMPARE(dialog.windowTitle(), title);
            QCOMPARE(dialog.findChild<QGroupBox*>()->title(), frame);
            Grid& grid = dialog.grid();
            // The grid and field keep the same object names whichever table is shown.
            QCOMPARE(grid.objectName(), QString("MSRadioGrid(0)"));
            QCOMPARE(dialog.field().objectName(), QString("txtRadio(0)"));
            QVERIFY(dialog.field().isHidden());
            // 22 rows: the header, the VFO row, then 20 channel rows labelled 00 to 19. The label
            // column is 2000 twips wide and the rows are 300 twips high.
            QCOMPARE(grid.rows(), 22);
            QCOMPARE(grid.cols(), 2);
            QCOMPARE(grid.cellRect(1, 0).width(), twipsToPixels(&grid, 2000));
            QCOMPARE(grid.cellRect(1, 1).height(), twipsToPixels(&grid, 300));
            QCOMPARE(grid.textMatrix(0, 1), header);
            QCOMPARE(grid.textMatrix(1, 0), vfoLabel);
            QCOMPARE(grid.textMatrix(2, 0), QString("00"));
            QCOMPARE(grid.textMatrix(21, 0), QString("19"));
            QCOMPARE(cell(dialog, 1), vfo);
            QCOMPARE(cell(dialog, 2), channel0);
            QCOMPARE(cell(dialog, 3), channel1);
            QCOMPARE(dialog.okButton().objectName(), QString("Command1"));
            QCOMPARE(dialog.cancelButton().objectName(), QString("Command2"));
            QCOMPARE(dialog.okButton().text(), lang == 0 ? QString("&OK") : QString("确定(&O)"));
            // OK closes the dialog, so open() finds nothing left to cancel.
            QTest::mouseClick(&dialog.okButton(), Qt::LeftButton);
        });
        QVERIFY(seen);
        // Every seeded value is in range, so neither opening nor OK shows a message.
        QVERIFY(s.prompter.asked.empty());
        // OK rewrote the non-empty cells with the values they had: nothing changed.
        QCOMPARE(imageBytes(s.state.image()), before);
    }

    // Each click on a tree node opens a modal dialog. The timer queued before the click records
    // that dialog's name and closes it, so the names arrive in click order.
    void opensFromTheSectionTree() {
        Session s;
        QStringList opened;
        QTreeWidget& tree = s.form->treeView().tree();
        for (const char* node : {"Item7", "Item9"}) {
            QTimer::singleShot(0, [&] {
                QWidget* modal = QApplication::activeModalWidget();
                QVERIFY(modal);
                opened << modal->objectName();
                modal->close();
            });
            QTreeWidgetItem* item = s.form->treeView().node(node);
            // Scrolls first, so the item's rectangle is inside the viewport where the click lands.
            tree.scrollToItem(item);
            QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                              tree.visualItemRect(item).center());
        }
        QCOMPARE(opened, (QStringList{"frmRadio", "frmAM"}));
    }

    // A digit typed in the grid opens the field holding it; Enter commits through the rule and
    // gives the focus back to the grid; OK stores the cell.
    void digitOpensEnterCommits() {
        Session s;
        s.open("miRadio", [&](FrmSlotTable& dialog) {
            Grid& grid = dialog.grid();
            QLineEdit& field = dialog.field();
            grid.setFocus();
            // Row 4 holds channel 02, because row 2 is channel 00.
            grid.setCurrent(4, 1);                  // channel 02
            QTest::keyClick(&grid, Qt::Key_Period); // no digit: nothing opens
            QTest::keyClick(&grid, Qt::Key_A);
            QVERIFY(field.isHidden());
            QTest::keyClick(&grid, Qt::Key_9);
            QVERIFY(field.isVisible());
            QVERIFY(field.hasFocus());
            QCOMPARE(field.text(), QString("9"));
            QCOMPARE(field.cursorPosition(), 1);
            // Only digits and the first point are kept: x, minus, space and comma are dropped.
            // After the leading 9 the text becomes "91.6125".
            QTest::keyClicks(&field, "1x-.6 12,5");
            QCOMPARE(field.text(), QString("91.6125"));
            // Backspace removes the final 5 and retyping it restores "91.6125", so the commit sees
            // the same text.
            QTest::keyClick(&field, Qt::Key_Backspace);
            QTest::keyClicks(&field, "5");
            QTest::keyClick(&field, Qt::Key_Return);
            QVERIFY(field.isHidden());
            QVERIFY(field.text().isEmpty());
            QVERIFY(grid.hasFocus());
            QCOMPARE(cell(dialog, 4), QString("91.600")); // 91612.5 kHz: to even, then down
            QCOMPARE(grid.row(), 4);
            QVERIFY(dialog.isVisible()); // Enter in the field is not the dialog's
            QTest::mouseClick(&dialog.okButton(), Qt::LeftButton);
        });
        // Channel 02 now holds the stored value of the rounded cell. Channel 01, rewritten by OK
        // with its own value, keeps its bytes.
        QCOMPARE(fourBytes(s.state.image(), FmChannel0 + 8), QByteArray("\x00\x00\x16\x09", 4));
        QCOMPARE(fourBytes(s.state.image(), FmChannel0 + 4), QByteArray("\x00\x00\x17\x10", 4));
        QVERIFY(s.prompter.asked.empty());
    }

    // A click opens the field over the cell, 50 twips in from its left edge; leaving it by
    // clicking OK commits and stores. Out of range: the message, untitled, and the limit.
    void clickOpensOkCommits() {
        Session s;
        s.open("miAM", [&](FrmSlotTable& dialog) {
            Grid& grid = dialog.grid();
            QLineEdit& field = dialog.field();
            // Row 21 is channel 19, the last row. clickRow scrolls to it before clicking.
            clickRow(dialog, 21); // channel 19
            QVERIFY(field.isVisible());
            QCOMPARE(grid.row(), 21);
            const QRect rect = grid.cellRect(21, 1);
            const int indent = twipsToPixels(&grid, 50);
            // The field covers the value cell except for a 50-twip strip at its left edge.
            QCOMPARE(field.geometry(), rect.adjusted(indent, 0, 0, 0));
            // The whole text starts selected, so the typed digits replace it.
            QCOMPARE(field.selectedText(), field.text());
            QTest::keyClicks(&field, "140");
            // Clicking OK takes the focus from the field, which commits 140. That is out of the AM
            // range, so the warning is shown before OK stores the limit in channel 19 (AmChannel0
            // + 76).
            QTest::mouseClick(&dialog.okButton(), Qt::LeftButton);
        });
        QCOMPARE(s.prompter.asked.size(), std::size_t(1));
        QCOMPARE(s.prompter.asked[0].text, std::string("Frequency is out of range."));
        QCOMPARE(s.prompter.asked[0].icon, PromptIcon::Warning);
        QCOMPARE(s.prompter.asked[0].title, std::string());
        QCOMPARE(fourBytes(s.state.image(), AmChannel0 + 76), QByteArray("\x00\x95\x59\x13", 4));
    }

    // Stored values out of range show one message per cell while the dialog opens, and OK
    // stores them corrected; an emptied cell keeps its bytes.
    void outOfRangeOnOpeningAndEmptiedCell() {
        Session s(1);
        // Channels 03 and 04 (grid rows 5 and 6) get values below and above the FM range. They are
        // written after Session seeds the image.
        writeSlotFrequency(fixtureImage(s.state), FmChannel0 + 12, "50");
        writeSlotFrequency(fixtureImage(s.state), FmChannel0 + 16, "150");
        const QByteArray channel1 = fourBytes(s.state.image(), FmChannel0 + 4);
        s.open("miRadio", [&](FrmSlotTable& dialog) {
            // Both messages are shown while the dialog opens, before drive runs, and the two cells
            // already show the limits.
            QCOMPARE(s.prompter.asked.size(), std::size_t(2));
            QCOMPARE(cell(dialog, 5), QString("76.000"));
            QCOMPARE(cell(dialog, 6), QString("107.950"));
            Grid& grid = dialog.grid();
            grid.setFocus();
            grid.setCurrent(3, 1);
            // Enter on the grid opens the field on the cell's text. With all of it selected, one
            // Backspace empties the field, and Enter commits the empty cell.
            QTest::keyClick(&grid, Qt::Key_Return);
            QCOMPARE(dialog.field().text(), QString("101.700"));
            QTest::keyClick(&dialog.field(), Qt::Key_Backspace);
            QTest::keyClick(&dialog.field(), Qt::Key_Return);
            QCOMPARE(cell(dialog, 3), QString());
            QTest::mouseClick(&dialog.okButton(), Qt::LeftButton);
        });
        // No further message at OK: the corrected cells are now in range.
        QCOMPARE(s.prompter.asked.size(), std::size_t(2));
        for (const Prompt& prompt : s.prompter.asked) {
            QCOMPARE(prompt.text, std::string("频率超出范围。"));
            QCOMPARE(prompt.title, std::string());
        }
        QCOMPARE(fourBytes(s.state.image(), FmChannel0 + 12), QByteArray("\x00\x00\x60\x07", 4));
        QCOMPARE(fourBytes(s.state.image(), FmChannel0 + 16), QByteArray("\x00\x50\x79\x10", 4));
        // The emptied channel 01 keeps the bytes it had before the dialog opened.
        QCOMPARE(fourBytes(s.state.image(), FmChannel0 + 4), channel1);
    }

    // Cancel, Escape and the close box write nothing, after edits committed in the grid.
    // Escape presses Cancel while a field is open as well: what the field holds is dropped
    // unchecked (no range message).
    void closingWithoutOkWritesNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("Escape in a field") << "field escape";
        QTest::newRow("close box") << "close";
    }
    void closingWithoutOkWritesNothing() {
        QFETCH(QString, how);
        Session s;
        // Channel 02 of AM holds 200, which is out of range. Opening the dialog shows a message
        // and corrects the cell, but nothing stores the correction.
        writeSlotFrequency(fixtureImage(s.state), AmChannel0 + 8,
                           "200"); // corrected on opening
        // Taken after that write, so the comparison also shows that the correction on opening was
        // not stored.
        const QByteArray before = imageBytes(s.state.image());
        bool closed = false;
        std::size_t asked = 0;
        s.open("miAM", [&](FrmSlotTable& dialog) {
            Grid& grid = dialog.grid();
            grid.setFocus();
            // Row 1 is the AM VFO. Typing 1, 2, 0 and Enter commits "120.000" to the grid only.
            grid.setCurrent(1, 1);
            QTest::keyClick(&grid, Qt::Key_1);
            QTest::keyClicks(&dialog.field(), "20");
            QTest::keyClick(&dialog.field(), Qt::Key_Return);
            QCOMPARE(cell(dialog, 1), QString("120.000"));
            // Counted after the opening message and the commit, so any message shown while closing
            // would raise the count.
            asked = s.prompter.asked.size();
            if (how == "cancel") {
                QTest::mouseClick(&dialog.cancelButton(), Qt::LeftButton);
            } else if (how == "escape") {
                QTest::keyClick(&grid, Qt::Key_Escape);
            } else if (how == "field escape") {
                // Opens a new field holding "500", which is out of range. Escape drops it without
                // a message and then cancels the dialog.
                QTest::keyClick(&grid, Qt::Key_5);
                QTest::keyClicks(&dialog.field(), "00");
                QTest::keyClick(&dialog.field(), Qt::Key_Escape);
            } else {
                dialog.close();
            }
            closed = !dialog.isVisible();
        });
        QVERIFY(closed);
        QCOMPARE(s.prompter.asked.size(), asked);
        QCOMPARE(imageBytes(s.state.image()), before);
    }
};

QTEST_MAIN(TestFrmSlotTable)
#include "test_frm_slot_table.moc"
