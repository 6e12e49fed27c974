// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/field_rule.h"
#include "gui/grid/grid.h"
#include "gui/grid/in_place_editor.h"

#include <QMargins>
#include <QObject>

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;

namespace radio::gui {

struct GridCell {
    int row = 0;
    int col = 0;
};

// How a cell is edited in place: not at all, in a text field typed by a field rule, or in a
// list (filled by the time the description is returned) opened on an entry.
struct CellEdit {
    enum class Kind { None, Text, List };
    Kind kind = Kind::None;
    QLineEdit* field = nullptr;
    const FieldRule* rule = nullptr; // the field's keys; its commit is the client's
    QComboBox* list = nullptr;
    int entry = 0;
    QMargins placement; // added to the cell's rectangle
    // A typed character opens the field on the cell's text, all selected, instead of holding
    // just that character (a name column that a digit only opens).
    bool typedKeepsText = false;
};

// The in-place editing of any grid: it opens the editor a cell's description names when the
// grid asks for an edit (a left-button release, Enter, a typed character), types into a text
// field by its rule, hands committed texts and chosen entries to the grid's owner, and moves
// the current cell on after Enter as the owner says.
class GridEditController : public QObject {
    Q_OBJECT
public:
    struct Client {
        std::function<CellEdit(int row, int col)> describe;
        // The cell an edit asked for by cause (and the typed character) opens on; nothing:
        // no edit. Default: the current cell, for every cause.
        std::function<std::optional<GridCell>(int row, int col, EditCause cause,
                                              const QString& typed)>
            target;
        std::function<void(int row, int col, const QString& text, const QString& former)>
            commitText;
        std::function<void(int row, int col, int index, const QString& text)> choose;
        // Where the current cell goes after Enter closed an edit; nothing: it stays.
        std::function<std::optional<GridCell>(int row, int col)> afterEnter;
    };

    GridEditController(Grid& grid, Client client);

    // Starts an edit of the current cell as the grid would for that cause.
    void edit(EditCause cause, const QString& typed = QString());
    void finish() { grid_.editor().finish(); }
    void cancel() { grid_.editor().cancel(); }
    // Whether an in-place editor is open (after finish(): its text was refused).
    bool isOpen() const { return grid_.editor().isOpen(); }

private:
    void editorClosed(int row, int col, EditEnd end);

    Grid& grid_;
    Client client_;
    const FieldRule* openRule_ = nullptr;
};

} // namespace radio::gui
