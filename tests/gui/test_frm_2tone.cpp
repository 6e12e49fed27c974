// SPDX-License-Identifier: GPL-3.0-or-later
#include "drive_dialog.h"
#include "main_session.h"

#include "gui/grid/grid.h"
#include "gui/shell/frm_tree_view.h"
#include "gui/signalling/frm_2tone.h"
#include "support/image_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

using namespace radio;
using namespace radio::gui;
using namespace radio::gui::test;
using two_tone::ListKind;

namespace {

// Builds the main window in the chosen language and shows it, then rewrites the 2-Tone region of
// the fixture image. Every dialog opened from one Session therefore reads the same known rows,
// times and names, and each test can compare the image against a copy taken before the dialog
// opened.
struct Session : MainSession {
    explicit Session(int lang = 0) : MainSession(lang) {
        start();
        form->show();
        // Encode 1: 1000.0 and 1200.0 Hz, named "AB"; decode 2: 400.0 Hz alone.
        for (std::size_t a = 0x1550; a < 0x1660; ++a) {
            // Zeroing 0x1550 up to 0x165F first leaves every row, time and name that is not set
            // below empty, so only the bytes written here appear in the dialog.
            fixtureImage(state).set(a, 0);
        }
        // Row 1 of the Encode list occupies 0x1560 to 0x1563, tone A in the first pair and tone B
        // in the second, as columns 1 and 2 of the grid show them.
        const std::uint8_t encode[] = {0x27, 0x10, 0x2E, 0xE0};
        for (std::size_t i = 0; i < 4; ++i) {
            fixtureImage(state).set(0x1560 + i, encode[i]);
        }
        // Name of Encode row 1. Row 3's name lands at 0x160C in editsAreStoredOnOk, so names sit
        // six bytes apart from 0x1600.
        fixtureImage(state).set(0x1600, 'A');
        fixtureImage(state).set(0x1601, 'B');
        fixtureImage(state).set(0x15A6, 0x0F);
        fixtureImage(state).set(0x15A7, 0xA0);
        // Times every list can show: 1.0, 0.5, 5.0 and 0.3 s.
        fixtureImage(state).set(0x1550, 10);
        fixtureImage(state).set(0x1551, 5);
        fixtureImage(state).set(0x1552, 50);
        fixtureImage(state).set(0x1553, 3);
        // editsAreStoredOnOk expects this byte to become 0xF1 once Cbo2Tone(4) is moved from index
        // 0 to index 1, and expects nothing else here to change.
        fixtureImage(state).set(0x1556, 0xF0);
    }
    // Runs the "mi2Tone" command on the main form and hands the open Frm2Tone to drive. The result
    // is whatever driveDialog reports, and each test checks it with QVERIFY.
    bool open(const std::function<void(Frm2Tone&)>& drive) {
        return driveDialog<Frm2Tone>(*form, "mi2Tone", drive);
    }
};

} // namespace

class TestFrm2Tone : public QObject {
    Q_OBJECT
private slots:
    // One row per language index given to Session: 0 for English, 1 for Chinese. Each row carries
    // the texts the dialog must show in that language.
    void showsTheImageInBothLanguages_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("encodeTab");
        QTest::addColumn<QString>("toneA");
        QTest::addColumn<QString>("groupCall");
        QTest::addColumn<QString>("off");
        QTest::newRow("English") << 0 << "2-Tone"
                                 << "First Tone Time[s]"
                                 << "Encode"
                                 << "Tone-A[Hz]"
                                 << "Group Call"
                                 << "Off";
        QTest::newRow("Chinese") << 1 << "两音"
                                 << "首音时长[s]"
                                 << "编码"
                                 << "提示音A[Hz]"
                                 << "组呼"
                                 << "关";
    }
    void showsTheImageInBothLanguages() {
        QFETCH(int, lang);
        QFETCH(QString, title);
        QFETCH(QString, label);
        QFETCH(QString, encodeTab);
        QFETCH(QString, toneA);
        QFETCH(QString, groupCall);
        QFETCH(QString, off);
        Session s(lang);
        QVERIFY(s.open([&](Frm2Tone& dialog) {
            QCOMPARE(dialog.objectName(), QString("Frm2Tone"));
            QCOMPARE(dialog.windowTitle(), title);
            QCOMPARE(child<QLabel>(&dialog, "Lbl2T(0)")->text(), label);
            auto* first = child<QComboBox>(&dialog, "Cbo2Tone(0)");
            // The first time list has 46 entries and shows 1.0 for the fixture byte 10 at 0x1550.
            QCOMPARE(first->count(), 46);
            QCOMPARE(first->currentText(), QString("1.0"));
            QCOMPARE(child<QComboBox>(&dialog, "Cbo2Tone(3)")->count(), 21);
            QCOMPARE(child<QComboBox>(&dialog, "Cbo2Tone(4)")->currentIndex(), 0);
            auto* reset = child<QComboBox>(&dialog, "Cbo2Tone(5)");
            // The reset list has 256 entries; the fixture leaves it on the entry shown as Off.
            QCOMPARE(reset->count(), 256);
            QCOMPARE(reset->currentText(), off);
            QCOMPARE(dialog.tabs().objectName(), QString("Tab2T"));
            QCOMPARE(dialog.tabs().tabText(0), encodeTab);
            Grid& encode = dialog.grid(ListKind::Encode);
            Grid& decode = dialog.grid(ListKind::Decode);
            QCOMPARE(encode.objectName(), QString("GridData(0)"));
            QCOMPARE(decode.objectName(), QString("GridData(1)"));
            // Row 0 is the header, followed by 16 numbered rows, so the last row is 16 and its
            // first column reads "16".
            QCOMPARE(encode.rows(), 17);
            QCOMPARE(encode.cols(), 4);
            QCOMPARE(encode.textMatrix(16, 0), QString("16"));
            QCOMPARE(encode.textMatrix(0, 1), toneA);
            QCOMPARE(decode.textMatrix(0, 3), groupCall);
            QCOMPARE(encode.textMatrix(1, 1), QString("1000.0"));
            QCOMPARE(encode.textMatrix(1, 2), QString("1200.0"));
            QCOMPARE(encode.textMatrix(1, 3), QString("AB"));
            // Decode row 2 holds one tone only: the tone shows in the tone A column and the tone B
            // cell stays empty.
            QCOMPARE(decode.textMatrix(2, 1), QString("400.0"));
            QCOMPARE(decode.textMatrix(2, 2), QString());
            // The in-place editor of each list stays hidden until a cell is opened.
            QVERIFY(dialog.field(ListKind::Encode).isHidden());
            QCOMPARE(dialog.okButton().objectName(), QString("Command1(0)"));
            QCOMPARE(dialog.cancelButton().objectName(), QString("Command1(1)"));
        }));
    }

    // A user picks a list entry, types into Encode and Decode cells and presses OK: the
    // image holds what the cells show, and nothing else changed.
    void editsAreStoredOnOk() {
        Session s;
        // A copy of the image before any edit. Only the bytes listed after the dialog closes are
        // changed in it, so the final comparison fails on any other byte the dialog writes.
        RadioImage expected = s.state.image();
        QVERIFY(s.open([&](Frm2Tone& dialog) {
            auto* side = child<QComboBox>(&dialog, "Cbo2Tone(4)");
            side->setFocus();
            // Down moves the list from index 0 to index 1, which shows as On.
            QTest::keyClick(side, Qt::Key_Down); // On
            QCOMPARE(side->currentIndex(), 1);

            Grid& encode = dialog.grid(ListKind::Encode);
            QLineEdit& encodeField = dialog.field(ListKind::Encode);
            // Tone B of a row without tone A opens on tone A.
            clickCell(encode, 3, 2);
            QVERIFY(encodeField.isVisible());
            // The editor moved to column 1: the click on tone B was sent to tone A because tone A
            // of row 3 is empty.
            QCOMPARE(encode.col(), 1);
            QTest::keyClicks(&encodeField, "1234.56x");
            QCOMPARE(encodeField.text(), QString("1234.5")); // six characters, digits and "."
            QTest::keyClick(&encodeField, Qt::Key_Return);
            QCOMPARE(encode.textMatrix(3, 1), QString("1234.5"));
            QCOMPARE(encode.textMatrix(3, 2), QString()); // Encode does not fill tone B

            // A digit opens a name holding it; the name takes what is typed.
            encode.setCurrent(3, 3);
            // With the grid current on row 3's name, the key 7 opens the name editor already
            // holding "7".
            QTest::keyClick(&encode, Qt::Key_7);
            QCOMPARE(encodeField.text(), QString("7"));
            // "{" is refused and both letter cases are kept, so the name becomes "7aZ".
            QTest::keyClicks(&encodeField, "a{Z");
            QTest::keyClick(&encodeField, Qt::Key_Return);
            QCOMPARE(encode.textMatrix(3, 3), QString("7aZ"));

            // Clearing tone A clears tone B too.
            clickCell(encode, 1, 1);
            // Delete empties tone A. The commit then empties tone B of the same row as well.
            QTest::keyClick(&encodeField, Qt::Key_Delete);
            QTest::keyClick(&encodeField, Qt::Key_Return);
            QCOMPARE(encode.textMatrix(1, 2), QString());

            // A click on the centre of the second tab brings the Decode list to the front.
            QTest::mouseClick(dialog.tabs().tabBar(), Qt::LeftButton, {},
                              dialog.tabs().tabBar()->tabRect(1).center());
            QCOMPARE(dialog.tabs().currentIndex(), 1);
            Grid& decode = dialog.grid(ListKind::Decode);
            QLineEdit& decodeField = dialog.field(ListKind::Decode);
            clickCell(decode, 5, 1);
            // Unlike Encode, committing tone A here also copies it into tone B, so row 5 ends with
            // 1000.0 in both columns.
            QTest::keyClicks(&decodeField, "1000");
            QTest::keyClick(&decodeField, Qt::Key_Return);
            QCOMPARE(decode.textMatrix(5, 2), QString("1000.0")); // Decode fills tone B
            // OK commits the dialog's state into the image and closes the dialog.
            QTest::mouseClick(&dialog.okButton(), Qt::LeftButton);
        }));
        // None of these edits was refused, so no prompt was shown.
        QVERIFY(s.prompter.asked.empty());
        expected.set(0x1556, 0xF1);
        for (std::size_t i = 0; i < 4; ++i) {
            // Emptying tone A of Encode row 1 writes zeros over both tones of that row.
            expected.set(0x1560 + i, 0);
        }
        // Tone A of row 3 sits at 0x1568, two rows of four bytes past row 1. Tone B at 0x156A
        // stays zero because its cell stayed empty.
        expected.set(0x1568, 0x30);
        expected.set(0x1569, 0x39);
        // Row 3's name starts at 0x1600 plus two six-byte names.
        expected.set(0x160C, '7');
        expected.set(0x160D, 'a');
        expected.set(0x160E, 'Z');
        for (std::size_t i = 0; i < 4; ++i) {
            // Decode row 5 gets the pair 0x27, 0x10 for tone A and again for tone B. The fixture
            // uses the same pair for Encode row 1 at 1000.0.
            expected.set(0x15A0 + 24 + i, i % 2 ? 0x10 : 0x27);
        }
        QCOMPARE(imageBytes(s.state.image()), imageBytes(expected));
    }

    // Out of range: "Invalid value!" without icon or the software's title; the field stays
    // open on the former text, and the cell keeps it. Escape restores and stays open too.
    void invalidToneKeepsTheFieldOpen() {
        // Chinese session, so the prompts checked at the end carry the Chinese text.
        Session s(1);
        QVERIFY(s.open([&](Frm2Tone& dialog) {
            Grid& encode = dialog.grid(ListKind::Encode);
            QLineEdit& field = dialog.field(ListKind::Encode);
            // Opens tone B of Encode row 1, which holds 1200.0.
            clickCell(encode, 1, 2);
            QTest::keyClicks(&field, "2550.1");
            // 2550.1 is refused. The editor stays visible and goes back to the former text, and
            // the cell keeps 1200.0.
            QTest::keyClick(&field, Qt::Key_Return);
            QVERIFY(field.isVisible());
            QCOMPARE(field.text(), QString("1200.0"));
            QCOMPARE(encode.textMatrix(1, 2), QString("1200.0"));
            QTest::keyClicks(&field, "399.9");
            // Escape restores the former text without a prompt and without closing the editor.
            QTest::keyClick(&field, Qt::Key_Escape);
            QVERIFY(field.isVisible());
            QCOMPARE(field.text(), QString("1200.0"));
            QTest::keyClicks(&field, "399.9");
            // OK by its shortcut commits the open field first; refused, the dialog stays.
            dialog.okButton().click(); // as its shortcut does: the focus stays
            QVERIFY(dialog.isVisible());
            QVERIFY(field.isVisible());
            // The refused text is replaced by the former tone again, and the editor still shows
            // it.
            QCOMPARE(field.text(), QString("1200.0"));
            QTest::keyClicks(&field, "399.9");
            // Leaving the field for OK refuses the text too; OK then stores the former tone.
            QTest::mouseClick(&dialog.okButton(), Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
        }));
        // Three prompts, one for each refusal: Return with 2550.1, the OK button's click with
        // 399.9, and the mouse click on OK with 399.9. The Escape asked nothing.
        QCOMPARE(s.prompter.asked.size(), std::size_t(3));
        for (const Prompt& prompt : s.prompter.asked) {
            QCOMPARE(prompt.text, std::string("值无效!"));
            QCOMPARE(prompt.icon, PromptIcon::None);
            QCOMPARE(prompt.title, std::string());
        }
        // Tone B of Encode row 1 is still the fixture pair, because every attempt to change it was
        // refused.
        QCOMPARE(bytes(s.state.image(), 0x1562, 2), QByteArray("\x2E\xE0", 2));
    }

    // A click on the other tab commits the open edit first. A refused tone keeps its editor
    // open on the former text, so the tab stays in front; a good one goes in and the tab
    // changes.
    void aRefusedToneKeepsItsTab() {
        Session s;
        QVERIFY(s.open([&](Frm2Tone& dialog) {
            Grid& encode = dialog.grid(ListKind::Encode);
            QLineEdit& field = dialog.field(ListKind::Encode);
            QTabBar& tabs = *dialog.tabs().tabBar();
            clickCell(encode, 1, 1);
            QTest::keyClicks(&field, "300");
            // The tab click arrives while "300" is pending in the editor, so the commit runs first
            // and refuses it.
            QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(1).center());
            QCOMPARE(s.prompter.asked.size(), std::size_t(1));
            QCOMPARE(s.prompter.asked[0].text, std::string("Invalid value!"));
            QCOMPARE(dialog.tabs().currentIndex(), 0);
            QVERIFY(field.isVisible());
            QVERIFY(field.hasFocus());
            // The editor is back on 1000.0. The next keys replace that text, since 800 ends up in
            // the cell as 800.0.
            QCOMPARE(field.text(), QString("1000.0"));
            QCOMPARE(encode.textMatrix(1, 1), QString("1000.0"));

            QTest::keyClicks(&field, "800");
            QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(1).center());
            // 800 is accepted: the edit goes in, the editor closes and the tab changes.
            QCOMPARE(dialog.tabs().currentIndex(), 1);
            QVERIFY(!field.isVisible());
            QCOMPARE(encode.textMatrix(1, 1), QString("800.0"));
            // Still the single prompt from the refused 300.
            QCOMPARE(s.prompter.asked.size(), std::size_t(1));
        }));
    }

    // The section tree opens the 2-Tone and 5-Tone dialogs as their commands do.
    void opensFromTheSectionTree() {
        // Chinese session, so the recorded titles are the Chinese ones.
        Session s(1);
        QStringList opened;
        QTreeWidget& tree = s.form->treeView().tree();
        for (const char* node : {"Item5", "Item6"}) {
            // A zero-delay timer queued before each click fires inside the modal loop that the
            // click starts. It records the dialog's object name and title, then closes the dialog
            // so the click returns. Without a modal widget it records nothing.
            QTimer::singleShot(0, [&] {
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    opened << modal->objectName() + " " + modal->windowTitle();
                    modal->close();
                }
            });
            QTreeWidgetItem* item = s.form->treeView().node(node);
            // Scrolls the node into view first, so its visual rectangle lies inside the viewport
            // the click is sent to.
            tree.scrollToItem(item);
            QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                              tree.visualItemRect(item).center());
        }
        // Item5 opened the 2-Tone dialog and Item6 the 5-Tone dialog, in that order.
        QCOMPARE(opened, (QStringList{"Frm2Tone 两音", "Frm5Tone 五音"}));
    }

    void cancelLeavesTheImageAlone() {
        Session s;
        const QByteArray before = imageBytes(s.state.image());
        QVERIFY(s.open([&](Frm2Tone& dialog) {
            // Changes a time and an Encode cell before Cancel. The byte comparison after the
            // dialog closes shows that neither reached the image.
            child<QComboBox>(&dialog, "Cbo2Tone(0)")->setCurrentIndex(40);
            clickCell(dialog.grid(ListKind::Encode), 2, 1);
            QTest::keyClicks(&dialog.field(ListKind::Encode), "800");
            QTest::keyClick(&dialog.field(ListKind::Encode), Qt::Key_Return);
            QTest::mouseClick(&dialog.cancelButton(), Qt::LeftButton);
        }));
        QCOMPARE(imageBytes(s.state.image()), before);
    }
};

// QTEST_MAIN supplies main with a QApplication and runs every private slot of TestFrm2Tone as a
// test.
QTEST_MAIN(TestFrm2Tone)
#include "test_frm_2tone.moc"
