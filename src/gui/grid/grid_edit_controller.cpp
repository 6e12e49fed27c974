// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/grid/grid_edit_controller.h"

#include "gui/editor/rule_typing.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace radio::gui {

// Connects a grid's edit requests to its in-place editor, and the editor's results back to the
// owner's callbacks. When the grid asks for an edit, edit() picks the target cell, asks describe()
// how it is edited, and opens either a list or a text field over it. Committed texts and chosen
// entries reach commitText and choose only when those are set. A close by Enter may then move the
// current cell where afterEnter says. openRule_ holds the open field's rule from edit() until
// editorClosed() clears it.
GridEditController::GridEditController(Grid& grid, Client client)
    : QObject(&grid), grid_(grid), client_(std::move(client)) {
    InPlaceEditor& editor = grid_.editor();
    connect(&grid_, &Grid::editRequested, this,
            [this](EditCause cause, const QString& typed) { edit(cause, typed); });
    connect(&editor, &InPlaceEditor::textCommitted, this,
            [this](int row, int col, const QString& text, const QString& former) {
                if (client_.commitText) {
                    client_.commitText(row, col, text, former);
                }
            });
    connect(&editor, &InPlaceEditor::entryChosen, this,
            [this](int row, int col, int index, const QString& text) {
                if (client_.choose) {
                    client_.choose(row, col, index, text);
                }
            });
    connect(&editor, &InPlaceEditor::closed, this, &GridEditController::editorClosed);
}

void GridEditController::edit(EditCause cause, const QString& typed) {
    GridCell cell{grid_.row(), grid_.col()};
    if (client_.target) {
        const auto target = client_.target(cell.row, cell.col, cause, typed);
        // A target returning nothing drops the edit; otherwise the chosen cell becomes current so
        // the editor opens over it.
        if (!target) {
            return;
        }
        cell = *target;
        grid_.setCurrent(cell.row, cell.col);
    }
    const CellEdit how = client_.describe(cell.row, cell.col);
    // A zero width is a hidden column, leaving nothing to lay the editor over.
    if (how.kind == CellEdit::Kind::None || grid_.colWidth(cell.col) == 0) {
        return;
    }
    InPlaceEditor& editor = grid_.editor();
    // Finishes any edit still open before another is opened.
    editor.finish();
    // The editor is laid over the cell, so the cell must be in view first.
    grid_.scrollTo(grid_.currentIndex());
    if (how.kind == CellEdit::Kind::List) {
        // Ctrl with a letter (Ctrl+D is character 4) would pick entries by a first letter.
        editor.openList(
            how.list, how.entry,
            [](const QKeyEvent& key, const QString&, bool) {
                const QString typed = key.text();
                const bool command = key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
                // Keys with no text pass, as do printable keys without Ctrl or Meta; Ctrl+D yields
                // character 4, below 0x20, so it is refused.
                return typed.isEmpty() || (!command && typed.at(0).unicode() >= 0x20);
            },
            how.placement);
        return;
    }
    openRule_ = how.rule;
    QLineEdit* field = how.field;
    InPlaceEditor::KeyFilter filter;
    if (how.rule) {
        filter = [this, field](const QKeyEvent& key, const QString&, bool) {
            // Reads openRule_ at key time, so once a close clears it every key passes; a key that
            // typeByRule took gives false.
            return !openRule_ || !typeByRule(*field, *openRule_, key);
        };
    }
    if (cause == EditCause::Typed && !typed.isEmpty() && !how.typedKeepsText) {
        editor.openTyped(field, typed, filter, how.placement);
    } else {
        editor.openText(field, grid_.text(), filter, how.placement);
    }
}

void GridEditController::editorClosed(int row, int col, EditEnd end) {
    openRule_ = nullptr;
    if (end != EditEnd::Enter || !client_.afterEnter) {
        return;
    }
    if (const auto next = client_.afterEnter(row, col)) {
        grid_.setCurrent(next->row, next->col);
    }
}

} // namespace radio::gui
