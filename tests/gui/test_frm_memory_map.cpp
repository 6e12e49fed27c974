// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_session.h"

#include "gui/channels/frm_channel.h"
#include "gui/editor/rule_field.h"
#include "gui/grid/grid.h"
#include "gui/grid/in_place_editor.h"
#include "gui/shell/main_form.h"
#include "gui/tools/frm_memory_map.h"
#include "support/image_fixture.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using namespace radio;
using namespace radio::gui;
using namespace radio::gui::test;

namespace {

// Every byte its own value, so that a byte out of place shows.
void fillPattern(RadioImage& image) {
    for (std::size_t a = 0; a < RadioImage::Size; ++a) {
        image.set(a, static_cast<std::uint8_t>((a * 7 + a / 256) & 0xFF));
    }
}

struct Session : MainSession {
    Session() {
        start();
        form->show();
        fillPattern(fixtureImage(state));
    }

    // Opens the map as the channel grid's gesture does and runs drive on it; whatever drive
    // leaves open is cancelled, so a failing check never leaves a modal dialog waiting.
    void open(std::function<void(FrmMemoryMap&)> drive) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<FrmMemoryMap*>(QApplication::activeModalWidget());
            ran = true;
            QVERIFY(dialog);
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            drive(*dialog);
            if (dialog->isVisible()) {
                dialog->reject();
            }
        });
        form->openEditor("frmMemoryMap");
        QVERIFY(ran);
    }
};

void typeKeys(QWidget* widget, const QString& keys) {
    QTest::keyClicks(widget, keys);
}

// Types an address into TxtAddr (replacing its text) and leaves the field with key.
void typeAddress(FrmMemoryMap& dialog, const QString& address, Qt::Key leaveBy) {
    RuleField& field = dialog.addressField();
    field.setFocus(Qt::MouseFocusReason);
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Backspace);
    typeKeys(&field, address);
    QTest::keyClick(&field, leaveBy);
}

QByteArray cellBytes(Grid& grid) {
    QByteArray bytes;
    for (int r = 1; r <= 512; ++r) {
        for (int c = 1; c <= 16; ++c) {
            bytes.append(static_cast<char>(grid.textMatrix(r, c).toUInt(nullptr, 16)));
        }
    }
    return bytes;
}

} // namespace

class TestFrmMemoryMap : public QObject {
    Q_OBJECT
private slots:
    // The gesture: right button released with Alt alone over the header row, 4100-4900 twips
    // from the grid's left edge.
    void opensByTheGesture_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<int>("xTwips");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("opens");
        QTest::newRow("English") << 0 << 4500 << int(Qt::AltModifier) << int(Qt::RightButton)
                                 << true;
        QTest::newRow("Chinese") << 1 << 4200 << int(Qt::AltModifier) << int(Qt::RightButton)
                                 << true;
        QTest::newRow("left of it")
            << 0 << 4000 << int(Qt::AltModifier) << int(Qt::RightButton) << false;
        QTest::newRow("right of it")
            << 0 << 5000 << int(Qt::AltModifier) << int(Qt::RightButton) << false;
        QTest::newRow("without Alt") << 0 << 4500 << 0 << int(Qt::RightButton) << false;
        QTest::newRow("Alt and Shift") << 0 << 4500 << int(Qt::AltModifier | Qt::ShiftModifier)
                                       << int(Qt::RightButton) << false;
        QTest::newRow("left button")
            << 0 << 4500 << int(Qt::AltModifier) << int(Qt::LeftButton) << false;
    }
    void opensByTheGesture() {
        QFETCH(int, lang);
        QFETCH(int, xTwips);
        QFETCH(int, modifiers);
        QFETCH(int, button);
        QFETCH(bool, opens);
        MainSession s(lang);
        MainForm& form = s.start();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QByteArray before = imageBytes(s.state.image());
        Grid& grid = *form.channelEditor().findChild<Grid*>("ChannelGrid");
        const QPoint at(twipsToPixels(&grid, xTwips), twipsToPixels(&grid, 120));
        QWidget* under = grid.childAt(at);
        QVERIFY(under);

        QString seen;
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<FrmMemoryMap*>(QApplication::activeModalWidget())) {
                seen = dialog->objectName();
                QCOMPARE(dialog->windowTitle(), QString("Memory Map"));
                // The same words in both languages.
                QCOMPARE(dialog->okButton().text(), QString("&OK"));
                QCOMPARE(dialog->cancelButton().text(), QString("&Cancel"));
                QCOMPARE(dialog->okButton().objectName(), QString("cmdOK"));
                QCOMPARE(dialog->cancelButton().objectName(), QString("cmdCancel"));
                Grid& map = dialog->grid();
                QCOMPARE(map.objectName(), QString("msgMemory"));
                QCOMPARE(map.rows(), 513);
                QCOMPARE(map.cols(), 17);
                QCOMPARE(map.textMatrix(0, 1), QString("0"));
                QCOMPARE(map.textMatrix(0, 16), QString("F"));
                QCOMPARE(map.textMatrix(1, 0), QString("000"));
                QCOMPARE(map.textMatrix(0xF9, 0), QString("0F8"));
                QCOMPARE(map.textMatrix(512, 0), QString("1FF"));
                QCOMPARE(cellBytes(map), before);
                QCOMPARE(map.row(), 1);
                QCOMPARE(map.col(), 1);
                QCOMPARE(dialog->addressField().text(), QString("0000"));
                QCOMPARE(dialog->valueLabel().text(),
                         QString::number(static_cast<unsigned char>(before.at(0))));
                // The label column two shares, a byte column one; the header and 16 rows show.
                QCOMPARE(map.cellRect(1, 0).width(), 2 * map.cellRect(1, 1).width());
                QCOMPARE(map.viewport()->height(), 16 * map.cellRect(1, 1).height());
                QCOMPARE(map.topRow(), 1);
                dialog->close();
            }
        });
        QTest::mouseRelease(under, Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers),
                            under->mapFrom(&grid, at));
        QCoreApplication::processEvents();
        QCOMPARE(seen, opens ? QString("frmMemoryMap") : QString());
        // The close box is Cancel.
        QCOMPARE(imageBytes(s.state.image()), before);
    }

    // Typing 0F80 and leaving the field selects that byte, scrolls its row to the top, opens
    // the editor there and shows the byte in hexadecimal; moving on shows decimal values again.
    void addressJump_data() {
        QTest::addColumn<int>("leaveBy");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Tab") << int(Qt::Key_Tab);
    }
    void addressJump() {
        QFETCH(int, leaveBy);
        Session s;
        fixtureImage(s.state).set(0x0F80, 0xAB);
        fixtureImage(s.state).set(0x0F81, 0x2C);
        s.open([&](FrmMemoryMap& dialog) {
            Grid& grid = dialog.grid();
            typeAddress(dialog, "0f80", Qt::Key(leaveBy));
            QCOMPARE(dialog.addressField().text(), QString("0F80"));
            QCOMPARE(grid.row(), 0xF9);
            QCOMPARE(grid.col(), 1);
            QCOMPARE(grid.topRow(), 0xF9);
            QCOMPARE(dialog.valueLabel().text(), QString("AB"));
            QLineEdit& editor = dialog.cellField();
            QVERIFY(editor.isVisible());
            QVERIFY(editor.hasFocus());
            QCOMPARE(editor.text(), QString("AB"));
            QCOMPARE(editor.selectedText(), QString("AB"));
            QVERIFY(grid.cellRect(0xF9, 1).contains(editor.geometry().center()));

            QTest::keyClick(&editor, Qt::Key_Escape);
            QVERIFY(editor.isHidden());
            QVERIFY(dialog.isVisible()); // Escape in the editor drops the edit only
            QTest::keyClick(&grid, Qt::Key_Right);
            QCOMPARE(dialog.addressField().text(), QString("0F81"));
            QCOMPARE(dialog.valueLabel().text(), QString("44"));
        });
    }

    // The address field pads and caps what it is given; the same address again does nothing.
    void addressField_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::newRow("2000 capped") << "2000"
                                     << "1FFF" << 512 << 16;
        QTest::newRow("5 padded") << "5"
                                  << "0005" << 1 << 6;
        QTest::newRow("third digit") << "12345"
                                     << "1234" << 0x124 << 5;
    }
    void addressField() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, row);
        QFETCH(int, col);
        Session s;
        s.open([&](FrmMemoryMap& dialog) {
            typeAddress(dialog, typed, Qt::Key_Return);
            QCOMPARE(dialog.addressField().text(), shown);
            QCOMPARE(dialog.grid().row(), row);
            QCOMPARE(dialog.grid().col(), col);
            QVERIFY(dialog.cellField().isVisible());
            QTest::keyClick(&dialog.cellField(), Qt::Key_Escape);
            // The current address typed again: no jump, no editor.
            typeAddress(dialog, shown, Qt::Key_Tab);
            QVERIFY(dialog.cellField().isHidden());
        });
    }

    // The cell editor: hexadecimal digits only (upper case), a third digit refused; a cleared
    // cell stores FF and a single digit a leading 0. OK writes them, Cancel nothing.
    void cellEdits_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void cellEdits() {
        QFETCH(bool, ok);
        Session s;
        QByteArray expected = imageBytes(s.state.image());
        s.open([&](FrmMemoryMap& dialog) {
            Grid& grid = dialog.grid();
            QLineEdit& editor = dialog.cellField();
            grid.setFocus();
            // Enter opens the editor holding the cell's text, all of it selected; clearing it
            // and committing stores FF.
            QTest::keyClick(&grid, Qt::Key_Return);
            QVERIFY(editor.isVisible());
            QCOMPARE(editor.selectedText(), grid.textMatrix(1, 1));
            QTest::keyClick(&editor, Qt::Key_Backspace);
            QTest::keyClick(&editor, Qt::Key_Return);
            QCOMPARE(grid.textMatrix(1, 1), QString("FF"));
            QCOMPARE(grid.col(), 2);
            // A typed digit opens the editor holding it: a single 7 stores 07.
            QTest::keyClicks(&grid, "7");
            QCOMPARE(editor.text(), QString("7"));
            QTest::keyClick(&editor, Qt::Key_Return);
            QCOMPARE(grid.textMatrix(1, 2), QString("07"));
            // Lower case becomes upper case, foreign keys and a third digit are refused.
            QTest::keyClicks(&grid, "a");
            QTest::keyClicks(&editor, "xg-b9");
            QCOMPARE(editor.text(), QString("AB"));
            QTest::keyClick(&editor, Qt::Key_Return);
            QCOMPARE(grid.textMatrix(1, 3), QString("AB"));
            // A letter that is not a digit does not open the editor.
            QTest::keyClicks(&grid, "g");
            QVERIFY(editor.isHidden());
            // An open edit is committed by OK too.
            QTest::keyClicks(&grid, "5");
            QTest::mouseClick(ok ? &dialog.okButton() : &dialog.cancelButton(), Qt::LeftButton);
        });
        if (ok) {
            expected[0] = char(0xFF);
            expected[1] = char(0x07);
            expected[2] = char(0xAB);
            expected[3] = char(0x05);
        }
        QCOMPARE(imageBytes(s.state.image()), expected);
    }

    // Enter moves one column right, from column F to the next row only up to row 07E.
    void enterMovesRight_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("nextRow");
        QTest::addColumn<int>("nextCol");
        QTest::newRow("row 000 column 3") << 1 << 4 << 1 << 5;
        QTest::newRow("row 07E column F") << 0x7F << 16 << 0x80 << 1;
        QTest::newRow("row 07F column F") << 0x80 << 16 << 0x80 << 16;
        QTest::newRow("row 1FF column F") << 512 << 16 << 512 << 16;
    }
    void enterMovesRight() {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(int, nextRow);
        QFETCH(int, nextCol);
        Session s;
        s.open([&](FrmMemoryMap& dialog) {
            Grid& grid = dialog.grid();
            grid.setFocus();
            grid.setCurrent(row, col);
            QTest::keyClick(&grid, Qt::Key_Return);
            QVERIFY(dialog.cellField().isVisible());
            QTest::keyClick(&dialog.cellField(), Qt::Key_Return);
            QVERIFY(dialog.cellField().isHidden());
            QVERIFY(grid.hasFocus());
            QCOMPARE(grid.row(), nextRow);
            QCOMPARE(grid.col(), nextCol);
        });
    }

    // Scrolling drops an open edit (the editor would stand over another cell); Escape outside
    // the editor is Cancel.
    void scrollClosesTheEditor() {
        Session s;
        const QByteArray before = imageBytes(s.state.image());
        s.open([&](FrmMemoryMap& dialog) {
            Grid& grid = dialog.grid();
            grid.setFocus();
            const QString former = grid.textMatrix(1, 1);
            QTest::keyClicks(&grid, "3");
            QVERIFY(dialog.cellField().isVisible());
            grid.verticalScrollBar()->setValue(40);
            QVERIFY(dialog.cellField().isHidden());
            QCOMPARE(grid.textMatrix(1, 1), former);
            grid.setFocus();
            QTest::keyClick(&grid, Qt::Key_Escape);
            QVERIFY(!dialog.isVisible());
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        });
        QCOMPARE(imageBytes(s.state.image()), before);
    }

    // In the address field Escape is the dialog's Cancel: nothing typed there or in the grid
    // reaches the image.
    void escapeInTheAddressFieldCancels() {
        Session s;
        const QByteArray before = imageBytes(s.state.image());
        s.open([&](FrmMemoryMap& dialog) {
            QTest::keyClicks(&dialog.grid(), "1");
            QTest::keyClick(&dialog.cellField(), Qt::Key_Return);
            RuleField& field = dialog.addressField();
            field.setFocus(Qt::MouseFocusReason);
            QTest::keyClicks(&field, "0F");
            QTest::keyClick(&field, Qt::Key_Escape);
            QVERIFY(!dialog.isVisible());
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        });
        QCOMPARE(imageBytes(s.state.image()), before);
    }

    // OK without a change writes the same 8192 bytes back.
    void okWithoutChangeKeepsEveryByte() {
        Session s;
        const QByteArray before = imageBytes(s.state.image());
        s.state.takeSnapshot();
        s.open([&](FrmMemoryMap& dialog) {
            fixtureImage(s.state).fill(0, RadioImage::Size,
                                       0x5A); // OK writes every cell, not changes
            QTest::mouseClick(&dialog.okButton(), Qt::LeftButton);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        });
        QCOMPARE(imageBytes(s.state.image()), before);
    }
};

QTEST_MAIN(TestFrmMemoryMap)
#include "test_frm_memory_map.moc"
