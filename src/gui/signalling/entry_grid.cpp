// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/signalling/entry_grid.h"

#include "gui/grid/grid.h"

#include <QScrollBar>
#include <QStyle>

namespace radio::gui {
namespace {

// Minimum row height in twips; the height sum below takes the header row's height once and the
// first entry row's height ten more times, so with every row at 300 twips the grid is 11 × 300 =
// 3300 twips tall before the frame.
constexpr int RowHeight = 300;
constexpr int VisibleRows = 11; // the header and ten entries
constexpr int EditorShortfall = 20;

} // namespace

// Row 0 is the header and rows 1..entries hold the entries, so 16 entries make 17 rows; column 0
// gets the entry numbers and the width sum feeds the fixed size below.
Grid* makeEntryGrid(QWidget* parent, const QString& name, const std::array<int, 4>& widths,
                    int entries) {
    auto* grid = new Grid(parent);
    grid->setObjectName(name);
    grid->setRows(entries + 1);
    grid->setCols(4);
    grid->setRowHeightMin(RowHeight);
    int width = 0;
    for (int col = 0; col < 4; ++col) {
        grid->setColWidth(col, widths[static_cast<std::size_t>(col)]);
        grid->setColAlignment(col, Qt::AlignCenter);
        width += widths[static_cast<std::size_t>(col)];
    }
    for (int n = 1; n <= entries; ++n) {
        grid->setTextMatrix(n, 0, QString::number(n));
    }
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Whole rows in view; the columns rounded one by one may take a pixel more than their sum.
    const int scrollBar = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int frame = 2 * grid->frameWidth();
    grid->setFixedSize(
        twipsToPixels(grid, width) + scrollBar + frame + widths.size(),
        twipsToPixels(grid, grid->rowHeightTwips(0) + (VisibleRows - 1) * grid->rowHeightTwips(1)) +
            frame);
    // The cursor starts on the first entry's first data column.
    grid->setCurrent(1, 1);
    return grid;
}

// Only one ASCII digit passes: "5" yes; "a", "12" and an empty string no.
bool opensEntryEditor(const QString& typed) {
    return typed.size() == 1 && typed.at(0) >= QLatin1Char('0') && typed.at(0) <= QLatin1Char('9');
}

// Left, top and bottom stay zero; the right side is the 20 twips, converted to pixels for this
// grid and negated.
QMargins entryEditorPlacement(const QWidget* grid) {
    return QMargins(0, 0, -twipsToPixels(grid, EditorShortfall), 0);
}

} // namespace radio::gui
