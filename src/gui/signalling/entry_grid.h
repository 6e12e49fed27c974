// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text_fields.h"
#include "gui/grid/grid.h"
#include "gui/qt_text.h"

#include <QMargins>
#include <QString>

#include <array>

class QWidget;

namespace radio::gui {

// The grids of the tone signalling lists: a header row, the entries numbered "1".. in the fixed
// column and three data columns, every column centred, the vertical scroll bar always shown.
// Widths are in twips, fixed column first.
Grid* makeEntryGrid(QWidget* parent, const QString& name, const std::array<int, 4>& widths,
                    int entries);

// Whether a character typed in such a grid opens the editor of its current cell: a digit.
bool opensEntryEditor(const QString& typed);

// Where their in-place editors lie: over the cell, 20 twips short of its right edge.
QMargins entryEditorPlacement(const QWidget* grid);

// The grid of a record list: named by it, a row for each of its records.
template <class Model, class Records>
Grid* makeEntryGrid(QWidget* parent, const RecordList<Model, Records>& list,
                    const std::array<int, 4>& widths) {
    return makeEntryGrid(parent, qs(list.control), widths, list.count());
}

// The record list's columns are the grid's columns from 1 on; record n (from 0) is row n + 1.
inline constexpr int FirstEntryColumn = 1;

template <class Model, class Records>
void showEntryHeaders(Grid& grid, const RecordList<Model, Records>& list, int lang) {
    for (int c = 0; c < list.columnCount(); ++c) {
        grid.setTextMatrix(0, FirstEntryColumn + c,
                           qs(list.columns[static_cast<std::size_t>(c)].header.in(lang)));
    }
}

template <class Model, class Records>
typename Records::value_type gridRecord(const Grid& grid, const RecordList<Model, Records>& list,
                                        int row) {
    typename Records::value_type record{};
    for (int c = 0; c < list.columnCount(); ++c) {
        list.text(record, c) = grid.textMatrix(row, FirstEntryColumn + c).toStdString();
    }
    return record;
}

template <class Model, class Records>
void showRecord(Grid& grid, const RecordList<Model, Records>& list, int row,
                const typename Records::value_type& record) {
    for (int c = 0; c < list.columnCount(); ++c) {
        grid.setTextMatrix(row, FirstEntryColumn + c, qs(list.text(record, c)));
    }
}

// Every record of the model into its row, and back.
template <class Model, class Records>
void showRecords(Grid& grid, const RecordList<Model, Records>& list, const Model& model) {
    for (int n = 0; n < list.count(); ++n) {
        showRecord(grid, list, n + 1, (model.*list.values)[static_cast<std::size_t>(n)]);
    }
}

template <class Model, class Records>
void takeRecords(const Grid& grid, const RecordList<Model, Records>& list, Model& model) {
    for (int n = 0; n < list.count(); ++n) {
        (model.*list.values)[static_cast<std::size_t>(n)] = gridRecord(grid, list, n + 1);
    }
}

} // namespace radio::gui
