// SPDX-License-Identifier: GPL-3.0-or-later
// Editing the channel grid as a user does: keys and mouse on the real window, checked in the
// cells and in the bytes of the image.
#include "channel_window.h"
#include "channels/channel_edit.h"
#include "gui/grid/in_place_editor.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

using namespace radio;
using namespace radio::gui;
using namespace radio::gui::test;

namespace {

// The channel window shown and active, the grid holding the focus.
struct EditingWindow : ChannelWindow {
    // Shows and activates the window, then waits with QTest::qWaitForWindowActive and keeps its
    // result in `active`. Only after that does it give the grid the focus, so that the first key
    // sent by `key` or `type` reaches the grid.
    explicit EditingWindow(const RadioImage& image, int lang = 0) : ChannelWindow(image, lang) {
        window->show();
        window->activateWindow();
        active = QTest::qWaitForWindowActive(window);
        grid().setFocus();
    }
    // Holds the result of the wait in the constructor; it is false if the window did not become
    // active within QTest's wait.
    bool active = false;
    QLineEdit& field() { return window->textField(); }
    QComboBox& tones() { return window->toneList(); }
    QComboBox& options() { return window->optionList(); }
    // True while any of the grid's in-place editors is open, whichever of the three it is.
    bool editing() { return grid().editor().isOpen(); }

    // Makes (row, col) current through the grid itself rather than by a mouse event. It then puts
    // the focus back on the grid, so the next key goes to the grid and not to a field left open.
    // Rows and columns are one-based here, as in `click`.
    void at(int row, int col) {
        grid().setCurrent(row, col);
        grid().setFocus();
    }
    // The grid's rows and columns are one-based and the model's indexes are zero-based, hence the
    // minus one: row 202 is model row 201. The cell is scrolled into view first so that its
    // rectangle is on screen. The rectangle is in grid coordinates and is mapped into the
    // viewport, because the mouse event is sent to the viewport.
    void click(int row, int col) {
        grid().scrollTo(grid().model()->index(row - 1, col - 1));
        const QPoint centre =
            grid().viewport()->mapFrom(&grid(), grid().cellRect(row, col).center());
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, centre);
    }
    // Keys go where the focus is, as they do for a user.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
        QVERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), k, modifiers);
    }
    // The focus widget is looked up again for each character. ASCII characters go as key clicks;
    // any other character goes as Key_unknown carrying only its text, so the widget sees just the
    // text, as with 'é' and '信' in nameFieldFilter.
    void type(const QString& text) {
        QVERIFY(QApplication::focusWidget());
        for (const QChar c : text) {
            // The first key may open an editor: each one goes where the focus is then.
            if (c.unicode() < 128) {
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            } else {
                QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                                    QString(c), {});
            }
        }
    }
    // Moves the open list's selection with the cursor keys to the entry shown as text.
    void pick(QComboBox& list, const QString& text) {
        // The list must hold the focus, since `key` sends to the focus widget. If it does not, the
        // index never changes and the loop never stops. Each Down or Up moves one entry, and each
        // move is written to the image on its own, as listChoiceIsWrittenAtOnce shows.
        const int target = list.findText(text, Qt::MatchExactly);
        QVERIFY2(target >= 0, qPrintable(text));
        while (list.currentIndex() != target) {
            key(list.currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        }
    }
    // The whole 16-byte record n. For example, record(2) is the channel shown on row 5.
    QByteArray record(int n) const { return bytes(recordAddress(n), 16); }
};

// A channel's row is its record number plus three. Record 0 is on row 3, record 2 on row 5 and
// record 199 on row 202, the last row; rows 1 and 2 are the VFO rows. Rows 3, 4, 7 and 8 onward
// stay empty.
RadioImage imageWithChannels() {
    RadioImage image = emptyImage();
    putChannel(image, 2, "145.00000", "145.60000"); // row 5
    putChannel(image, 3, "146.00000", nullptr);     // row 6, receive only
    putChannel(image, 199, "147.00000", "147.00000");
    return image;
}

} // namespace

// Each private slot is one test. A slot ending in _data supplies rows that the slot of the same
// name reads with QFETCH, so that test runs once per row.
class ChannelEditingTest : public QObject {
    Q_OBJECT
private slots:
    // Four rows open the editor without typing: three clicks and an Enter. Three rows type a key,
    // on the main or the keypad block; `shown` is the text the field must then hold.
    void emptyRowEditsItsReceiveFrequency_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("shown");
        QTest::newRow("click TX Freq") << "click" << int(ColumnTx) << "";
        QTest::newRow("click ChName") << "click" << int(ColumnName) << "";
        QTest::newRow("click Encode") << "click" << int(ColumnEncode) << "";
        QTest::newRow("Enter on Decode") << "enter" << int(ColumnDecode) << "";
        QTest::newRow("5 on TX Freq") << "5" << int(ColumnTx) << "5";
        QTest::newRow("keypad 5 on TX Freq") << "pad5" << int(ColumnTx) << "5";
        QTest::newRow("keypad point on RX Freq") << "pad." << int(ColumnRx) << ".";
    }
    // Row 8 is empty (record 5 is never written). On an empty row, any way into any column lands
    // on ColumnRx with the text field open. A typed key becomes the field's whole text with the
    // cursor after it, so "pad." gives "." with the cursor at 1.
    void emptyRowEditsItsReceiveFrequency() {
        QFETCH(QString, how);
        QFETCH(int, column);
        QFETCH(QString, shown);
        EditingWindow w(imageWithChannels());
        if (how == "click") {
            w.click(8, column);
        } else {
            w.at(8, column);
            if (how == "enter") {
                w.key(Qt::Key_Return);
            } else if (how == "5") {
                w.key(Qt::Key_5);
            } else if (how == "pad5") {
                w.key(Qt::Key_5, Qt::KeypadModifier);
            } else {
                w.key(Qt::Key_Period, Qt::KeypadModifier);
            }
        }
        // The current cell has moved to the receive column, whichever column was clicked or keyed.
        QCOMPARE(w.grid().row(), 8);
        QCOMPARE(w.grid().col(), int(ColumnRx));
        QVERIFY(w.field().isVisible());
        QVERIFY(w.field().hasFocus());
        QCOMPARE(w.field().text(), shown);
        QVERIFY(!w.field().hasSelectedText());
        QCOMPARE(w.field().cursorPosition(), shown.size());
        // Two pixels in from the cell's left and top edges, ending at its grid lines.
        QCOMPARE(w.field().geometry(), w.grid().cellRect(8, ColumnRx).adjusted(2, 2, -1, -1));
        QCOMPARE(w.field().font().pointSize(), 9);
    }

    // Band limits are written into the empty image first. Typing "1" on TX Freq of empty row 3
    // opens the receive field as in the previous test, the rest makes "145.0125", and Enter
    // commits it as record 0.
    void startingAChannelFromTheKeyboard() {
        RadioImage image = emptyImage();
        writeBandLimits(image, bandLimitsOfCode(0));
        EditingWindow w(image);
        w.at(3, ColumnTx);
        w.key(Qt::Key_1);
        w.type("45.0125");
        w.key(Qt::Key_Return);

        // Enter commits and closes the field; from RX Freq the current cell moves on to TX Freq,
        // as in enterMovesTheCurrentCell.
        QVERIFY(!w.editing());
        QVERIFY(w.grid().hasFocus());
        QCOMPARE(w.grid().row(), 3);
        QCOMPARE(w.grid().col(), int(ColumnTx));
        // The list is indexed by column minus one, so ColumnRx is column 1 and ColumnName is
        // column 14. The typed "145.0125" is shown padded to five decimals, "145.01250", on both
        // sides, and the other columns take their starting values.
        const QStringList expected{"145.01250", "145.01250", "None", "None", "Wide", "Off", "Add",
                                   "High",      "Carrier",   "Off",  "None", "1",    "Off", ""};
        for (int c = ColumnRx; c <= ColumnName; ++c) {
            QCOMPARE(w.cell(3, c), expected.at(c - 1));
        }
        // Bytes 12 to 15 of record 0 are compared in full with the starting flags a new channel
        // gets.
        QCOMPARE(w.bytes(recordAddress(0) + 12, 4), QByteArray("\xF9\x00\x00\xF0", 4));
        // The first eight bytes hold the receive frequency and then the transmit frequency, four
        // bytes each. Here both halves are equal because a new channel transmits on its receive
        // frequency.
        QCOMPARE(w.bytes(recordAddress(0), 8), QByteArray("\x50\x12\x50\x14\x50\x12\x50\x14", 8));
        // Starting a channel also sets its bit, index 0 for record 0, in both the Used and the
        // Scan maps.
        QVERIFY(mapBit(w.state.image(), ChannelMap::Used, 0));
        QVERIFY(mapBit(w.state.image(), ChannelMap::Scan, 0));
        // A frequency within the band limits raises no prompt.
        QVERIFY(w.prompter.asked.empty());

        // Enter opens the transmit field with its text selected; typing replaces it.
        w.key(Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(w.field().selectedText(), QStringLiteral("145.01250"));
        w.type("146.1");
        w.key(Qt::Key_Return);
        QCOMPARE(w.cell(3, ColumnTx), QStringLiteral("146.10000"));
        QCOMPARE(w.bytes(recordAddress(0) + 4, 4), QByteArray("\x00\x00\x61\x14", 4));
        // Enter from TX Freq moves to Decode, skipping nothing in between.
        QCOMPARE(w.grid().col(), int(ColumnDecode));
    }

    // Each typed value lies outside the range and is replaced by `shown`: 100 becomes 136, 180
    // becomes 174, 300 becomes 400 and 500 becomes 470. Language 1 gives the same case with the
    // message in Chinese.
    void receiveFrequencyOutOfRange_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        const QString english = "Frequency is out of range.";
        QTest::newRow("100") << 0 << "100"
                             << "136.00000" << english;
        QTest::newRow("180") << 0 << "180"
                             << "174.00000" << english;
        QTest::newRow("300") << 0 << "300"
                             << "400.00000" << english;
        QTest::newRow("500") << 0 << "500"
                             << "470.00000" << english;
        QTest::newRow("Chinese 100") << 1 << "100"
                                     << "136.00000"
                                     << "频率超出范围。";
    }
    // Row 4 is empty record 1. Committing the typed value asks exactly one prompt: a warning with
    // an Ok button and the title "TestSoft". Then the replacement value is stored, and the row
    // starts a channel on it.
    void receiveFrequencyOutOfRange() {
        QFETCH(int, lang);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        EditingWindow w(emptyImage(), lang);
        w.at(4, ColumnRx);
        w.type(typed);
        w.key(Qt::Key_Return);
        QCOMPARE(w.prompter.asked.size(), std::size_t(1));
        const Prompt& asked = w.prompter.asked.front();
        QCOMPARE(QString::fromStdString(asked.text), message);
        QCOMPARE(asked.icon, PromptIcon::Warning);
        QCOMPARE(asked.buttons, PromptButtons::Ok);
        QCOMPARE(asked.title, std::string("TestSoft"));
        // The corrected value is stored, and the channel starts with it.
        QCOMPARE(w.cell(4, ColumnRx), shown);
        // The stored value is read back from the image itself and not only from the cell.
        QCOMPARE(QString::fromStdString(readFrequency(w.state.image(), 1, Side::Rx)), shown);
        QCOMPARE(w.cell(4, ColumnTx), shown);
        QVERIFY(mapBit(w.state.image(), ChannelMap::Used, 1));
    }

    // When `byDigit` is true, typing opens the editor. Otherwise Enter opens it with the text
    // selected, Backspace clears the text, and then `typed` is entered. The rows cover a channel
    // row, an empty row (9) and the VFO0 row (1); "TX Freq emptied" types nothing, so the field is
    // left empty.
    void escapeLeavesCellAndImage_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("byDigit");
        QTest::addColumn<QString>("typed");
        QTest::newRow("RX Freq") << 5 << int(ColumnRx) << false << "150";
        QTest::newRow("RX Freq from a digit") << 5 << int(ColumnRx) << true << "7";
        QTest::newRow("TX Freq emptied") << 5 << int(ColumnTx) << false << "";
        QTest::newRow("ChName") << 5 << int(ColumnName) << false << "AB";
        QTest::newRow("empty row") << 9 << int(ColumnRx) << true << "145";
        QTest::newRow("VFO0 TX Freq") << 1 << int(ColumnTx) << false << "146";
    }
    // Whatever was typed, Escape closes the field with nothing written. The cell shows its former
    // text, the current cell stays put, the image is equal to the copy taken before, and no prompt
    // is asked.
    void escapeLeavesCellAndImage() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, byDigit);
        QFETCH(QString, typed);
        EditingWindow w(imageWithChannels());
        const RadioImage before = w.state.image();
        const QString former = w.cell(row, column);
        w.at(row, column);
        if (byDigit) {
            w.type(typed);
        } else {
            w.key(Qt::Key_Return);
            w.key(Qt::Key_Backspace);
            w.type(typed);
        }
        QVERIFY(w.field().isVisible());
        w.key(Qt::Key_Escape);
        QVERIFY(!w.editing());
        QVERIFY(!w.field().isVisible());
        QVERIFY(w.grid().hasFocus());
        QCOMPARE(w.cell(row, column), former);
        QCOMPARE(w.grid().row(), row);
        QCOMPARE(w.grid().col(), column);
        QVERIFY(w.state.image() == before);
        QVERIFY(w.prompter.asked.empty());
    }

    // Row 5 is record 2. The whole string typed here leaves "Ab". The name holds at most six
    // characters, so the 'z' of "c d!z" is refused as the seventh, and so is the 'Q' after it.
    void nameFieldFilter() {
        EditingWindow w(imageWithChannels());
        w.click(5, ColumnName);
        QVERIFY(w.field().isVisible());
        // Codes above 122 never get in: braces, bar, tilde, anything not ASCII.
        w.type(QStringLiteral("A{|}~é信b"));
        QCOMPARE(w.field().text(), QStringLiteral("Ab"));
        w.type("c d!z");
        QCOMPARE(w.field().text(), QStringLiteral("Abc d!"));
        w.type("Q"); // a seventh character
        QCOMPARE(w.field().text(), QStringLiteral("Abc d!"));
        // Shift+Left selects the final "!", so the next 'Q' replaces it instead of being refused
        // as a seventh character.
        w.key(Qt::Key_Left, Qt::ShiftModifier); // with text selected it replaces the selection
        w.type("Q");
        QCOMPARE(w.field().text(), QStringLiteral("Abc dQ"));
        // Pasting would bring in what the filter never saw.
        QApplication::clipboard()->setText("{{{{{{{{");
        // Backspace takes the 'Q' off, leaving five characters. Then both paste keys are tried and
        // neither changes the text.
        w.key(Qt::Key_Backspace);
        w.key(Qt::Key_V, Qt::ControlModifier);
        w.key(Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(w.field().text(), QStringLiteral("Abc d"));
        // The name is stored under record 2. Enter from ChName moves to RX Freq of the next row.
        w.key(Qt::Key_Return);
        QCOMPARE(w.cell(5, ColumnName), QStringLiteral("Abc d"));
        QCOMPARE(QString::fromStdString(readChName(w.state.image(), 2)), QStringLiteral("Abc d"));
        QCOMPARE(w.grid().row(), 6);
        QCOMPARE(w.grid().col(), int(ColumnRx));
    }

    // A click on RX Freq opens the field with its whole text selected. "1" replaces the selection;
    // from "a4-5 ,.x1" only '4', '5', '.' and '1' are kept, giving "145.1". Letters, the minus
    // sign, the space and the comma are dropped.
    void frequencyFieldFilter() {
        EditingWindow w(imageWithChannels());
        w.click(5, ColumnRx);
        QCOMPARE(w.field().selectedText(), QStringLiteral("145.00000"));
        w.type("1"); // replaces the selection
        w.type("a4-5 ,.x1");
        QCOMPARE(w.field().text(), QStringLiteral("145.1"));
        w.type("2345");
        QCOMPARE(w.field().text(), QStringLiteral("145.12345"));
        // The field holds at most nine characters, so the tenth is refused.
        w.type("6"); // a tenth character
        QCOMPARE(w.field().text(), QStringLiteral("145.12345"));
        w.key(Qt::Key_Home);
        w.key(Qt::Key_Delete);
        // Home and Delete take the leading '1' away. The cursor stays at the start, so the '1'
        // typed next goes back in front.
        QCOMPARE(w.field().text(), QStringLiteral("45.12345"));
        w.type("1");
        w.key(Qt::Key_Return);
        // The committed "145.12345" is shown as "145.12250": the value is adjusted on commit, not
        // stored as typed.
        QCOMPARE(w.cell(5, ColumnRx), QStringLiteral("145.12250"));
        // A channel in use changes its receive frequency only.
        QCOMPARE(w.cell(5, ColumnTx), QStringLiteral("145.60000"));
    }

    // Enter walks the columns in a fixed order. The name of the last row, 202, wraps to row 1,
    // column 1. A receive-only channel (row 6) skips Encode, going from Decode to W/N, and Call
    // Group goes on to ChName, column 14. On VFO0 the walk skips from TX Power to column 9.
    void enterMovesTheCurrentCell_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("nextRow");
        QTest::addColumn<int>("nextColumn");
        QTest::newRow("RX Freq to TX Freq") << 5 << int(ColumnRx) << 5 << int(ColumnTx);
        QTest::newRow("TX Freq to Decode") << 5 << int(ColumnTx) << 5 << int(ColumnDecode);
        QTest::newRow("ChName to the next row") << 5 << int(ColumnName) << 6 << int(ColumnRx);
        QTest::newRow("ChName of the last row to VFO0") << 202 << int(ColumnName) << 1 << 1;
        QTest::newRow("Decode to Encode") << 5 << int(ColumnDecode) << 5 << int(ColumnEncode);
        QTest::newRow("Decode without TX to W/N") << 6 << int(ColumnDecode) << 6 << 5;
        QTest::newRow("Encode to W/N") << 5 << int(ColumnEncode) << 5 << int(ColumnWideNarrow);
        QTest::newRow("W/N to BCL") << 5 << int(ColumnWideNarrow) << 5 << int(ColumnBusyLock);
        QTest::newRow("Scan to TX Power") << 5 << int(ColumnScan) << 5 << int(ColumnTxPower);
        QTest::newRow("Call Group to ChName") << 5 << int(ColumnCallGroup) << 5 << 14;
        QTest::newRow("VFO0 TX Power to Mute Type") << 1 << int(ColumnTxPower) << 1 << 9;
    }
    // The first Enter opens the column's editor and the second commits its unchanged value and
    // moves on.
    void enterMovesTheCurrentCell() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, nextRow);
        QFETCH(int, nextColumn);
        EditingWindow w(imageWithChannels());
        const RadioImage before = w.state.image();
        w.at(row, column);
        w.key(Qt::Key_Return);
        // The text field is the open editor exactly when the column's EditorKind is Text; any
        // other kind opens a list.
        QCOMPARE(w.grid().editor().openEditor() == &w.field(),
                 editorOfColumn(column) == EditorKind::Text);
        QVERIFY(w.editing());
        w.key(Qt::Key_Return);
        QVERIFY(!w.editing());
        QVERIFY(w.grid().hasFocus());
        QCOMPARE(w.grid().row(), nextRow);
        QCOMPARE(w.grid().col(), nextColumn);
        // Passing through a cell without changing it writes nothing.
        QVERIFY(w.state.image() == before);
        QVERIFY(w.prompter.asked.empty());
    }

    // `mask` marks the bits of the record that the choice owns, and `expected` gives their values;
    // bits outside the mask are not compared. For TX Power "Mid", byte 12 ANDed with 0x20 must be
    // 0x00 and byte 13 ANDed with 0x08 must be 0x08.
    void listChoiceIsWrittenAtOnce_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("mask");
        QTest::addColumn<QByteArray>("expected");
        // Builds a byte array from ints, each narrowed to char, so a value like 0xFF becomes one
        // byte.
        auto b = [](std::initializer_list<int> v) {
            QByteArray out;
            for (int x : v) {
                out.append(static_cast<char>(x));
            }
            return out;
        };
        // Record byte 12 bit 5 and byte 13 bit 3 hold the power.
        QTest::newRow("TX Power Mid")
            << 0 << int(ColumnTxPower) << "Mid" << 12 << b({0x20, 0x08}) << b({0x00, 0x08});
        QTest::newRow("TX Power 中")
            << 1 << int(ColumnTxPower) << "中" << 12 << b({0x20, 0x08}) << b({0x00, 0x08});
        QTest::newRow("Scan Del") << 0 << int(ColumnScan) << "Del" << 12 << b({0x08}) << b({0x00});
        QTest::newRow("BCL BTL") << 0 << int(ColumnBusyLock) << "BTL" << 12 << b({0x06})
                                 << b({0x04});
        QTest::newRow("Call Group 16")
            << 0 << int(ColumnCallGroup) << "16" << 14 << b({0xF0}) << b({0xF0});
        QTest::newRow("Decode D023I")
            << 0 << int(ColumnDecode) << "D023I" << 8 << b({0xFF, 0xFF}) << b({0x23, 0xC0});
        QTest::newRow("Encode 88.5")
            << 0 << int(ColumnEncode) << "88.5" << 10 << b({0xFF, 0xFF}) << b({0x85, 0x08});
    }
    // Row 5 is record 2. The list is opened with Enter, and `pick` walks its selection to the
    // entry; each step is written straight away without any Enter.
    void listChoiceIsWrittenAtOnce() {
        QFETCH(int, lang);
        QFETCH(int, column);
        QFETCH(QString, entry);
        QFETCH(int, offset);
        QFETCH(QByteArray, mask);
        QFETCH(QByteArray, expected);
        EditingWindow w(imageWithChannels(), lang);
        const RadioImage before = w.state.image();
        const QString former = w.cell(5, column);
        w.at(5, column);
        w.key(Qt::Key_Return);
        // The tone list serves the ToneList columns, Decode and Encode; the option list serves the
        // other list columns.
        QComboBox& list = editorOfColumn(column) == EditorKind::ToneList ? w.tones() : w.options();
        QVERIFY(list.isVisible());
        QVERIFY(list.hasFocus());
        // It opens on the cell's own entry, which writes nothing.
        QCOMPARE(list.currentText(), former);
        QVERIFY(w.state.image() == before);
        // The cell's rectangle comes from the grid and the list's geometry must match its top-left
        // corner and width.
        const QRect cell = w.grid().cellRect(5, column);
        // At the cell's top-left corner with the cell's width, as tall as the list needs.
        QCOMPARE(list.geometry().topLeft(), cell.topLeft());
        QCOMPARE(list.width(), cell.width());
        QCOMPARE(list.height(), list.sizeHint().height());
        // Its drop-down shows every entry uncut, however narrow the cell.
        QVERIFY(list.view()->minimumWidth() >= list.view()->sizeHintForColumn(0));

        w.pick(list, entry);
        QVERIFY(w.editing());
        QCOMPARE(w.cell(5, column), entry);
        // Reads as many bytes as the mask has, starting `offset` bytes into record 2.
        const QByteArray written = w.bytes(recordAddress(2) + offset, mask.size());
        // Only the bits set in the mask are compared, so other fields that share these bytes may
        // hold anything.
        for (int i = 0; i < mask.size(); ++i) {
            const auto m = static_cast<uchar>(mask.at(i));
            QCOMPARE(static_cast<uchar>(written.at(i)) & m, static_cast<uchar>(expected.at(i)) & m);
        }
        // Choosing "Del" also clears record 2's bit in the Scan map, not just the record's own
        // byte.
        if (column == ColumnScan) {
            QVERIFY(!mapBit(w.state.image(), ChannelMap::Scan, 2));
        }
        // Leaving the list keeps the choice.
        w.key(Qt::Key_Escape);
        QVERIFY(!list.isVisible());
        QCOMPARE(w.cell(5, column), entry);
    }

    // The entries each list must hold, in order, for the given language.
    void optionListEntries_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("W/N") << 0 << int(ColumnWideNarrow) << QStringList{"Narrow", "Wide"};
        QTest::newRow("W/N Chinese") << 1 << int(ColumnWideNarrow) << QStringList{"窄", "宽"};
        QTest::newRow("Scan") << 0 << int(ColumnScan) << QStringList{"Add", "Del"};
        QTest::newRow("Opt Signal Chinese")
            << 1 << int(ColumnOptSignal) << QStringList{"无", "DTMF", "FSK", "两音", "五音"};
    }
    // Clicking a list column of row 5 opens the option list. Its entries are compared in order,
    // and its current entry must be the cell's text. The tone list is checked too, though it is
    // not open.
    void optionListEntries() {
        QFETCH(int, lang);
        QFETCH(int, column);
        QFETCH(QStringList, entries);
        EditingWindow w(imageWithChannels(), lang);
        w.click(5, column);
        QStringList shown;
        for (int i = 0; i < w.options().count(); ++i) {
            shown << w.options().itemText(i);
        }
        QCOMPARE(shown, entries);
        QCOMPARE(w.options().currentText(), w.cell(5, column));
        QCOMPARE(w.options().font().pointSize(), 9);
        // The tone list's first entry speaks the language too.
        QCOMPARE(w.tones().itemText(0), lang == 0 ? QStringLiteral("None") : QStringLiteral("无"));
        QCOMPARE(w.tones().count(), 261);
    }

    void keysThatEditNothing() {
        EditingWindow w(imageWithChannels());
        const RadioImage before = w.state.image();
        // The grey cells of the VFO rows.
        w.click(1, ColumnScan);
        QVERIFY(!w.editing());
        w.click(2, ColumnName);
        QVERIFY(!w.editing());
        // Letters, and digits outside the frequency columns.
        w.at(5, ColumnRx);
        w.key(Qt::Key_A);
        w.at(5, ColumnDecode);
        w.key(Qt::Key_5);
        QVERIFY(!w.editing());
        // The cursor keys do not move the current cell.
        for (Qt::Key k : {Qt::Key_Down, Qt::Key_Right, Qt::Key_PageDown, Qt::Key_End}) {
            w.key(k);
        }
        QCOMPARE(w.grid().row(), 5);
        QCOMPARE(w.grid().col(), int(ColumnDecode));
        // Ctrl+D in a list.
        w.key(Qt::Key_Return);
        QVERIFY(w.tones().hasFocus());
        const int index = w.tones().currentIndex();
        // Ctrl+D with the list open leaves its index where it was and keeps it visible, so nothing
        // is written.
        w.key(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(w.tones().currentIndex(), index);
        QVERIFY(w.tones().isVisible());
        QVERIFY(w.state.image() == before);
    }

    // A name is written for record 2 before the window opens, so that deleting the channel can be
    // seen to clear the name as well.
    void deletingAndVfoFrequencies() {
        RadioImage image = imageWithChannels();
        writeChName(image, 2, "AB");
        EditingWindow w(image);
        // Emptying RX Freq deletes the channel.
        w.at(5, ColumnRx);
        w.key(Qt::Key_Return);
        w.key(Qt::Key_Backspace);
        // Committing an empty receive field empties every cell of the row. It fills the 16-byte
        // record and the record's six-byte name slot, at ChannelNameBase + 2 * 6, with 0xFF, and
        // clears the record's Used and Scan bits.
        w.key(Qt::Key_Return);
        for (int c = ColumnRx; c <= ColumnName; ++c) {
            QCOMPARE(w.cell(5, c), QString());
        }
        QCOMPARE(w.record(2), QByteArray(16, '\xFF'));
        QCOMPARE(w.bytes(ChannelNameBase + 2 * 6, 6), QByteArray(6, '\xFF'));
        QVERIFY(!mapBit(w.state.image(), ChannelMap::Used, 2));
        QVERIFY(!mapBit(w.state.image(), ChannelMap::Scan, 2));

        // A VFO keeps its frequencies; a transmit frequency sets its shift.
        const RadioImage before = w.state.image();
        w.at(1, ColumnRx);
        w.key(Qt::Key_Return);
        w.key(Qt::Key_Backspace);
        w.key(Qt::Key_Return);
        QCOMPARE(w.cell(1, ColumnRx), QStringLiteral("145.50000"));
        QVERIFY(w.state.image() == before);
        w.key(Qt::Key_Return); // now on TX Freq
        w.type("146.1");
        w.key(Qt::Key_Return);
        QCOMPARE(w.cell(1, ColumnTx), QStringLiteral("146.10000"));
        // The transmit frequency lands at bytes 4 to 7 of the VFO0 record and sets bit 7 of its
        // byte 12. It also changes bytes 4 to 7 of the record that follows, Vfo0Record + 1.
        QCOMPARE(w.bytes(recordAddress(Vfo0Record) + 4, 4), QByteArray("\x00\x00\x61\x14", 4));
        QCOMPARE(w.state.image().bit(recordAddress(Vfo0Record) + 12, 7), 1);
        QCOMPARE(w.bytes(recordAddress(Vfo0Record + 1) + 4, 4), QByteArray("\x00\x00\x06\x00", 4));
    }

    // A click on another cell first commits the open field, here "150" on row 5, and then opens
    // the editor of the clicked cell, here the option list of W/N on row 6.
    void leavingAnEditorCommitsIt() {
        EditingWindow w(imageWithChannels());
        // Clicking another cell commits the field and opens that cell's editor.
        w.click(5, ColumnRx);
        w.type("150");
        w.click(6, ColumnWideNarrow);
        QCOMPARE(w.cell(5, ColumnRx), QStringLiteral("150.00000"));
        QCOMPARE(QString::fromStdString(readFrequency(w.state.image(), 2, Side::Rx)),
                 QStringLiteral("150.00000"));
        QVERIFY(w.options().isVisible());
        // The main window's commands take the open editor first.
        w.window->transferFocus();
        QVERIFY(!w.editing());
        w.click(5, ColumnName);
        w.type("XY");
        w.window->transferFocus();
        QVERIFY(!w.field().isVisible());
        QCOMPARE(QString::fromStdString(readChName(w.state.image(), 2)), QStringLiteral("XY"));
        // So does a scroll of the grid.
        w.click(5, ColumnTx);
        w.type("151");
        // Moving the vertical scroll bar by ten also closes the field and commits "151" to the
        // transmit side of record 2.
        w.grid().verticalScrollBar()->setValue(w.grid().verticalScrollBar()->value() + 10);
        QVERIFY(!w.editing());
        QCOMPARE(w.cell(5, ColumnTx), QStringLiteral("151.00000"));
        QCOMPARE(QString::fromStdString(readFrequency(w.state.image(), 2, Side::Tx)),
                 QStringLiteral("151.00000"));
    }

    // Setting `failure` on the prompter makes the commit fail. The same "100" that gives a range
    // warning in receiveFrequencyOutOfRange here gives a single prompt, the failure text, with no
    // icon and an empty title. Nothing is written: the cell stays empty and the image is equal to
    // the copy taken before.
    void unexpectedFailureIsShown() {
        EditingWindow w(emptyImage());
        const RadioImage before = w.state.image();
        w.prompter.failure = "the image cannot be written";
        w.at(4, ColumnRx);
        w.type("100");
        w.key(Qt::Key_Return);
        QCOMPARE(w.prompter.asked.size(), std::size_t(1));
        const Prompt& asked = w.prompter.asked.front();
        QCOMPARE(asked.text, std::string("the image cannot be written"));
        QCOMPARE(asked.icon, PromptIcon::None);
        QCOMPARE(asked.buttons, PromptButtons::Ok);
        QCOMPARE(asked.title, std::string()); // the application's own title
        // It failed before anything was written, so cell and image stay as they were.
        QVERIFY(!w.editing());
        QCOMPARE(w.cell(4, ColumnRx), QString());
        QVERIFY(w.state.image() == before);
    }
};

// QTEST_MAIN makes the main function, which creates the QApplication the GUI tests need and runs
// every slot of the class. The class is declared in this .cpp, so the generated moc file is
// included just below.
QTEST_MAIN(ChannelEditingTest)
#include "test_channel_editing.moc"
