// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog_session.h"
#include "drive_dialog.h"

#include "gui/editor/rule_field.h"
#include "gui/grid/grid.h"
#include "gui/grid/in_place_editor.h"
#include "gui/signalling/frm_msk.h"
#include "signalling/fsk.h"
#include "support/image_fixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace radio;
using namespace radio::gui;
using namespace radio::gui::test;

namespace {

// A MainSession that is started and shown, then given a known FSK area before any test opens the
// dialog, so every expected text and byte below follows from these writes.
struct Session : MainSession {
    explicit Session(int lang = 0) : MainSession(lang) {
        start();
        form->show();
        // Known FSK data: ID 12E, name AB, call entry 1 stored as 1F2F, entry 2 as 905.
        for (std::size_t a = 0x1500; a < 0x1550; ++a) {
            // Clearing 0x1500 to 0x154F to FF first means each byte of that range not written
            // below holds FF, the value the "empty" data row shows as an empty ID.
            fixtureImage(state).set(a, 0xFF);
        }
        // The "*" is stored as the nibble 0x0E, which the dialog shows as E: hence "12E" in
        // TxtMSK(0), just as "4*5" typed in editAndOk is stored as 04 0E 05 FF.
        writeFskId(fixtureImage(state), 0x1506, "12*");
        writeFskName(fixtureImage(state), "AB");
        // Entry 1 is set as two raw bytes, 1F and 2F, not through writeFskId; the grid shows them
        // as "1F2F", and editAndOk finds them written back one digit per byte as 01 0F 02 0F.
        fixtureImage(state).set(fskCallAddress(1), 0x1F);
        fixtureImage(state).set(fskCallAddress(1) + 1, 0x2F);
        writeFskId(fixtureImage(state), fskCallAddress(2), "905");
    }
    // Returns what driveDialog returns, and each test that opens the dialog this way checks it
    // with QVERIFY(opened) after drive has run.
    bool open(const std::function<void(FrmMSK&)>& drive) {
        return driveDialog<FrmMSK>(*this, "miMSK", drive);
    }
};

// Indexed by the session's language, 0 for English and 1 for Chinese; editAndOk runs in language 1
// and so compares with index 1.
const char* const InvalidFormat[] = {"Invalid format!", "请输入3个字符！"};

} // namespace

// Each private slot is a QtTest case; a slot ending in _data supplies the rows its namesake runs
// once per row.
class TestFrmMSK : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a language index and the captions expected for the ID label, the name label,
    // the group box and the grid's header cell.
    void showsTheImageInBothLanguages_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("idLabel");
        QTest::addColumn<QString>("nameLabel");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("header");
        QTest::newRow("English") << 0 << "ID Code"
                                 << "Local Name"
                                 << "Call Group"
                                 << "Call ID";
        QTest::newRow("Chinese") << 1 << "ID 码"
                                 << "本机名称"
                                 << "呼叫列表"
                                 << "呼叫ID";
    }
    // Besides captions, checks the fixture read back: 17 grid rows (a header row and entries 1 to
    // 16), an empty corner cell, a 600-twip label column, a six-character name field and the
    // hidden TxtMSK(1).
    void showsTheImageInBothLanguages() {
        QFETCH(int, lang);
        QFETCH(QString, idLabel);
        QFETCH(QString, nameLabel);
        QFETCH(QString, frame);
        QFETCH(QString, header);
        Session s(lang);
        const bool opened = s.open([&](FrmMSK& dialog) {
            QCOMPARE(dialog.objectName(), QString("FrmMSK"));
            QCOMPARE(dialog.windowTitle(), QString("FSK"));
            QCOMPARE(dialog.okButton().objectName(), QString("Command1(0)"));
            QCOMPARE(dialog.okButton().text(), lang == 0 ? QString("&OK") : QString("确定(&O)"));
            QCOMPARE(child<QLabel>(&dialog, "LblMSK(0)")->text(), idLabel);
            QCOMPARE(child<QLabel>(&dialog, "LblMSK(1)")->text(), nameLabel);
            QCOMPARE(child<QGroupBox>(&dialog, "FraMSK")->title(), frame);
            QCOMPARE(child<RuleField>(&dialog, "TxtMSK(0)")->text(), QString("12E"));
            QCOMPARE(child<RuleField>(&dialog, "TxtMSK(2)")->text(), QString("AB"));
            QCOMPARE(child<RuleField>(&dialog, "TxtMSK(2)")->maxLength(), 6);
            Grid& grid = *child<Grid>(&dialog, "GridMSK");
            QCOMPARE(grid.rows(), 17);
            QCOMPARE(grid.textMatrix(0, 1), header);
            QCOMPARE(grid.textMatrix(0, 0), QString());
            QCOMPARE(grid.textMatrix(16, 0), QString("16"));
            QCOMPARE(grid.textMatrix(1, 1), QString("1F2F"));
            QCOMPARE(grid.textMatrix(2, 1), QString("905"));
            QCOMPARE(grid.cellRect(1, 0).width(), twipsToPixels(&grid, 600));
            QVERIFY(child<QLineEdit>(&dialog, "TxtMSK(1)")->isHidden());
        });
        QVERIFY(opened);
    }

    void opensFromTheSectionTree() {
        Session s;
        // openFromTree returns the object name of the dialog the tree item opened, compared here
        // with the one the menu opens.
        QCOMPARE(openFromTree(s, "Item4"), QString("FrmMSK"));
    }

    // The ID code, the name and a call entry edited as a user would, then OK; an entry of two
    // characters is refused with its message and the editor stays open on the former text.
    void editAndOk() {
        Session s(1);
        // Six bytes after the ID at 0x1506 to 0x1509; compared after OK, so neither the ID nor the
        // name write may spill into them.
        const QByteArray reserved = bytes(s.state.image(), 0x150A, 6);
        const bool opened = s.open([&](FrmMSK& dialog) {
            RuleField& id = dialog.idCode();
            id.setFocus();
            QApplication::processEvents();
            // Only hexadecimal-free ID characters pass here: "#" and "a" are refused, leaving
            // "4*5".
            QTest::keyClicks(&id, "4#a*5");
            QCOMPARE(id.text(), QString("4*5"));
            RuleField& name = dialog.localName();
            name.setFocus();
            QApplication::processEvents();
            // The brace is refused and the space kept, so the name stored is "Rx 1".
            QTest::keyClicks(&name, "Rx{ 1");
            QCOMPARE(name.text(), QString("Rx 1"));

            Grid& grid = dialog.grid();
            grid.setFocus();
            grid.setCurrent(3, 1);
            // A digit typed on the grid opens the editor on the current cell holding that digit.
            QTest::keyClick(&grid, Qt::Key_7);
            QLineEdit& input = dialog.input();
            QVERIFY(input.isVisible());
            QCOMPARE(input.text(), QString("7"));
            QTest::keyClicks(&input, "*");
            // "7*" has two characters, so Enter brings one message without an icon; the editor
            // stays open, its text and the cell both empty.
            QTest::keyClick(&input, Qt::Key_Return);
            QCOMPARE(s.prompter.asked.size(), std::size_t(1));
            QCOMPARE(QString::fromStdString(s.prompter.asked[0].text), QString(InvalidFormat[1]));
            QCOMPARE(s.prompter.asked[0].icon, PromptIcon::None);
            QVERIFY(input.isVisible());
            QCOMPARE(input.text(), QString());
            QCOMPARE(grid.textMatrix(3, 1), QString());
            // Three characters are accepted on Enter; the cell holds "7*0" and OK stores it as 07
            // 0E 00 FF.
            QTest::keyClicks(&input, "7*0");
            QTest::keyClick(&input, Qt::Key_Return);
            QVERIFY(!input.isVisible());
            QCOMPARE(grid.textMatrix(3, 1), QString("7*0"));
            // "*" opens the editor on the cell's text without typing itself.
            grid.setCurrent(2, 1);
            QTest::keyClick(&grid, '*');
            QVERIFY(input.isVisible());
            QCOMPARE(input.text(), QString("905"));
            QTest::keyClicks(&input, "1");
            // Escape after typing "1" brings back "905" and leaves the editor open, so the Return
            // that follows commits the unchanged text.
            QTest::keyClick(&input, Qt::Key_Escape);
            QCOMPARE(input.text(), QString("905"));
            QVERIFY(input.isVisible());
            QTest::keyClick(&input, Qt::Key_Return);
            QTest::mouseClick(&dialog.okButton(), Qt::LeftButton);
        });
        QVERIFY(opened);
        const RadioImage& image = s.state.image();
        // One digit per byte, "*" as 0x0E and FF after the last digit of a three-character ID.
        QCOMPARE(bytes(image, 0x1506, 4), QByteArray("\x04\x0E\x05\xFF", 4));
        // The name is stored as its characters and padded with FF to six bytes.
        QCOMPARE(bytes(image, 0x1500, 6), QByteArray("Rx 1\xFF\xFF", 6));
        QCOMPARE(bytes(image, fskCallAddress(3), 4), QByteArray("\x07\x0E\x00\xFF", 4));
        QCOMPARE(bytes(image, fskCallAddress(1), 4), QByteArray("\x01\x0F\x02\x0F", 4));
        // Entry 4 was never edited and stays all FF.
        QCOMPARE(bytes(image, fskCallAddress(4), 4), QByteArray("\xFF\xFF\xFF\xFF", 4));
        QCOMPARE(bytes(image, 0x150A, 6), reserved);
    }

    // Leaving the ID field with two characters shows the message and brings back the text it
    // had on gaining the focus; the message has no icon and the application's own title.
    void shortIdIsRefused() {
        Session s;
        const bool opened = s.open([&](FrmMSK& dialog) {
            RuleField& id = dialog.idCode();
            id.setFocus();
            QApplication::processEvents();
            QTest::keyClicks(&id, "12");
            dialog.localName().setFocus();
            // Moving the focus away is what runs the check: the field returns to "12E", the text
            // it had when it gained the focus.
            QCOMPARE(id.text(), QString("12E"));
            QCOMPARE(s.prompter.asked.size(), std::size_t(1));
            QCOMPARE(QString::fromStdString(s.prompter.asked[0].text), QString(InvalidFormat[0]));
            // Only shows the message title is not "TestSoft"; its exact text is not checked.
            QVERIFY(s.prompter.asked[0].title != "TestSoft");
        });
        QVERIFY(opened);
    }

    void storedIdsStandAsTheyAre_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("shown");
        // Each row is the four stored bytes and the text expected; FF ends an ID, while "four
        // zeros" shows that 00 counts as the digit 0.
        QTest::newRow("one") << QByteArray("\x05\xFF\xFF\xFF", 4) << "5";
        QTest::newRow("two") << QByteArray("\x01\x02\xFF\xFF", 4) << "12";
        QTest::newRow("three") << QByteArray("\x09\x0E\x00\xFF", 4) << "9E0";
        QTest::newRow("four") << QByteArray("\x01\x02\x03\x04", 4) << "1234";
        QTest::newRow("four zeros") << QByteArray("\x00\x00\x00\x00", 4) << "0000";
        QTest::newRow("empty") << QByteArray("\xFF\xFF\xFF\xFF", 4) << "";
    }

    // A stored ID of any length is shown whole in the ID field and in a call-list cell; opened
    // and closed without an edit (the field visited, the cell's editor opened by a click and
    // closed by Enter), OK writes every ID back byte for byte, with no message.
    void storedIdsStandAsTheyAre() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, shown);
        Session s;
        for (int i = 0; i < 4; ++i) {
            // The same four bytes go both to the ID at 0x1506 and to call entry 3, so one row
            // checks the field and the grid together.
            fixtureImage(s.state).set(0x1506 + std::size_t(i), std::uint8_t(stored[i]));
            fixtureImage(s.state).set(fskCallAddress(3) + std::size_t(i), std::uint8_t(stored[i]));
        }
        const bool opened = s.open([&](FrmMSK& dialog) {
            QCOMPARE(dialog.idCode().text(), shown);
            QCOMPARE(dialog.grid().textMatrix(3, 1), shown);
            dialog.idCode().setFocus();
            QApplication::processEvents();
            dialog.localName().setFocus();
            clickCell(dialog.grid(), 3, 1);
            QVERIFY(dialog.input().isVisible());
            QCOMPARE(dialog.input().text(), shown);
            QTest::keyClick(&dialog.input(), Qt::Key_Return);
            QVERIFY(!dialog.input().isVisible());
            QCOMPARE(dialog.grid().textMatrix(3, 1), shown);
            // The field is visited again before OK; the empty prompter checked afterwards shows
            // that neither leaving it nor OK refuses a stored ID, even one of two characters.
            dialog.idCode().setFocus();
            QApplication::processEvents();
            QTest::mouseClick(&dialog.okButton(), Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
        });
        QVERIFY(opened);
        // On failure the first message's text is printed, so a stray refusal is named in the test
        // log.
        QVERIFY2(s.prompter.asked.empty(),
                 s.prompter.asked.empty() ? "" : s.prompter.asked[0].text.c_str());
        QCOMPARE(bytes(s.state.image(), 0x1506, 4), stored);
        QCOMPARE(bytes(s.state.image(), fskCallAddress(3), 4), stored);
    }

    // Three characters is a limit for typing only: a stored ID of four takes no more, and
    // what is typed in place of it is cut at three again; an edit to two characters is still
    // refused when OK is pressed.
    void typingStopsAtThree() {
        Session s;
        // Four-character IDs, one past the typing limit, for the field and for call entry 4.
        writeFskId(fixtureImage(s.state), 0x1506, "1234");
        writeFskId(fixtureImage(s.state), fskCallAddress(4), "5678");
        const bool opened = s.open([&](FrmMSK& dialog) {
            RuleField& id = dialog.idCode();
            id.setFocus();
            QApplication::processEvents();
            QTest::keyClick(&id, Qt::Key_End);
            QTest::keyClicks(&id, "9");
            // With four characters already there, a fifth is refused.
            QCOMPARE(id.text(), QString("1234"));
            id.setSelection(0, 1);
            QTest::keyClicks(&id, "9");
            // Replacing one selected character is refused too while the text holds four, so it
            // stays "1234".
            QCOMPARE(id.text(), QString("1234"));
            id.selectAll();
            QTest::keyClicks(&id, "4567");
            // With all selected the typed text replaces it and is cut at three, 4567 giving 456.
            QCOMPARE(id.text(), QString("456"));

            Grid& grid = dialog.grid();
            clickCell(grid, 4, 1);
            QCOMPARE(dialog.input().text(), QString("5678"));
            QTest::keyClicks(&dialog.input(), "1111");
            // Typing replaces the cell's "5678" and stops at three characters.
            QCOMPARE(dialog.input().text(), QString("111"));
            QTest::keyClick(&dialog.input(), Qt::Key_Return);
            QCOMPARE(grid.textMatrix(4, 1), QString("111"));

            id.setFocus();
            QApplication::processEvents();
            id.selectAll();
            QTest::keyClicks(&id, "77");
            // Two characters bring no message while typing; the check waits for OK.
            QVERIFY(s.prompter.asked.empty());
            dialog.okButton().click(); // as its shortcut does: the field keeps the focus
            QCOMPARE(s.prompter.asked.size(), std::size_t(1));
            QCOMPARE(QString::fromStdString(s.prompter.asked[0].text), QString(InvalidFormat[0]));
            QVERIFY(dialog.isVisible());
        });
        QVERIFY(opened);
        // OK was refused, so the stored ID still reads 01 02 03 04 rather than the 7 7 typed.
        QCOMPARE(bytes(s.state.image(), 0x1506, 4), QByteArray("\x01\x02\x03\x04", 4));
    }

    // Edits to the name and to a grid cell, even one committed with Enter, do not reach the image
    // when Cancel is clicked.
    void cancelLeavesTheImage() {
        Session s;
        const QByteArray before = imageBytes(s.state.image());
        const bool opened = s.open([&](FrmMSK& dialog) {
            dialog.localName().setFocus();
            QTest::keyClicks(&dialog.localName(), "ZZ");
            dialog.grid().setFocus();
            QTest::keyClick(&dialog.grid(), Qt::Key_Return);
            QTest::keyClicks(&dialog.input(), "000");
            QTest::keyClick(&dialog.input(), Qt::Key_Return);
            QTest::mouseClick(&dialog.cancelButton(), Qt::LeftButton);
        });
        QVERIFY(opened);
        QCOMPARE(imageBytes(s.state.image()), before);
    }
};

// QTEST_MAIN supplies main for this test object; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestFrmMSK)
#include "test_frm_msk.moc"
