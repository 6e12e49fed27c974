// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/link/frm_emb_msg.h"

#include "gui/editor/editor_registry.h"
#include "gui/editor/modal_window.h"
#include "gui/qt_text.h"
#include "link/radio_identity.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace radio::gui {
namespace {

// Wide enough for sixteen characters of the ESN.
constexpr int FieldWidth = 190;

} // namespace

// engine_ is the clone engine from the editor context. This dialog registers as its listener for
// its whole life, so cloneExit and cloneError reach it.
FrmEmbMsg::FrmEmbMsg(EditorContext& context)
    : EditorDialog(context, "frmEmbMsg"), engine_(context.engine) {
    setNoWindowIcon(*this);
    frame1_ = new QGroupBox(this);
    frame1_->setObjectName("Frame1");
    auto* grid = new QGridLayout(frame1_);
    const auto& rows = identityFields();
    // remembered_ holds, for each field, the text it had when it last got the focus; Escape
    // restores that text.
    remembered_.resize(rows.size());
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const IdentityField& row = rows[static_cast<std::size_t>(i)];
        auto* label = new QLabel(frame1_);
        label->setObjectName(qs(row.labelControl));
        auto* field = new QLineEdit(frame1_);
        field->setObjectName(qs(row.control));
        // A typedLength of 0 leaves the field without a length limit.
        if (row.typedLength != 0) {
            field->setMaxLength(static_cast<int>(row.typedLength));
        }
        field->setAlignment(Qt::AlignCenter);
        // The fields start disabled; openServiceMode enables the ones with an identity address.
        field->setEnabled(false);
        field->setMinimumWidth(FieldWidth);
        // The filter gives each field select-all on focus and restore on Escape (see eventFilter).
        field->installEventFilter(this);
        label->setBuddy(field);
        grid->addWidget(label, i, 0);
        grid->addWidget(field, i, 1);
        label1_.push_back(label);
        txtMsg_.push_back(field);
    }

    label2_ = new QLabel(this);
    label2_->setObjectName("Label2");
    QFont bold = label2_->font();
    bold.setBold(true);
    label2_->setFont(bold);
    label2_->setStyleSheet("color: #FF8000;");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Command1(0) is Write and Command1(1) is Close. Neither is auto-default, so Enter in a field
    // does not press them.
    for (int i = 0; i < 2; ++i) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        button->setAutoDefault(false);
        buttons->addWidget(button);
        command1_[static_cast<std::size_t>(i)] = button;
    }
    buttons->addStretch(1);
    // Write stays hidden until the service mode opens.
    command1_[0]->hide();
    connect(command1_[0], &QPushButton::clicked, this, &FrmEmbMsg::writeToRadio);
    connect(command1_[1], &QPushButton::clicked, this, &FrmEmbMsg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame1_);
    layout->addWidget(label2_);
    layout->addLayout(buttons);

    // A shortcut sees the key before the focused control does.
    auto* service = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Q), this);
    connect(service, &QShortcut::activated, this, &FrmEmbMsg::openServiceMode);

    // Listening starts last, once every widget the callbacks touch exists.
    engine_.addListener(this);
}

// Unregistering first means a cancelled transfer reports nothing to a window being destroyed. The
// destructor then stops any running transfer and sets storeRead back on, which loadFromImage
// turned off, so later transfers take their reads into the image again.
FrmEmbMsg::~FrmEmbMsg() {
    engine_.removeListener(this);
    if (engine_.isRunning()) {
        engine_.cancel();
    }
    engine_.storeRead = true;
}

void FrmEmbMsg::retranslate() {
    setWindowTitle(qpick(lang(), "Embedded Message", "嵌入信息"));
    const auto& rows = identityFields();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        label1_[i]->setText(qs(rows[i].caption.in(lang())));
    }
    command1_[0]->setText(qpick(lang(), "&Write", "写入(&W)"));
    command1_[1]->setText(qpick(lang(), "&Close", "退出(&C)"));
}

void FrmEmbMsg::loadFromImage(const RadioImage&) {
    // Until this opening's read completes the fields show nothing of an earlier transfer.
    const auto& rows = identityFields();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Fields with a reported state member show InitialVersion until the read replaces it; the
        // others are blanked.
        txtMsg_[i]->setText(rows[i].reported ? InitialVersion : "");
    }
    label2_->clear();
    // The longer reply budget the radio needs for these blocks; it stays for later transfers.
    engine_.tickCountMax = IdentityReadPolls;
    // The radio's identity is shown, not taken into the image the user is editing.
    engine_.storeRead = false;
    // A read of the identity blocks starts each time the dialog loads.
    transfer(CloneRead);
}

// The engine's direction and block range are set before start; stepData and stepExit limit the run
// to the identity blocks.
void FrmEmbMsg::transfer(int mode) {
    engine_.cloneMode = mode;
    engine_.stepData = IdentityBlocks.first;
    engine_.stepExit = IdentityBlocks.last;
    // A port that does not open has been reported by the engine: no transfer runs, so no
    // progress text is shown either.
    if (engine_.start(portToOpen(state().settings))) {
        label2_->setText(mode == CloneRead ? "Reading ESN" : "Writing ESN");
    }
}

// After a read, a field with a reported member takes that member's value from the application
// state. The others are decoded from the blocks just read at their address. After a write, only
// the status line changes.
void FrmEmbMsg::cloneExit(int mode) {
    if (mode == CloneRead) {
        label2_->clear();
        const auto& rows = identityFields();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            txtMsg_[i]->setText(
                qs(rows[i].reported
                       ? state().*rows[i].reported
                       : identityTextUtf8(identityText(engine_.readBlocks(), *rows[i].address))));
        }
    } else if (mode == CloneWrite) {
        label2_->setText(qpick(lang(), "Write Successful!", "写入成功！"));
    }
}

// A failed read and a failed write show the same message.
void FrmEmbMsg::cloneError() {
    label2_->setText(qpick(lang(), "Connection Fail!", "通讯出错!"));
}

void FrmEmbMsg::openServiceMode() {
    // A second Alt+Q does nothing, so the frame is not widened twice.
    if (serviceMode_) {
        return;
    }
    serviceMode_ = true;
    const auto& rows = identityFields();
    QLineEdit* first = nullptr;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Only fields with an identity address become editable, and the first of them gets the
        // focus.
        if (rows[i].address) {
            txtMsg_[i]->setEnabled(true);
            first = first ? first : txtMsg_[i];
        }
    }
    // The frame, and the window with it, widen by the Write button's width.
    frame1_->setMinimumWidth(frame1_->width() + command1_[0]->sizeHint().width());
    command1_[0]->show();
    first->setFocus();
    // adjustSize lets the window grow to the frame's new minimum width.
    adjustSize();
}

// The field's text is checked as UTF-32 code points. firstUnstorable gives the index of the first
// code point that cannot be stored, or npos. For example, a bad character at index 3 produces a
// warning naming the field's caption and text[3], and moves the focus to that field.
bool FrmEmbMsg::storable(std::size_t index) {
    const QList<uint> codes = txtMsg_[index]->text().toUcs4();
    const std::u32string text(codes.begin(), codes.end());
    const std::size_t bad = firstUnstorable(text);
    if (bad == std::u32string::npos) {
        return true;
    }
    prompter().ask({PromptIcon::Warning, PromptButtons::Ok, PromptAnswer::Ok,
                    state().settings.softName,
                    unstorableText(lang(), identityFields()[index].caption.in(lang()), text[bad])});
    txtMsg_[index]->setFocus();
    return false;
}

void FrmEmbMsg::writeToRadio() {
    // A Write pressed while a transfer runs is ignored.
    if (engine_.isRunning()) {
        return;
    }
    const auto& rows = identityFields();
    // Every editable field is checked before anything changes, so one refused text leaves the
    // state, the image and the radio untouched.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].address && !storable(i)) {
            return;
        }
    }
    const auto wide = [](const QString& text) {
        const QList<uint> codes = text.toUcs4();
        return std::u32string(codes.begin(), codes.end());
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Fields that also have a reported member update the application state, so the next read
        // shows the written text for them.
        if (rows[i].address && rows[i].reported) {
            state().*rows[i].reported = txtMsg_[i]->text().toStdString();
        }
    }
    // All addressed fields are written into the image inside a single editImage call. This happens
    // before the transfer, so the write sends the new texts.
    editImage([&](RadioImage& image) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].address) {
                writeIdentityText(image, *rows[i].address, wide(txtMsg_[i]->text()));
            }
        }
    });
    transfer(CloneWrite);
}

void FrmEmbMsg::reject() {
    // Closing stops a running transfer silently.
    if (engine_.isRunning()) {
        engine_.cancel();
    }
    EditorDialog::reject();
}

bool FrmEmbMsg::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    // Only the identity fields get this handling; other watched objects go straight to the base
    // filter.
    const auto found = std::find(txtMsg_.begin(), txtMsg_.end(), field);
    if (!field || found == txtMsg_.end()) {
        return EditorDialog::eventFilter(watched, event);
    }
    QString& remembered = remembered_[static_cast<std::size_t>(found - txtMsg_.begin())];
    if (event->type() == QEvent::FocusIn) {
        // The text at focus-in is what Escape restores, not the text the dialog opened with.
        remembered = field->text();
        // After the click that brought the focus, which would place the cursor.
        QTimer::singleShot(0, field, &QLineEdit::selectAll);
    } else if (event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Escape is consumed here, so it restores the field without also closing the dialog.
        field->setText(remembered);
        field->selectAll();
        return true;
    }
    return EditorDialog::eventFilter(watched, event);
}

} // namespace radio::gui
