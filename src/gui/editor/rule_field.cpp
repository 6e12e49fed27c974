// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor/rule_field.h"

#include "gui/editor/rule_typing.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

namespace radio::gui {

RuleField::RuleField(const FieldRule& rule, std::function<int()> lang, Show show, QWidget* parent)
    : QLineEdit(parent), rule_(&rule), lang_(std::move(lang)), show_(std::move(show)) {
    // Every character must pass the rule: no pasting by menu or drop, no input method.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setRule(rule);
    connect(this, &QLineEdit::textChanged, this, &RuleField::correct);
}

void RuleField::setRule(const FieldRule& rule) {
    rule_ = &rule;
    // QLineEdit's limit cuts texts set by the program too; typing keeps to the rule's anyway.
    constexpr int NoLimit = 32767; // QLineEdit's own default
    setMaxLength(rule.maxLength && !rule.storedTextStands ? int(rule.maxLength) : NoLimit);
}

void RuleField::correct() {
    if (!rule_->change) {
        return;
    }
    if (const auto corrected = rule_->change(text().toStdString())) {
        setText(QString::fromStdString(*corrected));
        setCursorPosition(int(text().size()));
    }
}

bool RuleField::commit() {
    if (committing_) {
        return true;
    }
    if (rule_->storedTextStands && !isModified()) {
        return true; // a stored text the user has not edited (setText() clears the flag)
    }
    committing_ = true;
    const RuleOutcome outcome = rule_->committed(text().toStdString(), lang_ ? lang_() : 0);
    const QString result = QString::fromStdString(outcome.text);
    if (!outcome.refused && result != text()) {
        setText(result);
    }
    if (show_ && !outcome.notices.empty()) {
        show_(outcome.notices);
    }
    if (outcome.refused && restoresFocusText_) {
        setText(focusText_);
    }
    committing_ = false;
    if (!outcome.refused) {
        emit committed(text());
    }
    return !outcome.refused;
}

void RuleField::keyPressEvent(QKeyEvent* event) {
    if (rule_->arrow && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        setText(
            QString::fromStdString(rule_->arrow(text().toStdString(), event->key() == Qt::Key_Up)));
        event->accept();
        return;
    }
    if (restoresFocusText_ && event->key() == Qt::Key_Escape) {
        setText(focusText_);
        selectAll();
        event->accept();
        return;
    }
    if (typeByRule(*this, *rule_, *event)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        event->ignore(); // the dialog's: Enter moves on, Escape cancels
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void RuleField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (!focusKept_) {
        focusText_ = text();
    }
    focusKept_ = false;
    if (selectAllOnFocus_) {
        // After the click that gave the focus has placed the caret.
        QTimer::singleShot(0, this, &QLineEdit::selectAll);
    }
}

void RuleField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Another window or a popup taking the focus for a while is not leaving the field.
    focusKept_ =
        event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    if (!focusKept_) {
        commit();
    }
}

} // namespace radio::gui
