// SPDX-License-Identifier: GPL-3.0-or-later
// Whole channel rows in the main window: selecting by the row labels, copy and paste (our own
// form and spreadsheet text), cut, delete, insert, move and sort, each one undoable step.
#include "drive_dialog.h"
#include "main_session.h"

#include "channels/channel_block.h"
#include "channels/channel_edit.h"
#include "gui/channels/frm_channel.h"
#include "gui/grid/grid.h"
#include "gui/shell/command_bar.h"
#include "support/image_fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>

using namespace radio;
using namespace radio::gui;
using namespace radio::gui::test;

namespace {

// Adds row helpers on top of ActiveSession, which supplies the state, grid, form and prompter. Its
// constructors are inherited, so Session(1) opens a session in language 1.
struct Session : ActiveSession {
    using ActiveSession::ActiveSession;
    // A click on a row's label, as a user selects rows.
    void clickLabel(int row, Qt::KeyboardModifiers modifiers = {}) {
        // Scrolls first so that the row's label is on screen; the top row never goes below 1.
        // Header sections are counted from the first non-fixed row. For example, with one fixed
        // row, grid row 13 is section 12.
        grid().setTopRow(std::max(1, row - 3));
        QHeaderView* labels = grid().verticalHeader();
        const int section = row - grid().fixedRows();
        QTest::mouseClick(labels->viewport(), Qt::LeftButton, modifiers,
                          QPoint(labels->width() / 2, labels->sectionViewportPosition(section) +
                                                          labels->sectionSize(section) / 2));
    }
    // Writes all the given channels in one edit, then refreshes the form so the grid shows them.
    // startHistory() comes last, so the setup itself leaves nothing to undo; later checks of a
    // disabled Undo rely on that.
    void putChannels(std::initializer_list<std::pair<int, const char*>> channels) {
        state.edit({"test", "test"}, [&](RadioImage& image) {
            for (const auto& [n, rx] : channels) {
                writeFrequency(image, n, Side::Rx, rx);
                createChannel(image, n);
            }
        });
        form->refreshData();
        state.startHistory();
    }
    // A channel is compared as its 16-byte record plus its 6-byte name, so copies and moves are
    // checked byte for byte, names included.
    QByteArray channel(int n) const {
        return bytes(state.image(), recordAddress(n), 16) +
               bytes(state.image(), ChannelNameBase + ChannelNameLength * n, 6);
    }
    int row(int n) const { return FirstChannelRow + n; }
};

// Builds a spreadsheet header line: the given columns' titles in the given language, joined by
// tabs.
QString header(std::initializer_list<int> columns, int lang) {
    QStringList titles;
    for (int c : columns) {
        titles << QString::fromStdString(columnHeader(c, lang));
    }
    return titles.join('\t');
}

} // namespace

class TestRowCommands : public QObject {
    Q_OBJECT
private slots:
    // A label click, then a Shift+click, selects three whole rows; Copy puts both the program's
    // own format and text on the clipboard.
    void copyAndPasteWithinTheProgramIsExact() {
        Session s;
        QVERIFY(s.active);
        s.putChannels({{10, "145.50000"}, {11, "146.52500"}, {12, "435.00000"}});
        s.clickLabel(s.row(10));
        s.clickLabel(s.row(12), Qt::ShiftModifier);
        QCOMPARE(s.grid().selectedRows(), (std::vector<int>{s.row(10), s.row(11), s.row(12)}));
        s.keys(QKeySequence::Copy);

        const QMimeData* data = QApplication::clipboard()->mimeData();
        QVERIFY(data->hasFormat(ChannelsMimeType));
        // Empty parts are skipped, so a trailing newline does not count as a line.
        const QStringList lines = data->text().split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4); // the header and three channels
        QVERIFY2(lines[0].contains("RX Freq"), qPrintable(lines[0]));
        QVERIFY(lines[1].contains("145.50000"));

        const QByteArray copied = s.channel(10) + s.channel(11) + s.channel(12);
        const RadioImage before = s.state.image();
        // With no rows selected, Paste starts at the current cell's row, channel 100. The byte
        // comparison then proves the copy is exact, and one undo brings back the whole image.
        s.grid().clearRowSelection();
        s.grid().setCurrent(s.row(100), ColumnRx);
        s.keys(QKeySequence::Paste);
        QCOMPARE(s.channel(100) + s.channel(101) + s.channel(102), copied);
        QCOMPARE(s.grid().textMatrix(s.row(101), ColumnRx), QStringLiteral("146.52500"));
        QCOMPARE(s.action("miUndo").text(), QStringLiteral("Undo Paste 3 Channels"));
        s.keys(QKeySequence(Qt::CTRL | Qt::Key_Z));
        QVERIFY(s.state.image() == before);
        QVERIFY(s.grid().textMatrix(s.row(101), ColumnRx).isEmpty());
    }

    void aSpreadsheetTableIsTypedInAndReportedOnce() {
        // Language 1 is used throughout: the header titles are in that language, and the undo text
        // is checked in it.
        Session s(1);
        const QString table = header({ColumnRx, ColumnTx, ColumnName}, 1) + "\n" +
                              "145.5\t145.5\tALPHA\n" + "300\t\tBAD\n" + "439.1\t480\tGAMMA\n";
        QApplication::clipboard()->setText(table);
        s.grid().setCurrent(s.row(50), ColumnRx);
        // The prompter's record is cleared so that only messages from this paste are counted.
        s.prompter.asked.clear();
        s.keys(QKeySequence::Paste);
        QCOMPARE(s.grid().textMatrix(s.row(50), ColumnRx), QStringLiteral("145.50000"));
        QCOMPARE(s.grid().textMatrix(s.row(50), ColumnName), QStringLiteral("ALPHA"));
        // As typed: 300 MHz is limited to the nearer band edge, 480 MHz refused.
        QCOMPARE(s.grid().textMatrix(s.row(51), ColumnRx), QStringLiteral("400.00000"));
        QCOMPARE(s.grid().textMatrix(s.row(52), ColumnRx), QStringLiteral("439.10000"));
        // One message for the whole paste, naming the channels it concerns.
        QCOMPARE(s.prompter.asked.size(), std::size_t(1));
        const QString text = QString::fromStdString(s.prompter.asked[0].text);
        QVERIFY2(text.contains("51") && text.contains("52"), qPrintable(text));
        QCOMPARE(s.action("miUndo").text(), QStringLiteral("撤销粘贴3个信道"));
        // The whole paste is one step, so a single Undo empties row 50 as well.
        s.form->toolClick("miUndo");
        QVERIFY(s.grid().textMatrix(s.row(50), ColumnRx).isEmpty());
    }

    // From channel 198 only two of the three lines fit before the last channel, 199, so the paste
    // first asks with Yes and No. The answer No leaves the image as it was. The answer Yes pastes
    // the lines that fit.
    void aPastePastTheLastChannelAsksFirst() {
        Session s;
        QApplication::clipboard()->setText("145.1\n145.2\n145.3\n");
        s.grid().setCurrent(s.row(198), ColumnRx);
        const RadioImage before = s.state.image();
        s.prompter.answers = {PromptAnswer::No};
        s.keys(QKeySequence::Paste);
        QCOMPARE(s.prompter.asked.back().buttons, PromptButtons::YesNo);
        QVERIFY(s.state.image() == before);
        s.prompter.answers = {PromptAnswer::Yes};
        s.keys(QKeySequence::Paste);
        QCOMPARE(s.grid().textMatrix(s.row(198), ColumnRx), QStringLiteral("145.10000"));
        QCOMPARE(s.grid().textMatrix(s.row(199), ColumnRx), QStringLiteral("145.20000"));
    }

    // Deleting two selected rows is one step named with its count, and undoing it restores the
    // image exactly.
    void deleteCutAndVfoRows() {
        Session s;
        s.putChannels({{3, "145.00000"}, {4, "146.00000"}});
        const RadioImage before = s.state.image();
        s.clickLabel(s.row(3));
        s.clickLabel(s.row(4), Qt::ShiftModifier);
        s.keys(QKeySequence(Qt::Key_Delete));
        QVERIFY(s.grid().textMatrix(s.row(3), ColumnRx).isEmpty());
        QVERIFY(s.grid().textMatrix(s.row(4), ColumnRx).isEmpty());
        QCOMPARE(s.action("miUndo").text(), QStringLiteral("Undo Delete 2 Channels"));
        s.form->toolClick("miUndo");
        QVERIFY(s.state.image() == before);

        // A VFO row is copied but never cut, deleted or pasted into (each says why).
        s.grid().clearRowSelection();
        // Row 1 is the VFO0 row, where the current cell starts in a new session.
        s.grid().setCurrent(1, ColumnRx);
        const QString vfo = s.grid().textMatrix(1, ColumnRx);
        s.prompter.asked.clear();
        s.keys(QKeySequence::Cut);
        QVERIFY(QApplication::clipboard()->text().contains(vfo));
        s.keys(QKeySequence::Paste);
        // Both the cut and the paste were refused, each with its own message, and the delete was
        // undone. The image is therefore unchanged and there is nothing left to undo.
        QVERIFY(s.state.image() == before);
        QVERIFY(!s.action("miUndo").isEnabled());
        QCOMPARE(s.prompter.asked.size(), std::size_t(2));
    }

    // Inserting at 21 pushes channel 21 down to 22, and Undo brings it back.
    void insertMoveAndSortAreOneStepEach() {
        Session s;
        s.putChannels({{20, "146.00000"}, {21, "145.00000"}, {22, "147.00000"}});
        const QByteArray c20 = s.channel(20);
        const QByteArray c21 = s.channel(21);
        s.grid().setCurrent(s.row(21), ColumnRx);
        s.form->toolClick("miInsertChannel");
        QVERIFY(s.grid().textMatrix(s.row(21), ColumnRx).isEmpty());
        QCOMPARE(s.channel(22), c21);
        s.form->toolClick("miUndo");
        QCOMPARE(s.channel(21), c21);

        s.clickLabel(s.row(21));
        // Alt+Up swaps channels 20 and 21, and the row selection follows the moved channel to 20.
        s.keys(QKeySequence(Qt::ALT | Qt::Key_Up));
        QCOMPARE(s.channel(20), c21);
        QCOMPARE(s.channel(21), c20);
        QCOMPARE(s.grid().selectedRows(), std::vector<int>{s.row(20)});
        QCOMPARE(s.action("miUndo").text(), QStringLiteral("Undo Move Up"));
        const QByteArray c22 = s.channel(22);
        s.clickLabel(s.row(22));
        // Channels 20 to 22 now hold 145, 146 and 147. Moving 22 up swaps it with 21, giving 145,
        // 147, 146.
        s.form->toolClick("miMoveUp"); // 145, 147, 146

        s.clickLabel(s.row(20));
        s.clickLabel(s.row(23), Qt::ShiftModifier);
        // The sort over rows 20 to 23 gives 145, 146, 147, with the empty row 23 after them.
        // Undoing it puts 147, which is channel 22's earlier bytes, back at 21.
        s.form->toolClick("miSortRx");
        QCOMPARE(s.grid().textMatrix(s.row(20), ColumnRx), QStringLiteral("145.00000"));
        QCOMPARE(s.grid().textMatrix(s.row(21), ColumnRx), QStringLiteral("146.00000"));
        QCOMPARE(s.grid().textMatrix(s.row(22), ColumnRx), QStringLiteral("147.00000"));
        QVERIFY(s.grid().textMatrix(s.row(23), ColumnRx).isEmpty());
        s.form->toolClick("miUndo");
        QCOMPARE(s.channel(21), c22);
    }

    // Two Shift+Down keys extend the row selection to three rows while the current row stays at 5.
    void shiftArrowsSelectRows() {
        Session s;
        s.grid().setCurrent(s.row(5), ColumnRx);
        s.grid().setFocus();
        QTest::keyClick(&s.grid(), Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(&s.grid(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(s.grid().selectedRows(), (std::vector<int>{s.row(5), s.row(6), s.row(7)}));
        QCOMPARE(s.grid().row(), s.row(5));
    }

    // A copy made in the program pastes its own format; a spreadsheet paste is simulated by
    // putting back only the clipboard's text.
    void pasteAndInsertActAtTheSelectedRow_data() {
        QTest::addColumn<bool>("exact");
        QTest::newRow("copied here") << true;
        QTest::newRow("from a spreadsheet") << false;
    }

    // A cell clicked in channel 5's row, then the label of 13: the commands act at 13. With
    // the current cell on VFO0 as at start-up, a label click is enough too. A selection of
    // several rows takes the paste from its first row on.
    void pasteAndInsertActAtTheSelectedRow() {
        QFETCH(bool, exact);
        Session s;
        QVERIFY(s.active);
        QCOMPARE(s.grid().row(), 1);
        s.putChannels({{5, "145.50000"}, {6, "146.00000"}, {40, "438.50000"}, {41, "439.00000"}});
        const QByteArray c5 = s.channel(5) + s.channel(6);
        const QByteArray copied = s.channel(40) + s.channel(41);
        // A label click alone moves the current row away from VFO0.
        s.clickLabel(s.row(20));
        QCOMPARE(s.grid().row(), s.row(20));
        s.clickLabel(s.row(40));
        s.clickLabel(s.row(41), Qt::ShiftModifier);
        s.keys(QKeySequence::Copy);
        if (!exact) {
            // Putting back the clipboard's text replaces its data with plain text, dropping the
            // program's own format.
            QApplication::clipboard()->setText(QApplication::clipboard()->text());
        }

        // The current cell is first put in channel 5's Name column. The label click then moves the
        // current row to 13 while the column stays Name.
        clickCell(s.grid(), s.row(5), ColumnName);
        s.clickLabel(s.row(13));
        QCOMPARE(s.grid().row(), s.row(13));
        QCOMPARE(s.grid().col(), int(ColumnName));
        s.keys(QKeySequence::Paste);
        QCOMPARE(s.channel(13) + s.channel(14), copied);
        QCOMPARE(s.channel(5) + s.channel(6), c5);

        // After the Shift+click the current row is 32, the last clicked row. The paste still
        // starts at the first selected row, 30, so the two channels land on 30 and 31.
        s.clickLabel(s.row(30));
        s.clickLabel(s.row(32), Qt::ShiftModifier);
        QCOMPARE(s.grid().row(), s.row(32));
        s.keys(QKeySequence::Paste);
        QCOMPARE(s.channel(30) + s.channel(31), copied);

        // Inserting at 5 pushes channels 5 and 6 down to 6 and 7, with no message.
        s.clickLabel(s.row(5));
        s.form->toolClick("miInsertChannel");
        QVERIFY(s.grid().textMatrix(s.row(5), ColumnRx).isEmpty());
        QCOMPARE(s.channel(6) + s.channel(7), c5);
        QVERIFY(s.prompter.asked.empty());
    }

    void commandsThatCannotActSayWhy_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QList<int>>("labels"); // rows clicked by their labels; none: VFO1 current
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<std::string>("why");
        // A two-column text table, used where a paste would otherwise go ahead.
        const std::string table = "145.1\t145.1\n";
        QTest::newRow("Paste on a VFO row")
            << 0 << "miPaste" << QList<int>{} << QString::fromStdString(table)
            << vfoRowsRefusedText("Paste", 0);
        QTest::newRow("Insert on the VFO rows, Chinese")
            << 1 << "miInsertChannel" << QList<int>{1, 2} << QString()
            << vfoRowsRefusedText("插入空信道", 1);
        QTest::newRow("Delete on a VFO row")
            << 0 << "miDelete" << QList<int>{2} << QString() << vfoRowsRefusedText("Delete", 0);
        QTest::newRow("Cut on a VFO row, Chinese")
            << 1 << "miCut" << QList<int>{} << QString() << vfoRowsRefusedText("剪切", 1);
        QTest::newRow("Move Down on a VFO row")
            << 0 << "miMoveDown" << QList<int>{} << QString() << vfoRowsRefusedText("Move Down", 0);
        QTest::newRow("Move Up from channel 0")
            << 0 << "miMoveUp" << QList<int>{FirstChannelRow} << QString() << moveAtEndText(-1, 0);
        QTest::newRow("Move Down from channel 199, Chinese")
            << 1 << "miMoveDown" << QList<int>{FirstChannelRow + 199} << QString()
            << moveAtEndText(1, 1);
        QTest::newRow("Paste of column titles only")
            << 0 << "miPaste" << QList<int>{FirstChannelRow + 3} << "RX Freq\tTX Freq\n"
            << nothingToPasteText(0);
        QTest::newRow("Paste of nothing, Chinese")
            << 1 << "miPaste" << QList<int>{FirstChannelRow + 3} << QString()
            << nothingToPasteText(1);
    }

    // One message, in the language of the moment, and nothing changed.
    void commandsThatCannotActSayWhy() {
        QFETCH(int, lang);
        QFETCH(QString, command);
        QFETCH(QList<int>, labels);
        QFETCH(QString, clipboard);
        QFETCH(std::string, why);
        Session s(lang);
        // Channels 0 and 199 are filled so that a move at either end has a channel to move.
        s.putChannels({{0, "145.00000"}, {199, "146.00000"}});
        if (clipboard.isEmpty()) {
            QApplication::clipboard()->clear();
        } else {
            QApplication::clipboard()->setText(clipboard);
        }
        // Row 2 is made current, so a row with no labels acts on the VFO1 row.
        s.grid().setCurrent(2, ColumnRx);
        // The first label is a plain click and the rest are Shift+clicks, so the rows 1 and 2
        // select both VFO rows.
        for (int row : labels) {
            s.clickLabel(row, row == labels.front() ? Qt::NoModifier : Qt::ShiftModifier);
        }
        const RadioImage before = s.state.image();
        s.prompter.asked.clear();
        // Each refused command must give exactly one message with the expected text. It must leave
        // the image as it was and leave nothing to undo.
        s.form->toolClick(command);
        QCOMPARE(s.prompter.asked.size(), std::size_t(1));
        QCOMPARE(s.prompter.asked[0].text, why);
        QVERIFY(s.state.image() == before);
        QVERIFY(!s.action("miUndo").isEnabled());
    }

    // The paste report names the column of each cell it changed or left out, by its title in
    // the language of the moment.
    void thePasteReportNamesTheColumns() {
        // Row 20 carries a TX Freq of 520 and row 21 a BCL of "Maybe". The report is split on
        // newlines and expected to give three lines, the second and third naming these two cells.
        Session s;
        QApplication::clipboard()->setText(header({ColumnRx, ColumnTx, ColumnBusyLock}, 0) +
                                           "\n145.5\t520\tBCL\n146.5\t146.5\tMaybe\n");
        s.grid().setCurrent(s.row(20), ColumnRx);
        s.prompter.asked.clear();
        s.keys(QKeySequence::Paste);
        QCOMPARE(s.prompter.asked.size(), std::size_t(1));
        const QStringList lines = QString::fromStdString(s.prompter.asked[0].text).split('\n');
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[1], QString::fromStdString("Channel 20, TX Freq: " + text(1229, 0)));
        QVERIFY2(lines[2].startsWith("Channel 21, BCL: \"Maybe\""), qPrintable(lines[2]));
    }

    // A right click on a row's label selects that row (unless it is part of the selection)
    // and opens the rows' menu there.
    void rightClickOnARowLabel() {
        // Popup menus run their own event loop, so a 10 ms repeating timer closes any open menu
        // and records its non-separator entries. Because it repeats, it closes the menu opened by
        // each of the two right clicks.
        Session s;
        QVERIFY(s.active);
        QHeaderView* labels = s.grid().verticalHeader();
        QStringList offered;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                offered.clear();
                for (QAction* action : menu->actions()) {
                    if (!action->isSeparator()) {
                        offered << action->text();
                    }
                }
                menu->close();
            }
        });
        closer.start(10);
        const auto rightClick = [&](int row) {
            s.grid().setTopRow(std::max(1, row - 3));
            const int section = row - s.grid().fixedRows();
            const QPoint at(labels->width() / 2, labels->sectionViewportPosition(section) +
                                                     labels->sectionSize(section) / 2);
            // The press, a context-menu event sent directly to the label viewport, then the
            // release, in the order of a user's right click.
            QTest::mousePress(labels->viewport(), Qt::RightButton, {}, at);
            QContextMenuEvent event(QContextMenuEvent::Mouse, at,
                                    labels->viewport()->mapToGlobal(at));
            QApplication::sendEvent(labels->viewport(), &event);
            QTest::mouseRelease(labels->viewport(), Qt::RightButton, {}, at);
        };
        rightClick(s.row(7));
        QCOMPARE(s.grid().selectedRows(), std::vector<int>{s.row(7)});
        QCOMPARE(s.grid().row(), s.row(7));
        QVERIFY2(offered.contains("Paste") && offered.contains("Insert Empty Channel(&I)"),
                 qPrintable(offered.join(", ")));

        s.clickLabel(s.row(9));
        s.clickLabel(s.row(11), Qt::ShiftModifier);
        offered.clear();
        // Row 10 is already inside the selection of 9 to 11, so the right click keeps all three
        // rows selected.
        rightClick(s.row(10));
        QCOMPARE(s.grid().selectedRows(), (std::vector<int>{s.row(9), s.row(10), s.row(11)}));
        QVERIFY(offered.contains("Delete"));
    }

    void theGridsContextMenuOffersTheRowCommands() {
        Session s;
        QStringList offered;
        // The zero-delay timer fires inside the menu's own loop. If no menu is open it records
        // nothing, and the exact comparison below then fails.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                return;
            }
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator()) {
                    offered << action->text();
                }
            }
            menu->close();
        });
        // The cell's centre is in the grid's coordinates. It is mapped into the viewport for the
        // event's position and to global coordinates for its global position.
        const QPoint at = s.grid().cellRect(s.row(4), ColumnRx).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse,
                                s.grid().viewport()->mapFrom(&s.grid(), at),
                                s.grid().mapToGlobal(at));
        QApplication::sendEvent(s.grid().viewport(), &event);
        // The exact list fixes both the entries and their order, in English, separators left out.
        QCOMPARE(offered, (QStringList{"Undo", "Redo", "Copy", "Cut", "Paste", "Delete",
                                       "Insert Empty Channel(&I)", "Move Up", "Move Down",
                                       "Sort by RX Freq(&F)", "Sort by Name(&N)",
                                       "Sort by Channel Number(&U)"}));
    }

    void theEditMenuSpeaksBothLanguages() {
        // The session opens in language 1, and miEnglish switches the action texts over to
        // English. The move shortcuts are checked as Alt+arrow.
        Session s(1);
        QCOMPARE(s.action("miPaste").text(), QStringLiteral("粘贴"));
        QCOMPARE(s.action("miSortName").text(), QStringLiteral("按名称排序(&N)"));
        s.form->toolClick("miEnglish");
        QCOMPARE(s.action("miInsertChannel").text(), QStringLiteral("Insert Empty Channel(&I)"));
        QCOMPARE(s.action("miMoveDown").shortcut(), QKeySequence(Qt::ALT | Qt::Key_Down));
    }
};

// QTEST_MAIN supplies main(), which creates the QApplication and runs each private slot as a test.
QTEST_MAIN(TestRowCommands)
#include "test_row_commands.moc"
