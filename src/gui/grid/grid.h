// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTableView>

#include <functional>
#include <set>
#include <vector>

class QMouseEvent;

namespace radio::gui {

class GridModel;
class InPlaceEditor;

// Screen lengths in twips (1/1440 inch), the unit every grid's geometry is given in.
int twipsToPixels(const QWidget* widget, int twips);
int pixelsToTwips(const QWidget* widget, int pixels);

// What asked for an in-place edit of the current cell.
enum class EditCause {
    MouseRelease, // left button released over a cell (already current)
    Enter,        // Enter or Return
    Typed,        // a printable character; the editor usually opens holding it
};

// The grid every table of the product is shown in. Rows and columns are numbered from 0 with
// the first row and the first column fixed (header texts and row labels that stay in view):
// they are the table's header sections, and the top-left cell is the corner. Widths and
// heights are in twips. Cells hold texts only, kept in a model of plain strings (no item
// object per cell, so that the 8192 cells of the memory map open and refresh quickly);
// in-place editing goes through editor().
class Grid : public QTableView {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    // Whole size, fixed header row and column included.
    void setRows(int rows);
    void setCols(int cols);
    int rows() const { return rowCount() + fixedRows_; }
    int cols() const { return columnCount() + fixedCols_; }
    // The scrollable rows and columns only (the fixed ones left out).
    int rowCount() const;
    int columnCount() const;
    // 1 (the default) shows the header row or label column; 0 leaves it out.
    void setFixedRows(int fixed);
    void setFixedCols(int fixed);
    int fixedRows() const { return fixedRows_; }
    int fixedCols() const { return fixedCols_; }

    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    QString text() const { return textMatrix(row(), col()); }

    // The current cell; never a fixed one. Setting it also fires cellEntered().
    int row() const;
    int col() const;
    void setRow(int row);
    void setCol(int col);
    void setCurrent(int row, int col);

    void setColWidth(int col, int twips); // 0 hides the column
    int colWidth(int col) const;
    void setColAlignment(int col, Qt::Alignment alignment);
    void setRowHeightMin(int twips);
    int rowHeightTwips(int row) const;

    // The current cell in twips from the grid's own top-left corner, and in pixels.
    int cellLeft() const;
    int cellTop() const;
    int cellWidth() const;
    int cellHeight() const;
    QRect cellRect() const;
    QRect cellRect(int row, int col) const;

    // Background of the current cell, or of a given cell.
    void setCellBackColor(const QColor& color);
    void setCellBackColor(int row, int col, const QColor& color);
    QColor cellBackColor(int row, int col) const;

    // A cell's own tooltip (why it cannot be edited, say); an empty text removes it.
    void setCellToolTip(int row, int col, const QString& text);
    // What hovering a cell shows: its own tooltip, else its whole text when the cell is too
    // narrow for it, else nothing.
    QString cellToolTip(int row, int col) const;

    void setTopRow(int row);
    int topRow() const;

    // A hook that sees every key pressed in the grid first; returning true swallows it.
    using KeyHook = std::function<bool(const QKeyEvent&)>;
    void setKeyHook(KeyHook hook) { keyHook_ = std::move(hook); }

    InPlaceEditor& editor() { return *editor_; }

    // Whole-row selection, off unless asked for. A click on a row's label (the fixed column)
    // selects that row, Shift+click extends from the last row clicked, Ctrl+click adds or
    // removes one row; the clicked row becomes current, in the current column (an open edit
    // is finished first). A right click on the label of a row outside the selection selects
    // it alone. A left click on a cell drops the row selection. Rows are numbered as row()
    // numbers them (the header row is 0).
    void setRowSelection(bool on);
    bool rowSelection() const { return rowSelection_; }
    std::vector<int> selectedRows() const; // ascending
    void setSelectedRows(const std::vector<int>& rows);
    void clearRowSelection();
    // Shift+Up / Shift+Down: moves the far end of the selection by step rows (from the current
    // row when nothing is selected) and selects from the anchor to it. Returns the far end.
    int extendRowSelection(int step);

signals:
    void clicked();
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    // Pointer position in twips relative to the grid's top-left corner (header row included).
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint twips);
    void scrolled();
    void cellEntered();
    void rowSelectionChanged();
    void editRequested(radio::gui::EditCause cause, const QString& typed);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int currentRow() const;
    int currentColumn() const;
    void reportRelease(QWidget* source, const QMouseEvent& mouse);
    void paintCorner(QWidget* corner);
    void placeCorner();
    void clickRowLabel(const QMouseEvent& mouse);
    // Replaces the selection (grid rows), keeping rows that exist only; signals a change.
    void selectRows(std::set<int> rows);

    int fixedRows_ = 1;
    int fixedCols_ = 1;
    QString cornerText_;
    Qt::Alignment cornerAlignment_ = Qt::AlignCenter;
    GridModel* model_ = nullptr;
    QWidget* corner_ = nullptr;
    KeyHook keyHook_;
    InPlaceEditor* editor_ = nullptr;
    bool rowSelection_ = false;
    int rowAnchor_ = -1; // where Shift extends from
    int rowEnd_ = -1;    // the far end of a Shift extension
};

} // namespace radio::gui
