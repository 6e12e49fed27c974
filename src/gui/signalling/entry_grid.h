#pragma once

#include <QMargins>
#include <QString>

#include <array>

class QWidget;

namespace radio::gui {

class Grid;

// The grids of the tone signalling lists: a header row, the entries numbered "1".. in the fixed
// column and three data columns, every column centred, the vertical scroll bar always shown.
// Widths are in twips, fixed column first.
Grid* makeEntryGrid(QWidget* parent, const QString& name, const std::array<int, 4>& widths,
                    int entries);

// Whether a character typed in such a grid opens the editor of its current cell: a digit.
bool opensEntryEditor(const QString& typed);

// Where their in-place editors lie: over the cell, 20 twips short of its right edge.
QMargins entryEditorPlacement(const QWidget* grid);

} // namespace radio::gui
