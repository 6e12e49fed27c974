// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/message_box_prompter.h"

#include "gui/editor/keyboard_focus.h"
#include "gui/editor/modal_window.h"
#include "gui/editor/screen_fit.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <utility>
#include <vector>

namespace radio::gui {
namespace {

// Maps one answer to the single standard button with the same meaning; the return after the switch
// only runs for a value outside the five enumerators and gives Ok.
QMessageBox::StandardButton buttonOf(PromptAnswer answer) {
    switch (answer) {
    case PromptAnswer::Ok:
        return QMessageBox::Ok;
    case PromptAnswer::Cancel:
        return QMessageBox::Cancel;
    case PromptAnswer::Yes:
        return QMessageBox::Yes;
    case PromptAnswer::No:
        return QMessageBox::No;
    case PromptAnswer::Retry:
        return QMessageBox::Retry;
    }
    return QMessageBox::Ok;
}

// Maps a button set to OR-ed standard button flags, e.g. YesNoCancel becomes Yes | No | Cancel; a
// value outside the enumerators falls back to a lone Ok.
QMessageBox::StandardButtons buttonsOf(PromptButtons buttons) {
    switch (buttons) {
    case PromptButtons::Ok:
        return QMessageBox::Ok;
    case PromptButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case PromptButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Maps the prompt's icon to the message box icon, falling back to no icon for a value outside the
// enumerators.
QMessageBox::Icon iconOf(PromptIcon icon) {
    switch (icon) {
    case PromptIcon::None:
        return QMessageBox::NoIcon;
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::Warning:
        return QMessageBox::Warning;
    case PromptIcon::Critical:
        return QMessageBox::Critical;
    case PromptIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// The answer a box closed without a button click gives (Escape, the close box).
PromptAnswer escapeAnswer(PromptButtons buttons) {
    // Only the Ok and YesNo sets lack a Cancel button; OkCancel, YesNoCancel and RetryCancel all
    // contain Cancel, so closing those counts as Cancel.
    switch (buttons) {
    case PromptButtons::Ok:
        return PromptAnswer::Ok;
    case PromptButtons::YesNo:
        return PromptAnswer::No;
    default:
        return PromptAnswer::Cancel;
    }
}

} // namespace

PromptAnswer MessageBoxPrompter::ask(const Prompt& prompt) {
    // A window that is modal at the moment takes precedence; otherwise the main window is used,
    // and the QPointer reads null once that window is destroyed, which leaves the box without a
    // parent.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent) {
        parent = mainWindow_;
    }
    // A box without a title of its own shows the application's name.
    const QString title = prompt.title.empty() ? QApplication::applicationName()
                                               : QString::fromStdString(prompt.title);
    QMessageBox box(iconOf(prompt.icon), title, QString::fromStdString(prompt.text),
                    buttonsOf(prompt.buttons), parent);
    box.setDefaultButton(buttonOf(prompt.defaultButton));
    // Plain text keeps characters such as < and & in the prompt from being read as rich text
    // markup.
    box.setTextFormat(Qt::PlainText);
    // An action's button does its work and asks the question again.
    std::vector<std::pair<QAbstractButton*, const PromptAction*>> actions;
    for (const PromptAction& action : prompt.actions) {
        QPushButton* button =
            box.addButton(QString::fromStdString(action.label), QMessageBox::ActionRole);
        // Names run from cmdAction0 upward because the index is taken before the pair is added, so
        // the third action's button is cmdAction2.
        button->setObjectName(QStringLiteral("cmdAction%1").arg(actions.size()));
        // The pointer refers to an element of prompt.actions, which stays alive for the whole of
        // this call.
        actions.emplace_back(button, &action);
    }
    // Fitting the title, placing focus and keeping the box on screen happen once, before the first
    // exec; later showings after an action reuse the same box as it is.
    fitTitle(box);
    showFocusFromOpening(box);
    keepOnScreen(box);
    // A click on an action button closes the box too, but it does not yield one of the standard
    // codes handled below, so the loop that follows checks which button was clicked.
    int result = box.exec();
    // Each pass looks for the clicked button among the action buttons; when it finds one it runs
    // the action and shows the box again. The loop ends once the box closes any other way, and its
    // last exec result is the answer.
    for (bool again = true; again;) {
        again = false;
        for (const auto& [button, action] : actions) {
            if (box.clickedButton() == button) {
                action->run();
                // The prompt's default button is set again before each reopening, because the
                // action button just pressed may otherwise become the box's default.
                box.setDefaultButton(buttonOf(prompt.defaultButton));
                result = box.exec();
                again = true;
                break;
            }
        }
    }
    switch (result) {
    case QMessageBox::Ok:
        return PromptAnswer::Ok;
    case QMessageBox::Cancel:
        return PromptAnswer::Cancel;
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    case QMessageBox::Retry:
        return PromptAnswer::Retry;
    default:
        // Any code other than the five standard buttons, such as a close without a button, gets
        // the set's implied answer, e.g. No for a YesNo box.
        return escapeAnswer(prompt.buttons);
    }
}

} // namespace radio::gui
