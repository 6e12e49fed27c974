// SPDX-License-Identifier: GPL-3.0-or-later
#include "drive_dialog.h"
#include "main_session.h"

#include "gui/grid/grid.h"
#include "gui/signalling/frm_5tone.h"
#include "support/image_fixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace radio;
using namespace radio::gui;
using namespace radio::gui::test;

namespace {

// Builds and shows the main window in the chosen language, then writes a 5-Tone region holding one
// list entry, so each test starts from the same image.
struct Session : MainSession {
    explicit Session(int lang = 0) : MainSession(lang) {
        start();
        form->show();
        // Filling 0x1660 up to 0x172F with 0xFF makes every entry not set below read as empty; row
        // 2 shows no ID in showsTheImageInBothLanguages.
        for (std::size_t a = 0x1660; a < 0x1730; ++a) {
            fixtureImage(state).set(a, 0xFF);
        }
        // 2 at 0x1660 shows as "2" in Cbo5T(0). 0 at 0x1661 shows as On in Cbo5T(1).
        fixtureImage(state).set(0x1660, 2);
        fixtureImage(state).set(0x1661, 0);
        // Entry 1: 12AD0 in ZVEI1, named "Al 1".
        const std::uint8_t id[] = {0x01, 0x02, 0x0A, 0x0D, 0x00, 0x06};
        for (std::size_t i = 0; i < 6; ++i) {
            // Entries are six bytes each from 0x1670; editsAreStoredOnOk expects entry 2 at
            // 0x1676.
            fixtureImage(state).set(0x1670 + i, id[i]);
        }
        const char name[] = {'A', 'l', ' ', '1', 0, 0};
        for (std::size_t i = 0; i < 6; ++i) {
            // The name is padded with zero bytes up to six. Names follow each other six bytes
            // apart from 0x16D0.
            fixtureImage(state).set(0x16D0 + i, std::uint8_t(name[i]));
        }
    }
    // Runs the "mi5Tone" command and hands the open Frm5Tone to drive. The result is whatever
    // driveDialog reports.
    bool open(const std::function<void(Frm5Tone&)>& drive) {
        return driveDialog<Frm5Tone>(*form, "mi5Tone", drive);
    }
};

} // namespace

class TestFrm5Tone : public QObject {
    Q_OBJECT
private slots:
    void showsTheImageInBothLanguages_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("standard");
        QTest::addColumn<QString>("side");
        QTest::newRow("English") << 0 << "5-Tone"
                                 << "Auto Reset Time[s]"
                                 << "Standard"
                                 << "On";
        QTest::newRow("Chinese") << 1 << "五音"
                                 << "自动复位时间[s]"
                                 << "标准"
                                 << "开";
    }
    void showsTheImageInBothLanguages() {
        QFETCH(int, lang);
        QFETCH(QString, title);
        QFETCH(QString, label);
        QFETCH(QString, standard);
        QFETCH(QString, side);
        Session s(lang);
        QVERIFY(s.open([&](Frm5Tone& dialog) {
            QCOMPARE(dialog.objectName(), QString("Frm5Tone"));
            QCOMPARE(dialog.windowTitle(), title);
            QCOMPARE(child<QLabel>(&dialog, "Lbl5T(2)")->text(), label);
            QCOMPARE(child<QComboBox>(&dialog, "Cbo5T(0)")->currentText(), QString("2"));
            QCOMPARE(child<QComboBox>(&dialog, "Cbo5T(1)")->currentText(), side);
            // Cbo5T(2) has 256 entries.
            QCOMPARE(child<QComboBox>(&dialog, "Cbo5T(2)")->count(), 256);
            QVERIFY(child<QGroupBox>(&dialog, "Frame1")->title().isEmpty());
            Grid& grid = dialog.grid();
            QCOMPARE(grid.objectName(), QString("GridData(0)"));
            QCOMPARE(grid.rows(), 17);
            QCOMPARE(grid.textMatrix(0, 1), QString("ID"));
            QCOMPARE(grid.textMatrix(0, 2), standard);
            QCOMPARE(grid.textMatrix(1, 1), QString("12AD0"));
            QCOMPARE(grid.textMatrix(1, 2), QString("ZVEI1"));
            QCOMPARE(grid.textMatrix(1, 3), QString("Al 1"));
            QCOMPARE(grid.textMatrix(2, 1), QString());
            // The standard list is a separate combo named CboInput with eight standards. It stays
            // hidden until a standard cell of a row with an ID is opened.
            QCOMPARE(dialog.standardList().objectName(), QString("CboInput"));
            QCOMPARE(dialog.standardList().count(), 8);
            QVERIFY(dialog.field().isHidden());
            QVERIFY(dialog.standardList().isHidden());
        }));
    }

    // A user edits a list, an ID, a standard and a name as one would and presses OK.
    void editsAreStoredOnOk() {
        Session s;
        // A copy of the image before editing. Only the bytes listed after the dialog closes change
        // in it, so any other byte written makes the comparison fail.
        RadioImage expected = s.state.image();
        QVERIFY(s.open([&](Frm5Tone& dialog) {
            auto* digits = child<QComboBox>(&dialog, "Cbo5T(0)");
            digits->setFocus();
            // Down moves the list from "2" to "3". The expected image stores that as 3 at 0x1660.
            QTest::keyClick(digits, Qt::Key_Down);
            QCOMPARE(digits->currentText(), QString("3"));

            Grid& grid = dialog.grid();
            QLineEdit& field = dialog.field();
            // The standard of a row without an ID opens the ID.
            clickCell(grid, 2, 2);
            QVERIFY(field.isVisible());
            QVERIFY(dialog.standardList().isHidden());
            QCOMPARE(grid.col(), 1);
            QTest::keyClicks(&field, "123abe9");
            // Letters are shown in upper case and no more than five characters are kept, so the
            // keys after "123ab" are dropped.
            QCOMPARE(field.text(), QString("123AB"));
            QTest::keyClick(&field, Qt::Key_Return);
            QCOMPARE(grid.textMatrix(2, 1), QString("123AB"));
            // A row given a new ID gets CCIR1 as its standard.
            QCOMPARE(grid.textMatrix(2, 2), QString("CCIR1"));

            // Now the standard opens the list; the choice goes to the cell at once.
            clickCell(grid, 2, 2);
            QComboBox& list = dialog.standardList();
            QVERIFY(list.isVisible());
            QCOMPARE(list.currentText(), QString("CCIR1"));
            QTest::keyClick(&list, Qt::Key_Down);
            // Escape on the list keeps the choice: the cell takes CCIR2 and the list hides.
            QTest::keyClick(&list, Qt::Key_Escape); // commits, does not cancel
            QCOMPARE(grid.textMatrix(2, 2), QString("CCIR2"));
            QVERIFY(list.isHidden());

            // A digit on a name opens it with the name selected, not replaced.
            grid.setFocus();
            grid.setCurrent(1, 3);
            // The key 7 on a name opens the editor with the current name selected. The 7 itself is
            // not inserted.
            QTest::keyClick(&grid, Qt::Key_7);
            QVERIFY(field.isVisible());
            QCOMPARE(field.text(), QString("Al 1"));
            QCOMPARE(field.selectedText(), QString("Al 1"));
            QTest::keyClicks(&field, "Bob~xyz{z");
            // "~" and "{" are refused, and the final "z" exceeds the six-character limit.
            QCOMPARE(field.text(), QString("Bobxyz"));
            QTest::keyClick(&field, Qt::Key_Return);

            // A digit on an ID replaces it; emptying an ID empties its standard.
            grid.setCurrent(1, 1);
            // On an ID the digit replaces the text, unlike the name case above.
            QTest::keyClick(&grid, Qt::Key_5);
            QCOMPARE(field.text(), QString("5"));
            QTest::keyClick(&field, Qt::Key_Backspace);
            // An emptied ID is accepted without a prompt and clears its standard cell.
            QTest::keyClick(&field, Qt::Key_Return);
            QCOMPARE(grid.textMatrix(1, 2), QString());
            QTest::mouseClick(&dialog.okButton(), Qt::LeftButton);
        }));
        QVERIFY(s.prompter.asked.empty());
        expected.set(0x1660, 3);
        // Entry 1 lost its ID, so all six of its bytes are 0xFF.
        const std::uint8_t first[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        // Entry 2 holds 123AB as one value per character (1, 2, 3, 0x0A, 0x0B), then 0x01 for the
        // CCIR2 chosen above.
        const std::uint8_t second[] = {0x01, 0x02, 0x03, 0x0A, 0x0B, 0x01};
        const char name[] = {'B', 'o', 'b', 'x', 'y', 'z'};
        for (std::size_t i = 0; i < 6; ++i) {
            expected.set(0x1670 + i, first[i]);
            expected.set(0x1676 + i, second[i]);
            // Entry 1 keeps its name even though its ID was emptied.
            expected.set(0x16D0 + i, std::uint8_t(name[i]));
        }
        // Names that were erased are written as empty names.
        for (std::size_t a = 0x16D6; a < 0x1730; ++a) {
            expected.set(a, 0x00);
        }
        QCOMPARE(imageBytes(s.state.image()), imageBytes(expected));
    }

    void shortIdIsRefused() {
        Session s;
        QVERIFY(s.open([&](Frm5Tone& dialog) {
            Grid& grid = dialog.grid();
            QLineEdit& field = dialog.field();
            clickCell(grid, 1, 1);
            // Four characters are refused with a prompt. The editor stays open on the former ID,
            // and the cell keeps it.
            QTest::keyClicks(&field, "1234");
            QTest::keyClick(&field, Qt::Key_Return);
            QVERIFY(field.isVisible());
            QCOMPARE(field.text(), QString("12AD0"));
            QCOMPARE(grid.textMatrix(1, 1), QString("12AD0"));
            // Escape restores the text and leaves the editor open.
            QTest::keyClick(&field, Qt::Key_Escape);
            QVERIFY(field.isVisible());
            // Return on the unchanged five-character ID is accepted without a prompt and closes
            // the editor.
            QTest::keyClick(&field, Qt::Key_Return);
            QVERIFY(field.isHidden());
            QTest::mouseClick(&dialog.okButton(), Qt::LeftButton);
        }));
        // Only the refusal of "1234" asked anything. The message has no icon and an empty title.
        QCOMPARE(s.prompter.asked.size(), std::size_t(1));
        QCOMPARE(s.prompter.asked[0].text, std::string("Please input 5 characters!"));
        QCOMPARE(s.prompter.asked[0].icon, PromptIcon::None);
        QCOMPARE(s.prompter.asked[0].title, std::string());
        // Entry 1 is written back exactly as the fixture had it.
        QCOMPARE(bytes(s.state.image(), 0x1670, 6), QByteArray("\x01\x02\x0A\x0D\x00\x06", 6));
    }

    void cancelLeavesTheImageAlone() {
        Session s;
        const QByteArray before = imageBytes(s.state.image());
        QVERIFY(s.open([&](Frm5Tone& dialog) {
            // Changes Cbo5T(1) and the ID of row 3 before Cancel. The byte comparison shows that
            // neither reached the image.
            child<QComboBox>(&dialog, "Cbo5T(1)")->setCurrentIndex(0);
            clickCell(dialog.grid(), 3, 1);
            QTest::keyClicks(&dialog.field(), "55555");
            QTest::keyClick(&dialog.field(), Qt::Key_Return);
            QTest::mouseClick(&dialog.cancelButton(), Qt::LeftButton);
        }));
        QCOMPARE(imageBytes(s.state.image()), before);
    }
};

QTEST_MAIN(TestFrm5Tone)
#include "test_frm_5tone.moc"
