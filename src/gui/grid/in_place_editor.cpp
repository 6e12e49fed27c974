// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/grid/in_place_editor.h"

#include "gui/grid/grid.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>
#include <QStyle>

namespace radio::gui {

// The grid is the QObject parent, so the editor is deleted with it. A scroll of the grid ends any
// open edit, because the editor would otherwise stay where it was, over a different cell.
// setCancelOnScroll chooses whether that scroll cancels or finishes.
InPlaceEditor::InPlaceEditor(Grid& grid) : QObject(&grid), grid_(grid) {
    connect(&grid_, &Grid::scrolled, this, [this] {
        if (isOpen()) {
            cancelOnScroll_ ? cancel() : finish();
        }
    });
}

// Reparenting to the grid places the field in grid coordinates, which begin relies on when it sets
// the geometry from cellRect. The event filter routes the field's keys and focus changes through
// eventFilter.
void InPlaceEditor::attach(QLineEdit* field) {
    field->setParent(&grid_);
    field->hide();
    field->installEventFilter(this);
}

QLineEdit* InPlaceEditor::addField(const QString& name) {
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setFrame(false);
    field->setAlignment(Qt::AlignCenter);
    field->setContextMenuPolicy(Qt::NoContextMenu);
    field->setAcceptDrops(false);
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    attach(field);
    return field;
}

// A change is reported only while this list is the open editor, and not during openList's own
// setCurrentIndex (opening_) or during end (ending_). Index -1, a cleared list, is not emitted.
void InPlaceEditor::attach(QComboBox* list) {
    list->setParent(&grid_);
    list->hide();
    list->installEventFilter(this);
    connect(list, &QComboBox::currentIndexChanged, this, [this, list](int index) {
        if (open_ == list && !opening_ && !ending_ && index >= 0) {
            emit entryChosen(row_, col_, index, list->itemText(index));
        }
    });
}

// The row label comes from column 0 and the column header from row 0, each only when the grid has
// fixed cells there and the text is not empty. For example, "CH5" and "Power" give "CH5, Power",
// and a grid without fixed rows gives just "CH5".
QString InPlaceEditor::cellName(int row, int col) const {
    QStringList parts;
    if (grid_.fixedCols() > 0 && !grid_.textMatrix(row, 0).isEmpty()) {
        parts << grid_.textMatrix(row, 0);
    }
    if (grid_.fixedRows() > 0 && !grid_.textMatrix(0, col).isEmpty()) {
        parts << grid_.textMatrix(0, col);
    }
    return parts.join(QStringLiteral(", "));
}

// Opening a different editor while one is open first finishes the old one, committing its text.
// The cell, its former text and the filter are captured here, and open_ is set last.
void InPlaceEditor::begin(QWidget* editor, KeyFilter filter, Placement placement) {
    if (open_ && open_ != editor) {
        finish();
    }
    row_ = grid_.row();
    col_ = grid_.col();
    formerText_ = grid_.text();
    filter_ = std::move(filter);
    QRect rect = grid_.cellRect();
    // A combo box keeps its own height so its text is not clipped in a short row; only its width
    // and position follow the cell.
    if (qobject_cast<QComboBox*>(editor)) {
        rect.setHeight(editor->sizeHint().height());
    }
    editor->setGeometry(rect.marginsAdded(placement));
    // A screen reader announces the cell being edited by its row and column headers.
    editor->setAccessibleName(cellName(row_, col_));
    open_ = editor;
}

void InPlaceEditor::openText(QLineEdit* field, const QString& text, KeyFilter filter,
                             Placement placement) {
    begin(field, std::move(filter), placement);
    field->setText(text);
    field->selectAll();
    field->show();
    field->raise();
    field->setFocus(Qt::OtherFocusReason);
}

void InPlaceEditor::openTyped(QLineEdit* field, const QString& typed, KeyFilter filter,
                              Placement placement) {
    begin(field, std::move(filter), placement);
    field->setText(typed);
    field->deselect();
    // The caret is placed after the typed character, so further typing appends to it instead of
    // replacing it.
    field->setCursorPosition(static_cast<int>(typed.size()));
    field->show();
    field->raise();
    field->setFocus(Qt::OtherFocusReason);
}

void InPlaceEditor::openList(QComboBox* list, int index, KeyFilter filter, Placement placement) {
    // opening_ suppresses entryChosen for the setCurrentIndex below, so merely opening a list
    // reports no choice.
    opening_ = true;
    begin(list, std::move(filter), placement);
    // The list has its cell's width; its drop-down is as wide as its longest entry needs.
    QAbstractItemView* view = list->view();
    // For example, entries needing 120 pixels with a frame width of 1 give 122. If the list has 12
    // entries and maxVisibleItems is 10, the scroll bar's extent is added as well, because a
    // scroll bar will show.
    view->setMinimumWidth(view->sizeHintForColumn(0) + 2 * view->frameWidth() +
                          (list->count() > list->maxVisibleItems()
                               ? view->style()->pixelMetric(QStyle::PM_ScrollBarExtent)
                               : 0));
    list->setCurrentIndex(index);
    opening_ = false;
    list->show();
    list->raise();
    list->setFocus(Qt::OtherFocusReason);
}

// This only has an effect while end is emitting textCommitted (ending_ true); other calls are
// ignored. end reads kept_ right after the signal returns.
void InPlaceEditor::keepOpen(const QString& text) {
    if (ending_) {
        kept_ = text;
    }
}

void InPlaceEditor::finish() {
    // Only a text field commits. For a list, finish just closes, since its choices were already
    // reported through entryChosen.
    end(EditEnd::Finished, qobject_cast<QLineEdit*>(open_.data()) != nullptr);
}

void InPlaceEditor::cancel() {
    end(EditEnd::Escape, false);
}

// ending_ blocks reentry: moving the focus and hiding the editor below can cause events that would
// call end again.
bool InPlaceEditor::end(EditEnd how, bool commit) {
    if (ending_ || !open_) {
        return false;
    }
    ending_ = true;
    QWidget* editor = open_;
    if (commit) {
        if (auto* field = qobject_cast<QLineEdit*>(editor)) {
            // kept_ is cleared before the signal, so only a keepOpen call made by a handler of
            // this emission keeps the field open.
            kept_.reset();
            emit textCommitted(row_, col_, field->text(), formerText_);
            // When kept open, the field shows the kept text and ending_ is cleared so a later edit
            // can end. Returning false tells eventFilter's FocusOut case to swallow the event.
            if (kept_) {
                field->setText(*kept_);
                field->selectAll();
                field->setFocus(Qt::OtherFocusReason);
                kept_.reset();
                ending_ = false;
                return false;
            }
        }
    }
    // open_ is cleared before the focus moves, so the FocusOut caused by setFocus no longer
    // matches open_ in eventFilter.
    open_ = nullptr;
    // Hand the focus back before hiding, or it would wander to the next control.
    if (how != EditEnd::FocusOut && (editor->hasFocus() || how != EditEnd::Finished)) {
        grid_.setFocus(Qt::OtherFocusReason);
    }
    editor->hide();
    ending_ = false;
    // closed is emitted after hiding and after ending_ is cleared, so a handler may open another
    // edit at once.
    emit closed(row_, col_, how);
    return true;
}

bool InPlaceEditor::filterKey(QKeyEvent* key) {
    // Enter commits a text field and closes a list. The key is consumed either way, so it does not
    // reach the grid or a default button.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        end(EditEnd::Enter, qobject_cast<QLineEdit*>(open_.data()) != nullptr);
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        auto* field = qobject_cast<QLineEdit*>(open_.data());
        // With escapeRestores_, a text field goes back to the cell's former text and stays open; a
        // list closes.
        if (escapeRestores_ && field) {
            field->setText(formerText_);
            field->selectAll();
            return true;
        }
        end(EditEnd::Escape, false);
        if (escapePassesOn_) {
            // A copy of the key is sent to the grid, because returning true below stops the
            // original event here.
            QKeyEvent onward(key->type(), key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(&grid_, &onward);
        }
        return true;
    }
    if (!filter_) {
        return false;
    }
    QString text;
    bool hasSelection = false;
    if (auto* field = qobject_cast<QLineEdit*>(open_.data())) {
        text = field->text();
        hasSelection = field->hasSelectedText();
    } else if (auto* list = qobject_cast<QComboBox*>(open_.data())) {
        text = list->currentText();
    }
    // The filter sees the editor's text before the key applies. A false answer from the filter
    // makes this return true, which swallows the key.
    return !filter_(*key, text, hasSelection);
}

bool InPlaceEditor::eventFilter(QObject* watched, QEvent* event) {
    // Events of attached editors that are not open, and of any other object, pass to the base
    // filter untouched.
    if (watched != open_) {
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::KeyPress:
        return filterKey(static_cast<QKeyEvent*>(event));
    case QEvent::ShortcutOverride: {
        // Keys the editor handles must not cause window shortcuts meanwhile.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return ||
            key->key() == Qt::Key_Enter) {
            // Accepting the override tells Qt the editor wants the key, so it arrives here as a
            // KeyPress instead of firing a shortcut.
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::FocusOut: {
        // FocusOut commits a text field. If a textCommitted handler kept the field open, end
        // returns false while open_ is still set, and the event is swallowed.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A list's own popup and a switch to another application do not end the edit.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
            !end(EditEnd::FocusOut, qobject_cast<QLineEdit*>(open_.data()) != nullptr) && open_) {
            // Kept open: the field has the focus back and keeps its selection.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace radio::gui
