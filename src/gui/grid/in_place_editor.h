// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QWidget;

namespace radio::gui {

class Grid;

// How an in-place edit ended.
enum class EditEnd {
    Enter,    // Enter in the editor
    Escape,   // Escape: a text edit is dropped, the cell keeps its former text
    FocusOut, // the focus went to another control
    Finished, // finish() from outside (a command, a scroll)
};

// The in-place editing every grid shares: a text field or a drop-down list laid over the
// current cell, hidden while no cell is edited. The grid's owner creates its editor widgets
// (its own names, fonts and entries), attaches them once and opens one of them when the grid
// asks for an edit (Grid::editRequested). Text edits are committed by Enter, by leaving the
// field or by finish(), and dropped by Escape; a list reports every change of its selection
// at once and hides on Enter, Escape or leaving it.
class InPlaceEditor : public QObject {
    Q_OBJECT
public:
    // Decides about a key typed into the open editor: true lets it through. Enter and Escape
    // never reach it.
    using KeyFilter =
        std::function<bool(const QKeyEvent& key, const QString& text, bool hasSelection)>;
    // Pixels added to the cell's rectangle (a text field usually sits 2 pixels inside it).
    using Placement = QMargins;

    explicit InPlaceEditor(Grid& grid);

    void attach(QLineEdit* field);
    void attach(QComboBox* list);
    // A text field for editing cells, attached, with name as its objectName: frameless, its
    // text centred as the cells show theirs, and typed only through the key filter (no paste
    // by menu or drop, no input method).
    QLineEdit* addField(const QString& name);

    // Opens the text field over the current cell holding text, all of it selected.
    void openText(QLineEdit* field, const QString& text, KeyFilter filter = {},
                  Placement placement = QMargins(-2, -2, -2, -2));
    // Opens it holding just the typed character, the caret after it.
    void openTyped(QLineEdit* field, const QString& typed, KeyFilter filter = {},
                   Placement placement = QMargins(-2, -2, -2, -2));
    // Opens the list (already filled) over the current cell with entry index selected: at the
    // cell's top-left corner with the cell's width and the height the list needs.
    void openList(QComboBox* list, int index, KeyFilter filter = {},
                  Placement placement = QMargins());

    bool isOpen() const { return open_ != nullptr; }
    QWidget* openEditor() const { return open_; }
    // The cell being (or last) edited and its text when the edit began.
    int row() const { return row_; }
    int col() const { return col_; }
    const QString& formerText() const { return formerText_; }

    // Commits an open text edit or closes an open list, returning the focus to the grid.
    void finish();
    // Drops an open edit: nothing is committed.
    void cancel();
    // Called while textCommitted is handled: the text is refused, the edit stays open on the
    // cell's former text and nothing closes.
    void refuse() { keepOpen(formerText_); }

    // Called while textCommitted is handled: the owner refuses the text, and the field stays
    // open over its cell holding text, all of it selected, with the focus.
    void keepOpen(const QString& text);
    // Escape in a text field puts the cell's former text back and leaves the field open,
    // instead of dropping the edit.
    void setEscapeRestores(bool restores) { escapeRestores_ = restores; }
    // Escape drops the edit and then goes on to the grid as if no editor were open, so that a
    // dialog whose Escape presses Cancel closes whatever has the focus.
    void setEscapePassesOn(bool passesOn) { escapePassesOn_ = passesOn; }

    // What a scroll of the grid does to an open editor (the editor would no longer cover its
    // cell): finish it (the default) or cancel it.
    void setCancelOnScroll(bool cancel) { cancelOnScroll_ = cancel; }

signals:
    // A text edit ends with its text going to the cell: the owner validates it, writes the
    // cell and the data. Emitted before the field hides, so a message may still be shown.
    void textCommitted(int row, int col, const QString& text, const QString& formerText);
    // The list's selection changed while open.
    void entryChosen(int row, int col, int index, const QString& text);
    // The editor has hidden and the grid has the focus (Enter, Escape) or not (FocusOut).
    void closed(int row, int col, radio::gui::EditEnd end);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void begin(QWidget* editor, KeyFilter filter, Placement placement);
    // "row label, column header" of a cell: what its in-place editor is announced as.
    QString cellName(int row, int col) const;
    // False when the edit did not end (none open, already ending, or kept open).
    bool end(EditEnd how, bool commit);
    bool filterKey(QKeyEvent* key);

    Grid& grid_;
    QPointer<QWidget> open_;
    KeyFilter filter_;
    int row_ = -1;
    int col_ = -1;
    QString formerText_;
    bool ending_ = false;
    bool opening_ = false;
    bool cancelOnScroll_ = false;
    bool escapeRestores_ = false;
    bool escapePassesOn_ = false;
    std::optional<QString> kept_;
};

} // namespace radio::gui
