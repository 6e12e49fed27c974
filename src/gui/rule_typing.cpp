#include "gui/rule_typing.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace radio::gui {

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
    if (key.matches(QKeySequence::Paste)) {
        return true;
    }
    const QString typed = key.text();
    if (typed.isEmpty()) {
        return false; // caret movement and the like
    }
    const QList<uint> codes = typed.toUcs4();
    if (codes.size() != 1 || (key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) ||
        codes.front() < 0x20) {
        return true; // control characters: copy, undo and the like
    }
    const std::string current = field.text().toStdString();
    const bool selected = field.hasSelectedText();
    // What is typed replaces the selection; a stored text longer than the limit is not
    // lengthened either.
    if (rule.maxLength &&
        field.text().size() - field.selectedText().size() >= qsizetype(rule.maxLength)) {
        return true;
    }
    if (const auto accepted = rule.accepts(current, selected, codes.front())) {
        const char32_t c = *accepted;
        field.insert(QString::fromUcs4(&c, 1));
    }
    return true;
}

} // namespace radio::gui
