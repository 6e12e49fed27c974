// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/shell/frm_clone.h"

#include "core/texts.h"
#include "gui/editor/keyboard_focus.h"
#include "gui/editor/modal_window.h"
#include "gui/grid/grid.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace radio::gui {
namespace {

// Window geometry in twips: a fixed tool window, taller in trace mode so the trace shows. The
// heights include the caption and borders of the tool window, about 390 twips.
constexpr int WindowWidth = 4575;
constexpr int WindowHeight = 1830;
constexpr int TraceWindowHeight = 4770;
constexpr int CaptionHeight = 390;

} // namespace

FrmClone::FrmClone(CloneEngine& engine, int lang, QWidget* parent)
    : QDialog(parent), engine_(engine) {
    setObjectName("frmClone");
    makeAccessible(*this);
    setModalTitleBar(*this, Qt::Tool);
    setModal(true);

    const int width = twipsToPixels(this, WindowWidth);
    const int height =
        twipsToPixels(this, (engine_.flagDebug ? TraceWindowHeight : WindowHeight) - CaptionHeight);
    setFixedSize(width, height);

    const int margin = 12;
    prg1_ = new QProgressBar(this);
    prg1_->setObjectName("Prg1");
    prg1_->setRange(0, 100);
    prg1_->setValue(0);
    prg1_->setTextVisible(true);
    prg1_->setGeometry(margin, margin, width - 2 * margin, 22);

    command2_ = new QPushButton(QString::fromStdString(text(1103, lang)), this);
    command2_->setObjectName("Command2");
    const QSize button = command2_->sizeHint().expandedTo(QSize(96, 28));
    command2_->setGeometry((width - button.width()) / 2, margin + 22 + 16, button.width(),
                           button.height());
    connect(command2_, &QPushButton::clicked, this, &FrmClone::reject);

    text1_ = new QPlainTextEdit(this);
    text1_->setObjectName("Text1");
    text1_->setReadOnly(true);
    text1_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    const int traceTop = command2_->geometry().bottom() + margin;
    text1_->setGeometry(margin, traceTop, width - 2 * margin, height - traceTop - margin);
    text1_->setVisible(engine_.flagDebug);

    engine_.addListener(this);
}

FrmClone::~FrmClone() {
    engine_.removeListener(this);
    if (engine_.isRunning()) {
        engine_.cancel();
    }
}

bool FrmClone::run(const std::string& portName) {
    if (const Status started = engine_.start(portName); !started) {
        return false;
    }
    // Another holder of the engine may already have ended the transfer.
    if (closing_) {
        return true;
    }
    exec();
    return true;
}

void FrmClone::reject() {
    if (closing_) {
        QDialog::reject();
        return;
    }
    // Cancel and the close box stop the transfer at once; nothing is reported.
    closing_ = true;
    engine_.cancel();
    QDialog::reject();
}

void FrmClone::cloneProgress(int percent) {
    prg1_->setValue(percent);
}

void FrmClone::cloneCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

void FrmClone::cloneTrace(const std::string& line) {
    text1_->appendPlainText(QString::fromStdString(line));
}

void FrmClone::cloneClosed() {
    closing_ = true;
    done(QDialog::Accepted);
}

} // namespace radio::gui
