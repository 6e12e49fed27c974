// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor/rule_typing.h"

#include "core/rule_typing.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace radio::gui {
namespace {

// Types text at the caret, over the selection, as keys typed one by one: the field's own text
// stays as it is where the rule takes nothing, and a correction of the rule shows as it would
// after the key that caused it.
void typeText(QLineEdit& field, const FieldRule& rule, const QString& text) {
    QString keys;
    for (const QChar c : text) {
        if (c.unicode() >= 0x20) {
            keys += c; // a control character types nothing
        }
    }
    const QString shown = field.text();
    const qsizetype start =
        field.hasSelectedText() ? field.selectionStart() : field.cursorPosition();
    const qsizetype selected = field.hasSelectedText() ? field.selectedText().size() : 0;
    const TypingField at{shown.left(start).toStdString(), shown.mid(start, selected).toStdString(),
                         shown.mid(start + selected).toStdString()};
    const TypedText typed =
        typeThroughRule(rule, keys.toStdString(), TypingPolicy{.corrects = true}, at);
    if (typed.taken.empty()) {
        return;
    }
    if (!typed.corrected) {
        field.insert(QString::fromStdString(typed.taken));
        return;
    }
    field.setText(QString::fromStdString(typed.text));
    field.setCursorPosition(int(QString::fromStdString(typed.text.substr(0, typed.caret)).size()));
}

} // namespace

bool typeByRule(QLineEdit& field, const FieldRule& rule, const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return false;
    default:
        break;
    }
    if (key.matches(QKeySequence::Copy) || key.matches(QKeySequence::Cut)) {
        return false; // they take out or copy what is there, which the rule has already seen
    }
    if (key.matches(QKeySequence::Paste)) {
        if (!field.isReadOnly()) {
            typeTextByRule(field, rule, QGuiApplication::clipboard()->text());
        }
        return true;
    }
    const QString typed = key.text();
    if (typed.isEmpty()) {
        return false; // caret movement and the like
    }
    const QList<uint> codes = typed.toUcs4();
    if (codes.size() != 1 || (key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        return true; // control characters: undo and the like
    }
    typeText(field, rule, typed);
    return true;
}

void typeTextByRule(QLineEdit& field, const FieldRule& rule, const QString& text) {
    typeText(field, rule, text);
}

} // namespace radio::gui
