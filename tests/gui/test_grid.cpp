// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/grid/grid.h"
#include "gui/grid/in_place_editor.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

using namespace radio::gui;

// Lets the two enums travel in QVariant, for QSignalSpy arguments and QFETCH data columns.
// initTestCase also registers them at run time for queued signal arguments.
Q_DECLARE_METATYPE(radio::gui::EditCause)
Q_DECLARE_METATYPE(radio::gui::EditEnd)

namespace {

// A window with a 4-column grid of 40 rows (header row and label column included), a text
// field and a list attached to its editor, and a button to take the focus elsewhere.
struct GridWindow {
    QWidget window;
    // Relies on declaration order: window exists before grid is created on it, and grid before its
    // editor creates the field.
    Grid* grid = new Grid(&window);
    QLineEdit* field = grid->editor().addField("field");
    // The list of three entries that listReportsEveryChoiceAndHidesOnEnter opens. It is attached
    // to the editor in the constructor.
    QComboBox* list = new QComboBox;
    // A second input that takes the focus away from an open field.
    QLineEdit* elsewhere = new QLineEdit(&window);

    GridWindow() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        layout->addWidget(elsewhere);
        // Row 0 is the header and rows 1 to 39 are data. Column 0 holds the labels, 600 twips
        // wide. Columns 1 to 3 are 1200 twips each.
        grid->setRows(40);
        grid->setCols(4);
        for (int c = 0; c < 4; ++c) {
            grid->setColWidth(c, c == 0 ? 600 : 1200);
            grid->setTextMatrix(0, c, QStringLiteral("H%1").arg(c));
        }
        for (int r = 1; r < 40; ++r) {
            // Labels count from 0, so row 1 shows "0" and row 39 shows "38".
            grid->setTextMatrix(r, 0, QString::number(r - 1));
            // Only column 1 gets text ("r1" to "r39"). Columns 2 and 3 stay empty, which painted
            // relies on.
            grid->setTextMatrix(r, 1, QStringLiteral("r%1").arg(r));
        }
        list->addItems({"Off", "BCL", "BTL"});
        grid->editor().attach(list);
        // Shown and activated so the focus checks in the tests can pass.
        window.resize(500, 300);
        window.show();
        window.activateWindow();
    }
    // cellRect is in grid coordinates. Mouse events go to the viewport, so the centre is mapped
    // there.
    QPoint cellCentre(int row, int col) const {
        return grid->viewport()->mapFrom(grid, grid->cellRect(row, col).center());
    }
    // A click on a row's label in the fixed column, as the user makes it.
    void clickLabel(int row, Qt::KeyboardModifiers modifiers = {},
                    Qt::MouseButton button = Qt::LeftButton) const {
        QHeaderView* labels = grid->verticalHeader();
        // Header sections count only non-fixed rows, so with one fixed row, grid row 1 is section
        // 0.
        const int section = row - grid->fixedRows();
        QTest::mouseClick(labels->viewport(), button, modifiers,
                          QPoint(labels->width() / 2, labels->sectionViewportPosition(section) +
                                                          labels->sectionSize(section) / 2));
    }
    // Whether the row shows in the selection colour on screen, in an empty cell off the
    // current one.
    bool painted(int row) const {
        // The grab is in device pixels, so the logical point is scaled by the device pixel ratio
        // before reading the colour.
        const QImage shown = grid->viewport()->grab().toImage();
        // Column 3 is empty and off the current cell in the tests that call this, so the pixel
        // shows the row's background and not text or the current-cell frame.
        const QPoint inside = cellCentre(row, 3) * grid->viewport()->devicePixelRatio();
        return shown.pixelColor(inside) ==
               grid->palette().color(QPalette::Active, QPalette::Highlight);
    }
};

} // namespace

class GridTest : public QObject {
    Q_OBJECT
private slots:
    // Registers the enums, whose spied signal arguments are read back with value<T>().
    void initTestCase() {
        qRegisterMetaType<EditCause>();
        qRegisterMetaType<EditEnd>();
    }

    void fixedRowAndColumnHoldHeaders() {
        GridWindow w;
        QCOMPARE(w.grid->rows(), 40);
        QCOMPARE(w.grid->cols(), 4);
        // rows() counts the header row, while rowCount() counts only the 39 data rows.
        QCOMPARE(w.grid->rowCount(), 39);
        QCOMPARE(w.grid->textMatrix(0, 0), QStringLiteral("H0"));
        // The view's model starts at grid column 1 and grid row 1. Model column 1 is grid column 2
        // ("H2"), and model row 4 is grid row 5, whose label is "4".
        QCOMPARE(w.grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("H2"));
        QCOMPARE(w.grid->model()->headerData(4, Qt::Vertical).toString(), QStringLiteral("4"));
        QCOMPARE(w.grid->textMatrix(5, 1), QStringLiteral("r5"));
        QCOMPARE(w.grid->textMatrix(5, 3), QString());

        // Widths in twips: 1440 twips are one inch of the screen.
        const int dpi = w.grid->logicalDpiX();
        // View column 0 is grid column 1, at 1200 twips. For example, at 96 dpi: 1200 × 96 / 1440
        // = 80 pixels. The 600-twip label column becomes the vertical header's 40 pixels.
        QCOMPARE(w.grid->columnWidth(0), qRound(1200 * dpi / 1440.0));
        QCOMPARE(w.grid->verticalHeader()->width(), qRound(600 * dpi / 1440.0));
        // colWidth converts pixels back to twips, so it can miss 1200 by rounding. One pixel at 96
        // dpi is 15 twips.
        QVERIFY(qAbs(w.grid->colWidth(1) - 1200) <= 15);
        // A width of 0 hides the column. Grid column 2 is view column 1.
        w.grid->setColWidth(2, 0);
        QCOMPARE(w.grid->colWidth(2), 0);
        QVERIFY(w.grid->isColumnHidden(1));
    }

    // The cells are a model of texts: a new size keeps the texts, colours, widths and the
    // current cell that remain, and each column's alignment shows in its cells and header.
    void resizingKeepsWhatRemains() {
        GridWindow w;
        Grid& grid = *w.grid;
        // State to carry through the resizes: the current cell, a cell colour, a width, a column
        // alignment and a text in column 3.
        grid.setCurrent(5, 2);
        grid.setCellBackColor(5, 2, QColor(Qt::gray));
        grid.setColWidth(2, 900);
        grid.setColAlignment(3, Qt::AlignRight);
        grid.setTextMatrix(5, 3, "x");
        grid.setRows(60);
        grid.setCols(6);
        QCOMPARE(grid.textMatrix(5, 1), QStringLiteral("r5"));
        QCOMPARE(grid.textMatrix(39, 1), QStringLiteral("r39"));
        QCOMPARE(grid.textMatrix(5, 3), QStringLiteral("x"));
        QCOMPARE(grid.textMatrix(59, 5), QString());
        QCOMPARE(grid.cellBackColor(5, 2), QColor(Qt::gray));
        // The width comes back as the pixel-rounded twips of 900, not 900 itself.
        QCOMPARE(grid.colWidth(2), radio::gui::pixelsToTwips(&grid, twipsToPixels(&grid, 900)));
        QCOMPARE(grid.row(), 5);
        QCOMPARE(grid.col(), 2);
        grid.setTextMatrix(0, 5, "H5");
        QCOMPARE(grid.textMatrix(0, 5), QStringLiteral("H5"));
        // Model cell (4, 2) is grid cell (5, 3). The right alignment is combined with vertical
        // centring.
        const QModelIndex right = grid.model()->index(4, 2);
        QCOMPARE(grid.model()->data(right, Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(grid.model()
                     ->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole)
                     .value<Qt::Alignment>(),
                 Qt::AlignRight | Qt::AlignVCenter);
        // Shrinking to 3 columns drops column 3's text. Cell (5, 2) still exists, so its colour
        // stays.
        grid.setRows(10);
        grid.setCols(3);
        QCOMPARE(grid.rows(), 10);
        QCOMPARE(grid.textMatrix(5, 1), QStringLiteral("r5"));
        QCOMPARE(grid.textMatrix(5, 3), QString()); // no longer there
        QCOMPARE(grid.cellBackColor(5, 2), QColor(Qt::gray));
        grid.setCols(4);
        QCOMPARE(grid.textMatrix(5, 3), QString()); // a new column starts empty
    }

    void currentCellAndGeometry() {
        GridWindow w;
        QSignalSpy entered(w.grid, &Grid::cellEntered);
        w.grid->setCurrent(3, 2);
        QCOMPARE(w.grid->row(), 3);
        QCOMPARE(w.grid->col(), 2);
        QCOMPARE(entered.count(), 1);
        // Row 0 is fixed, so the current cell stays at row 3.
        w.grid->setCurrent(0, 2); // a fixed cell never becomes current
        QCOMPARE(w.grid->row(), 3);

        // With no arguments cellRect gives the current cell (3, 2) in grid coordinates. Model
        // index (2, 1) is the same cell in viewport coordinates, hence the mapping.
        const QRect cell = w.grid->cellRect();
        const QRect viewportCell = w.grid->visualRect(w.grid->model()->index(2, 1));
        QCOMPARE(cell.topLeft(), w.grid->viewport()->mapTo(w.grid, viewportCell.topLeft()));
        QCOMPARE(w.grid->cellLeft(), radio::gui::pixelsToTwips(w.grid, cell.left()));
        // The current cell starts below the header row. The 20-twip slack absorbs pixel rounding.
        QVERIFY(w.grid->cellTop() > w.grid->rowHeightTwips(0) - 20);

        // Without a cell argument the colour goes to the current cell. Cells never coloured return
        // an invalid QColor.
        w.grid->setCellBackColor(QColor(Qt::gray));
        QCOMPARE(w.grid->cellBackColor(3, 2), QColor(Qt::gray));
        QCOMPARE(w.grid->cellBackColor(3, 1), QColor());

        w.grid->setTopRow(20);
        QCOMPARE(w.grid->topRow(), 20);
    }

    void mouseReleaseMakesCurrentAndAsksForAnEdit() {
        GridWindow w;
        QSignalSpy released(w.grid, &Grid::mouseReleased);
        QSignalSpy requests(w.grid, &Grid::editRequested);
        QSignalSpy clicks(w.grid, &Grid::clicked);
        // A left click on a data cell makes it current and emits one click and one edit request,
        // caused by the mouse release.
        QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, w.cellCentre(6, 3));
        QCOMPARE(w.grid->row(), 6);
        QCOMPARE(w.grid->col(), 3);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(requests.count(), 1);
        QCOMPARE(requests.at(0).at(0).value<EditCause>(), EditCause::MouseRelease);
        // The third argument of mouseReleased is the position in twips, within one pixel's worth
        // of the cell centre.
        const QPoint twips = released.at(0).at(2).toPoint();
        const QPoint centre = w.grid->cellRect(6, 3).center();
        QVERIFY(qAbs(twips.x() - radio::gui::pixelsToTwips(w.grid, centre.x())) <= 15);
        QVERIFY(qAbs(twips.y() - radio::gui::pixelsToTwips(w.grid, centre.y())) <= 15);

        // The header row reports the release in grid coordinates, but edits nothing.
        released.clear();
        const QPoint header(w.grid->cellRect(0, 2).center());
        // A right Alt-click on the column header is reported with its button, modifiers and a
        // position inside the header. It asks for no edit and leaves the current cell alone.
        QTest::mouseClick(w.grid->horizontalHeader()->viewport(), Qt::RightButton, Qt::AltModifier,
                          w.grid->horizontalHeader()->viewport()->mapFrom(w.grid, header));
        QCOMPARE(released.count(), 1);
        QCOMPARE(released.at(0).at(0).value<Qt::MouseButton>(), Qt::RightButton);
        QCOMPARE(released.at(0).at(1).value<Qt::KeyboardModifiers>(),
                 Qt::KeyboardModifiers(Qt::AltModifier));
        QVERIFY(released.at(0).at(2).toPoint().y() <
                radio::gui::pixelsToTwips(w.grid, w.grid->horizontalHeader()->height()));
        QCOMPARE(requests.count(), 1);
        QCOMPARE(w.grid->row(), 6);
    }

    void rowsAreSelectedByTheirLabels() {
        using Rows = std::vector<int>;
        GridWindow w;
        QSignalSpy changed(w.grid, &Grid::rowSelectionChanged);
        // Every other table keeps a label click doing nothing.
        w.clickLabel(3);
        QVERIFY(w.grid->selectedRows().empty());
        QCOMPARE(changed.count(), 0);

        w.grid->setRowSelection(true);
        w.grid->setCurrent(2, 2);
        // Traced click by click. 3 sets the anchor. Shift+6 spans 3 to 6. Shift+1 spans 1 to 3
        // from the same anchor. Ctrl+8 adds 8. Ctrl+2 removes 2 and makes it the anchor. Shift+5
        // spans 2 to 5. A plain 4 leaves only 4.
        const struct {
            int row;
            Qt::KeyboardModifiers modifiers;
            Rows selected;
        } clicks[] = {
            {3, {}, {3}},
            {6, Qt::ShiftModifier, {3, 4, 5, 6}},
            {1, Qt::ShiftModifier, {1, 2, 3}}, // still from the row first clicked
            {8, Qt::ControlModifier, {1, 2, 3, 8}},
            {2, Qt::ControlModifier, {1, 3, 8}},
            {5, Qt::ShiftModifier, {2, 3, 4, 5}}, // from the row last toggled
            {4, {}, {4}},
        };
        int changes = 0;
        for (const auto& click : clicks) {
            w.clickLabel(click.row, click.modifiers);
            QCOMPARE(w.grid->selectedRows(), click.selected);
            // Each click above changes the selection, so each one emits exactly one signal.
            QCOMPARE(changed.count(), ++changes);
        }
        // The row last clicked is current, in the column the current cell had.
        QCOMPARE(w.grid->row(), 4);
        QCOMPARE(w.grid->col(), 2);
        w.clickLabel(4);
        QCOMPARE(changed.count(), changes); // no change, no signal

        // Shift+Down twice, then Shift+Up three times, from the last row clicked.
        QCOMPARE(w.grid->extendRowSelection(1), 5);
        QCOMPARE(w.grid->extendRowSelection(1), 6);
        QCOMPARE(w.grid->selectedRows(), (Rows{4, 5, 6}));
        for (int i = 0; i < 3; ++i) {
            w.grid->extendRowSelection(-1);
        }
        QCOMPARE(w.grid->selectedRows(), (Rows{3, 4}));
        QVERIFY(w.painted(3) && w.painted(4) && !w.painted(5) && !w.painted(2));
        // Never onto the header row.
        for (int i = 0; i < 5; ++i) {
            w.grid->extendRowSelection(-1);
        }
        QCOMPARE(w.grid->selectedRows(), (Rows{1, 2, 3, 4}));

        // The rows are sorted and deduplicated. Row 0 (the header) and row 40 (past the last row,
        // 39) are dropped.
        w.grid->setSelectedRows({9, 7, 7, 0, 40});
        QCOMPARE(w.grid->selectedRows(), (Rows{7, 9}));
        QVERIFY(w.painted(7) && !w.painted(8) && !w.painted(4));
        // With nothing selected, the keyboard starts from the current row.
        w.grid->setCurrent(2, 2);
        w.grid->clearRowSelection();
        QVERIFY(w.grid->selectedRows().empty() && !w.painted(7));
        QCOMPARE(w.grid->extendRowSelection(1), 3);
        QCOMPARE(w.grid->selectedRows(), (Rows{2, 3}));

        // A click on a cell drops the row selection and makes the cell current.
        QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, w.cellCentre(6, 1));
        QVERIFY(w.grid->selectedRows().empty());
        QCOMPARE(w.grid->row(), 6);
        // Shrinking the grid drops selected rows that no longer exist.
        w.grid->setSelectedRows({5, 30});
        w.grid->setRows(20);
        QCOMPARE(w.grid->selectedRows(), (Rows{5}));
    }

    // A label click ends an open edit (committed) before its row becomes current; a right
    // click selects the row it is on unless that row is part of the selection already.
    void labelClicksEndTheEditAndRightClicksSelect() {
        using Rows = std::vector<int>;
        GridWindow w;
        w.grid->setRowSelection(true);
        w.grid->setCurrent(5, 1);
        QSignalSpy committed(&w.grid->editor(), &InPlaceEditor::textCommitted);
        // An edit open on row 5. The label click must commit it, reporting row 5, before row 10
        // becomes current in the same column.
        w.grid->editor().openText(w.field, "r5");
        QTest::keyClicks(w.field, "x");
        w.clickLabel(10);
        QCOMPARE(committed.count(), 1);
        QCOMPARE(committed.at(0).at(0).toInt(), 5);
        QVERIFY(!w.grid->editor().isOpen());
        QCOMPARE(w.grid->row(), 10);
        QCOMPARE(w.grid->col(), 1);

        // Row 12 is not selected, so the right click selects only it and makes it current.
        w.clickLabel(12, {}, Qt::RightButton);
        QCOMPARE(w.grid->selectedRows(), Rows{12});
        QCOMPARE(w.grid->row(), 12);
        w.clickLabel(3);
        w.clickLabel(6, Qt::ShiftModifier);
        // Row 4 is already inside the 3-to-6 selection, so the right click keeps the selection,
        // and the current row stays at 6.
        w.clickLabel(4, {}, Qt::RightButton);
        QCOMPARE(w.grid->selectedRows(), (Rows{3, 4, 5, 6}));
        QCOMPARE(w.grid->row(), 6);
    }

    void keysAskForEditsAndTheHookSeesThemFirst() {
        GridWindow w;
        w.grid->setFocus();
        w.grid->setCurrent(2, 1);
        QSignalSpy requests(w.grid, &Grid::editRequested);
        // Enter, a typed 7 and a keypad point each ask for one edit. The typed text is passed
        // along with the cause.
        QTest::keyClick(w.grid, Qt::Key_Return);
        QTest::keyClick(w.grid, Qt::Key_7);
        QTest::keyClick(w.grid, Qt::Key_Period, Qt::KeypadModifier);
        QCOMPARE(requests.count(), 3);
        QCOMPARE(requests.at(0).at(0).value<EditCause>(), EditCause::Enter);
        QCOMPARE(requests.at(1).at(0).value<EditCause>(), EditCause::Typed);
        QCOMPARE(requests.at(1).at(1).toString(), QStringLiteral("7"));
        QCOMPARE(requests.at(2).at(1).toString(), QStringLiteral("."));

        QTest::keyClick(w.grid, Qt::Key_Down);
        QCOMPARE(w.grid->row(), 3);
        // A hook that returns true consumes the key before the grid moves, so Down leaves row 3.
        w.grid->setKeyHook([](const QKeyEvent& key) { return key.key() == Qt::Key_Down; });
        QTest::keyClick(w.grid, Qt::Key_Down);
        QCOMPARE(w.grid->row(), 3);
    }

    // The current cell moves with the standard keys, within the non-fixed cells, skipping a
    // hidden column, and every move fires the current-cell-entered event.
    void keyboardMovesTheCurrentCell_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("fromRow");
        QTest::addColumn<int>("fromCol");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<int>("toCol");
        QTest::newRow("down") << int(Qt::Key_Down) << 0 << 5 << 1 << 6 << 1;
        QTest::newRow("up") << int(Qt::Key_Up) << 0 << 5 << 1 << 4 << 1;
        QTest::newRow("up stays below the header") << int(Qt::Key_Up) << 0 << 1 << 1 << 1 << 1;
        // The test hides grid column 2 with a zero width. Right from column 1 lands on 3, and Home
        // and End span only columns 1 to 3.
        QTest::newRow("right skips the hidden column")
            << int(Qt::Key_Right) << 0 << 5 << 1 << 5 << 3;
        QTest::newRow("left stays right of the labels")
            << int(Qt::Key_Left) << 0 << 5 << 1 << 5 << 1;
        QTest::newRow("down stays in the last row") << int(Qt::Key_Down) << 0 << 39 << 1 << 39 << 1;
        QTest::newRow("home") << int(Qt::Key_Home) << 0 << 5 << 3 << 5 << 1;
        QTest::newRow("end") << int(Qt::Key_End) << 0 << 5 << 1 << 5 << 3;
        QTest::newRow("ctrl+home")
            << int(Qt::Key_Home) << int(Qt::ControlModifier) << 20 << 3 << 1 << 1;
        QTest::newRow("ctrl+end") << int(Qt::Key_End) << int(Qt::ControlModifier) << 5 << 1 << 39
                                  << 3;
    }
    void keyboardMovesTheCurrentCell() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, fromRow);
        QFETCH(int, fromCol);
        QFETCH(int, toRow);
        QFETCH(int, toCol);
        GridWindow w;
        w.grid->setColWidth(2, 0);
        w.grid->setCurrent(fromRow, fromCol);
        w.grid->setFocus();
        QSignalSpy entered(w.grid, &Grid::cellEntered);
        QTest::keyClick(w.grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(w.grid->row(), toRow);
        QCOMPARE(w.grid->col(), toCol);
        // cellEntered fires only when the key actually moved the current cell.
        QCOMPARE(entered.count(), fromRow == toRow && fromCol == toCol ? 0 : 1);
    }

    void pageKeysMoveByAScreen() {
        GridWindow w;
        w.grid->setCurrent(1, 1);
        w.grid->setFocus();
        QTest::keyClick(w.grid, Qt::Key_PageDown);
        const int down = w.grid->row();
        // How far a page moves depends on the window height. The test only requires movement of
        // more than one row and either a scroll or a row short of the end.
        QVERIFY(down > 2);
        QVERIFY(w.grid->topRow() > 1 || down < 39);
        QTest::keyClick(w.grid, Qt::Key_PageUp);
        QCOMPARE(w.grid->row(), 1);
        QCOMPARE(w.grid->col(), 1);
    }

    void textEditEnds_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("commits");
        QTest::addColumn<EditEnd>("end");
        QTest::addColumn<bool>("gridHasFocus");
        // Per way of ending: how many commits, the end cause reported by closed, and whether the
        // grid has the focus afterwards. Escape commits nothing. Leaving the field leaves the
        // focus where it went.
        QTest::newRow("Enter commits") << "enter" << 1 << EditEnd::Enter << true;
        QTest::newRow("Escape drops") << "escape" << 0 << EditEnd::Escape << true;
        QTest::newRow("leaving commits") << "focus" << 1 << EditEnd::FocusOut << false;
        QTest::newRow("finish commits") << "finish" << 1 << EditEnd::Finished << true;
    }

    void textEditEnds() {
        QFETCH(QString, how);
        QFETCH(int, commits);
        QFETCH(EditEnd, end);
        QFETCH(bool, gridHasFocus);
        GridWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.grid->setCurrent(4, 1);
        w.grid->setFocus();
        QSignalSpy committed(&w.grid->editor(), &InPlaceEditor::textCommitted);
        QSignalSpy closed(&w.grid->editor(), &InPlaceEditor::closed);

        // The field opens holding the typed "1" with the cursor after it, so "45" appends to make
        // "145".
        w.grid->editor().openTyped(w.field, QStringLiteral("1"));
        QVERIFY(w.field->isVisible());
        QVERIFY(w.field->hasFocus());
        // Two pixels inside the cell on every side.
        QCOMPARE(w.field->geometry(), w.grid->cellRect().adjusted(2, 2, -2, -2));
        QTest::keyClicks(w.field, "45");
        QCOMPARE(w.field->text(), QStringLiteral("145"));

        if (how == "enter") {
            QTest::keyClick(w.field, Qt::Key_Return);
        } else if (how == "escape") {
            QTest::keyClick(w.field, Qt::Key_Escape);
        } else if (how == "focus") {
            w.elsewhere->setFocus();
        } else {
            w.grid->editor().finish();
        }
        QCOMPARE(committed.count(), commits);
        if (commits) {
            // textCommitted carries the row, the column, the new text and the cell's text before
            // the edit.
            QCOMPARE(committed.at(0).at(0).toInt(), 4);
            QCOMPARE(committed.at(0).at(1).toInt(), 1);
            QCOMPARE(committed.at(0).at(2).toString(), QStringLiteral("145"));
            QCOMPARE(committed.at(0).at(3).toString(), QStringLiteral("r4"));
        }
        QCOMPARE(closed.count(), 1);
        // The third argument of closed is how the edit ended.
        QCOMPARE(closed.at(0).at(2).value<EditEnd>(), end);
        QVERIFY(!w.field->isVisible());
        QVERIFY(!w.grid->editor().isOpen());
        QCOMPARE(w.grid->hasFocus(), gridHasFocus);
        // The mechanism writes no cell: that is the owner's commit rule.
        QCOMPARE(w.grid->textMatrix(4, 1), QStringLiteral("r4"));
    }

    void textEditSelectsAllAndFiltersKeys() {
        GridWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.grid->setCurrent(2, 1);
        // The filter always lets Backspace through. Otherwise it accepts one digit while the text
        // is under three characters or a selection will be replaced.
        auto digitsOnly = [](const QKeyEvent& key, const QString& text, bool hasSelection) {
            if (key.key() == Qt::Key_Backspace) {
                return true;
            }
            return key.text().size() == 1 && key.text().at(0).isDigit() &&
                   (text.size() < 3 || hasSelection);
        };
        w.grid->editor().openText(w.field, QStringLiteral("r2"), digitsOnly);
        QCOMPARE(w.field->selectedText(), QStringLiteral("r2"));
        // Trace: "1" replaces the selected "r2". x is refused. 2 and 3 make "123". 4 and 5 are
        // refused at three characters with no selection.
        QTest::keyClicks(w.field, "1x2345");
        QCOMPARE(w.field->text(), QStringLiteral("123"));
        QTest::keyClick(w.field, Qt::Key_Backspace);
        QCOMPARE(w.field->text(), QStringLiteral("12"));
    }

    void commitThatTakesTheFocusCommitsOnce() {
        GridWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.grid->setCurrent(2, 1);
        int commits = 0;
        // A commit rule that shows a message moves the focus away from the field meanwhile.
        QObject::connect(&w.grid->editor(), &InPlaceEditor::textCommitted, [&] {
            ++commits;
            w.elsewhere->setFocus();
            w.grid->setFocus();
        });
        w.grid->editor().openTyped(w.field, QStringLiteral("9"));
        // The keypad Enter commits as Return does.
        QTest::keyClick(w.field, Qt::Key_Enter);
        QCOMPARE(commits, 1);
        QVERIFY(!w.field->isVisible());
    }

    // An owner that refuses a committed text keeps the edit open on the cell's former text.
    void refusedCommitKeepsTheEditOpen() {
        GridWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.grid->setCurrent(3, 1);
        QSignalSpy closed(&w.grid->editor(), &InPlaceEditor::closed);
        QStringList refused;
        QObject::connect(&w.grid->editor(), &InPlaceEditor::textCommitted,
                         [&](int, int, const QString& text) {
                             if (text.size() < 3) {
                                 refused << text;
                                 // refuse() inside the commit handler keeps the editor open with
                                 // the cell's former text and emits no closed signal.
                                 w.grid->editor().refuse();
                             }
                         });
        w.grid->editor().openTyped(w.field, QStringLiteral("1"));
        QTest::keyClick(w.field, Qt::Key_Return);
        QCOMPARE(refused, QStringList{"1"});
        QVERIFY(w.grid->editor().isOpen());
        QVERIFY(w.field->isVisible());
        QVERIFY(w.field->hasFocus());
        QCOMPARE(w.field->text(), QStringLiteral("r3"));
        QCOMPARE(closed.count(), 0);
        QTest::keyClicks(w.field, "123");
        QTest::keyClick(w.field, Qt::Key_Return);
        QVERIFY(!w.grid->editor().isOpen());
        QCOMPARE(closed.count(), 1);
    }

    // An owner that refuses a committed text keeps the field open on the text it gives back,
    // however the commit came (Enter, leaving the field); a later accepted text closes it.
    void refusedTextKeepsTheFieldOpen() {
        GridWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.grid->setCurrent(3, 1);
        QStringList committed;
        QObject::connect(&w.grid->editor(), &InPlaceEditor::textCommitted,
                         [&](int, int, const QString& text, const QString& former) {
                             committed << text;
                             if (text.size() < 3) {
                                 // keepOpen puts the given text back with all of it selected, so
                                 // the next keys replace it.
                                 w.grid->editor().keepOpen(former);
                             }
                         });
        QSignalSpy closed(&w.grid->editor(), &InPlaceEditor::closed);
        w.grid->editor().openTyped(w.field, QStringLiteral("1"));
        QTest::keyClick(w.field, Qt::Key_Return);
        QVERIFY(w.field->isVisible());
        QVERIFY(w.field->hasFocus());
        QCOMPARE(w.field->text(), QStringLiteral("r3"));
        QCOMPARE(w.field->selectedText(), QStringLiteral("r3"));
        // Leaving the field commits "r3". It is shorter than three characters, so the handler
        // keeps the field open again.
        w.elsewhere->setFocus();
        QVERIFY(w.field->isVisible());
        QCOMPARE(closed.count(), 0);
        QTest::keyClicks(w.field, "123");
        QTest::keyClick(w.field, Qt::Key_Return);
        // Three commits: the typed "1", the restored "r3" on leaving, and "123" typed over the
        // selected "r3".
        QCOMPARE(committed, QStringList({"1", "r3", "123"}));
        QVERIFY(!w.field->isVisible());
        QCOMPARE(closed.count(), 1);
    }

    void escapeCanRestoreAndStayOpen() {
        GridWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.grid->setCurrent(5, 1);
        // With this set, Escape puts the cell's text back, selected, instead of closing. A later
        // Return still commits.
        w.grid->editor().setEscapeRestores(true);
        QSignalSpy committed(&w.grid->editor(), &InPlaceEditor::textCommitted);
        w.grid->editor().openTyped(w.field, QStringLiteral("7"));
        QTest::keyClick(w.field, Qt::Key_Escape);
        QVERIFY(w.field->isVisible());
        QCOMPARE(w.field->text(), QStringLiteral("r5"));
        QCOMPARE(w.field->selectedText(), QStringLiteral("r5"));
        QCOMPARE(committed.count(), 0);
        QTest::keyClick(w.field, Qt::Key_Return);
        QCOMPARE(committed.count(), 1);
        QVERIFY(!w.field->isVisible());
    }

    // Escape that passes on drops the edit and then reaches the grid as its own key, to go on
    // to the window from there.
    void escapeCanPassOn() {
        GridWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.grid->setCurrent(5, 1);
        // With this set, Escape closes the field without a commit and is then delivered to the
        // grid, which emits keyDown for it.
        w.grid->editor().setEscapePassesOn(true);
        QSignalSpy committed(&w.grid->editor(), &InPlaceEditor::textCommitted);
        QSignalSpy keys(w.grid, &Grid::keyDown);
        w.grid->editor().openTyped(w.field, QStringLiteral("7"));
        QTest::keyClick(w.field, Qt::Key_Escape);
        QVERIFY(!w.field->isVisible());
        QCOMPARE(committed.count(), 0);
        QCOMPARE(w.grid->textMatrix(5, 1), QStringLiteral("r5"));
        QCOMPARE(keys.count(), 1);
        QCOMPARE(keys.at(0).at(0).toInt(), int(Qt::Key_Escape));
    }

    // Hovering a cell shows its own tooltip, else its text where the cell is too narrow for
    // it, else nothing.
    void cellToolTips() {
        GridWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        // Forty characters do not fit the 1200-twip column, so the cell's text becomes its
        // tooltip. At 12000 twips the text fits and the tooltip is empty.
        const QString longText(40, QChar('#'));
        w.grid->setTextMatrix(2, 1, longText);
        w.grid->setCellToolTip(3, 2, QStringLiteral("why"));
        QCOMPARE(w.grid->cellToolTip(1, 1), QString()); // "r1" fits
        QCOMPARE(w.grid->cellToolTip(2, 1), longText);
        QCOMPARE(w.grid->cellToolTip(3, 2), QStringLiteral("why"));
        // Header cells never get a tooltip.
        QCOMPARE(w.grid->cellToolTip(0, 1), QString()); // the header row
        w.grid->setColWidth(1, 12000);
        QCOMPARE(w.grid->cellToolTip(2, 1), QString());
        w.grid->setColWidth(1, 1200);
        // A new size keeps the tooltips of the cells that stay.
        w.grid->setRows(41);
        QCOMPARE(w.grid->cellToolTip(3, 2), QStringLiteral("why"));
        // An empty text removes the cell's own tooltip.
        w.grid->setCellToolTip(3, 2, QString());
        QCOMPARE(w.grid->cellToolTip(3, 2), QString());

        // What the pointer's tooltip event shows.
        const QPoint at = w.cellCentre(2, 1);
        // A tooltip event at the cell centre, sent to the viewport, shows the same text that
        // cellToolTip reports.
        QHelpEvent help(QEvent::ToolTip, at, w.grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(w.grid->viewport(), &help);
        QCOMPARE(QToolTip::text(), longText);
        // Hides the tooltip before the window is destroyed at the end of the test.
        QToolTip::hideText();
    }

    void listReportsEveryChoiceAndHidesOnEnter() {
        GridWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.grid->setCurrent(3, 2);
        QSignalSpy chosen(&w.grid->editor(), &InPlaceEditor::entryChosen);
        QSignalSpy closed(&w.grid->editor(), &InPlaceEditor::closed);
        // Opens the list on entry 1, the cell's own. That selection emits no entryChosen.
        w.grid->editor().openList(w.list, 1);
        QCOMPARE(chosen.count(), 0); // selecting the cell's own entry is no choice
        QVERIFY(w.list->isVisible());
        // The list sits at the cell's top-left corner and takes its width.
        QCOMPARE(w.list->geometry().topLeft(), w.grid->cellRect().topLeft());
        QCOMPARE(w.list->width(), w.grid->cellRect().width());

        // Down moves to entry 2. entryChosen reports the row, the column, the entry index and its
        // text.
        QTest::keyClick(w.list, Qt::Key_Down);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toInt(), 3);
        QCOMPARE(chosen.at(0).at(1).toInt(), 2);
        QCOMPARE(chosen.at(0).at(2).toInt(), 2);
        QCOMPARE(chosen.at(0).at(3).toString(), QStringLiteral("BTL"));

        // Return closes the list with the Enter cause and gives the focus back to the grid.
        QTest::keyClick(w.list, Qt::Key_Return);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(2).value<EditEnd>(), EditEnd::Enter);
        QVERIFY(!w.list->isVisible());
        QVERIFY(w.grid->hasFocus());
    }

    void scrollClosesTheEditor() {
        GridWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.grid->setCurrent(2, 1);
        QSignalSpy committed(&w.grid->editor(), &InPlaceEditor::textCommitted);
        w.grid->editor().openTyped(w.field, QStringLiteral("5"));
        // By default, scrolling commits the open edit and closes it.
        w.grid->verticalScrollBar()->setValue(10);
        QVERIFY(!w.grid->editor().isOpen());
        QCOMPARE(committed.count(), 1);

        // With cancel-on-scroll set, scrolling closes the edit without a commit, so the count
        // stays at 1.
        w.grid->editor().setCancelOnScroll(true);
        w.grid->setCurrent(15, 1);
        w.grid->editor().openTyped(w.field, QStringLiteral("6"));
        w.grid->verticalScrollBar()->setValue(0);
        QVERIFY(!w.grid->editor().isOpen());
        QCOMPARE(committed.count(), 1);
    }
};

QTEST_MAIN(GridTest)
#include "test_grid.moc"
