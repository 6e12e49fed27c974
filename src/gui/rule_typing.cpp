#include "gui/rule_typing.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace radio::gui {
namespace {

// Types one character: true when the field took it.
bool typeCharacter(QLineEdit& field, const FieldRule& rule, char32_t c) {
    if (c < 0x20) {
        return false;
    }
    const bool selected = field.hasSelectedText();
    // What is typed replaces the selection; a stored text longer than the limit is not
    // lengthened either.
    if (rule.maxLength &&
        field.text().size() - field.selectedText().size() >= qsizetype(rule.maxLength)) {
        return false;
    }
    if (const auto accepted = rule.accepts(field.text().toStdString(), selected, c)) {
        const char32_t typed = *accepted;
        field.insert(QString::fromUcs4(&typed, 1));
        return true;
    }
    return false;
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
    typeCharacter(field, rule, codes.front());
    return true;
}

void typeTextByRule(QLineEdit& field, const FieldRule& rule, const QString& text) {
    for (const char32_t c : text.toUcs4()) {
        typeCharacter(field, rule, c);
    }
}

} // namespace radio::gui
