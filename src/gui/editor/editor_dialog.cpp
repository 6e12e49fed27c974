// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor/editor_dialog.h"

#include "core/texts.h"
#include "gui/editor/editor_registry.h"
#include "gui/editor/keyboard_focus.h"
#include "gui/editor/modal_window.h"
#include "gui/editor/rule_field.h"
#include "gui/grid/grid_edit_controller.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace radio::gui {

ModalEditor::ModalEditor(AppState& state, Prompter& prompter, QWidget* owner, const char* name)
    : QDialog(owner), state_(state), prompter_(prompter) {
    // The object name is the key name the caller gives for this dialog.
    setObjectName(name);
    setModalTitleBar(*this);
    setWindowIcon(QIcon(":/icons/radioprog.svg"));
    makeAccessible(*this);
}

void ModalEditor::fitAndCentre() {
    // Without a layout, only adjustSize sizes the window.
    if (layout()) {
        // A fixed size: no window manager offers to maximise it.
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    }
    adjustSize();
    if (const QScreen* s = screen()) {
        // Centres on the dialog's own screen, not over its owner. For example, screen centre
        // (960,540) and a 400×300 dialog, whose rect centre is (199,149), give a top-left of
        // (761,391).
        move(s->availableGeometry().center() - rect().center());
    }
}

void ModalEditor::show(const std::vector<Notice>& notices) {
    // After silenceMessages, notices are dropped without a message box.
    if (!silenced_) {
        showNotices(prompter_, state_.settings.softName, notices);
    }
}

RuleField* ModalEditor::ruleField(const FieldRule& rule, const QString& name, QWidget* parent) {
    // The field asks for the language and passes notices through this dialog at the time it needs
    // them, so a later change of language or a later silencing takes effect.
    auto* field = new RuleField(
        rule, [this] { return lang(); }, [this](const std::vector<Notice>& n) { show(n); },
        parent ? parent : this);
    field->setObjectName(name);
    return field;
}

void ModalEditor::keyPressEvent(QKeyEvent* event) {
    // Takes both the main Return key and the keypad Enter.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A button that takes Enter itself (an auto-default one) never gets here.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
            // A focused button is clicked, so its clicked handler runs, OK's included.
            button->click();
        } else {
            focusNextChild();
        }
        // The event is accepted so QDialog does not handle Enter itself.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

EditorDialog::EditorDialog(EditorContext& context, const char* name)
    : ModalEditor(context.state, context.prompter, context.owner, name), label_(context.label) {
    setModal(true);
}

QBoxLayout* EditorDialog::buttonRow(const char* okName, const char* cancelName) {
    ok_ = new QPushButton(this);
    ok_->setObjectName(okName);
    cancel_ = new QPushButton(this);
    cancel_->setObjectName(cancelName);
    for (QPushButton* button : {ok_, cancel_}) {
        // No default button: Enter presses only the button that has the focus.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(ok_, &QPushButton::clicked, this, &EditorDialog::ok);
    // Escape and the close box also reject, through QDialog.
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    // The stretch pushes both buttons to the right edge.
    row->addStretch(1);
    row->addWidget(ok_);
    row->addWidget(cancel_);
    return row;
}

void EditorDialog::commitBeforeOk(GridEditController& editing) {
    // Only the pointer is kept, so the controller must outlive any OK of this dialog.
    gridEdits_.push_back(&editing);
}

void EditorDialog::ok() {
    // OK by its shortcut leaves an open editor without taking the focus: commit it first.
    for (GridEditController* editing : gridEdits_) {
        editing->finish();
    }
    // An editor still open means its owner refused the text, so OK stops and the dialog stays
    // open.
    if (std::any_of(gridEdits_.begin(), gridEdits_.end(),
                    [](const GridEditController* editing) { return editing->isOpen(); })) {
        return;
    }
    // okToSave shows its own messages. When it returns false, nothing is saved and the dialog
    // stays.
    if (okToSave()) {
        editImage([this](RadioImage& image) { saveToImage(image); });
        accept();
    }
}

int EditorDialog::run() {
    // The buttons exist only if buttonRow was called, and their captions follow each run's
    // language.
    if (ok_) {
        ok_->setText(QString::fromStdString(text(1102, lang())));
        cancel_->setText(QString::fromStdString(text(1103, lang())));
    }
    // Retranslating first means lists already hold their entries when loading selects an index in
    // them.
    retranslate();
    // Data is reloaded at every opening, so Cancel discards edits simply by not saving.
    loadFromImage(state().image());
    // The size is fitted last, because captions and loaded values decide the widths.
    fitAndCentre();
    return exec();
}

void EditorDialog::editImage(const std::function<void(RadioImage&)>& change) {
    // A dialog's data is not in the channel grid: no view is refilled, as before the history.
    state().edit(label_, change);
}

} // namespace radio::gui
