/*
 * Builds the shared modal editor around three calls a subclass supplies. The constructor sets the
 * title bar, icon and modality. buttonRow makes OK and Cancel and wires OK to check, save and
 * accept in that order. run captions the buttons, calls retranslate and then loadFromImage, fixes
 * the size, centres the dialog and runs it. A subclass must call buttonRow before run for the
 * buttons to get captions. okButton and cancelButton read the pointers that buttonRow sets.
 */
#include "gui/editor_dialog.h"

#include "core/texts.h"
#include "gui/editor_registry.h"
#include "gui/modal_window.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QScreen>

namespace radio::gui {

EditorDialog::EditorDialog(EditorContext& context, const char* name)
    : QDialog(context.owner), state_(context.state), prompter_(context.prompter),
      label_(context.label) {
    setObjectName(name);
    setModalTitleBar(*this);
    setWindowIcon(QIcon(":/icons/radioprog.svg"));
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
    // OK first asks okToSave. The whole saveToImage then runs inside one editImage call, so the
    // save is one undoable step. Only after that does accept close the dialog. When okToSave
    // refuses, the dialog stays open and nothing is written.
    connect(ok_, &QPushButton::clicked, this, [this] {
        if (okToSave()) {
            editImage([this](RadioImage& image) { saveToImage(image); });
            accept();
        }
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok_);
    row->addWidget(cancel_);
    return row;
}

int EditorDialog::run() {
    // ok_ is still null when the subclass built no button row. Then the captions are skipped, and
    // cancel_ is only touched together with ok_.
    if (ok_) {
        ok_->setText(QString::fromStdString(text(1102, lang())));
        cancel_->setText(QString::fromStdString(text(1103, lang())));
    }
    retranslate();
    loadFromImage(state_.image());
    if (layout()) {
        // A fixed size: no window manager offers to maximise it.
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    }
    // The size is taken after loading, so it fits the captions and values just put in.
    adjustSize();
    if (const QScreen* s = screen()) {
        // This places the dialog's centre on the centre of the screen's available area. For
        // example, with an area centre of (960,520) and a 400x300 dialog whose rect centre is
        // (199,149), the dialog moves to (761,371).
        move(s->availableGeometry().center() - rect().center());
    }
    return exec();
}

void EditorDialog::editImage(const std::function<void(RadioImage&)>& change) {
    // A dialog's data is not in the channel grid: no view is refilled, as before the history.
    state_.edit(label_, change);
}

void EditorDialog::show(const std::vector<Notice>& notices) {
    showNotices(prompter_, state_.settings.softName, notices);
}

void EditorDialog::keyPressEvent(QKeyEvent* event) {
    // Both Return and the keypad Enter are handled here. The event is accepted, so QDialog's
    // default-button handling never sees it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
            button->click();
        } else {
            focusNextChild();
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace radio::gui
