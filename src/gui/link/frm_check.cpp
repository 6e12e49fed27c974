// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/link/frm_check.h"

#include "core/file_io.h"
#include "gui/editor/dialogs.h"
#include "gui/editor/keyboard_focus.h"
#include "gui/editor/modal_window.h"
#include "gui/qt_text.h"
#include "qtlink/check_connection.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace radio::gui {

// A cancelled file dialog saves nothing and says nothing. The trace text is written to the chosen
// file as a whole, and a failed save shows its error in a warning with only an Ok button.
void saveTraceAs(const TransferTrace& trace, Dialogs& dialogs, Prompter& prompter,
                 QWidget* parent, int lang) {
    const std::optional<QString> chosen =
        dialogs.saveFileName(parent, QStringLiteral("radioprog-trace.txt"),
                             qpick(lang, "Text Files (*.txt)", "文本文件 (*.txt)"),
                             {qpick(lang, "Save Trace", "保存传输记录"), QStringLiteral("txt")});
    if (!chosen) {
        return;
    }
    if (Status saved = saveFile(chosen->toStdString(), trace.text()); !saved) {
        prompter.ask(Prompt{PromptIcon::Warning, PromptButtons::Ok, PromptAnswer::Ok, "",
                            saved.error()});
    }
}

// port_ is taken from the settings once, when the dialog is made, so every check in this window
// uses that port even if the settings change meanwhile.
FrmCheck::FrmCheck(const AppState& state, Prompter& prompter, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), state_(state), prompter_(prompter), dialogs_(dialogs),
      port_(portToOpen(state.settings)) {
    const int lang = state.lang();
    setObjectName("frmCheck");
    setModal(true);
    setModalTitleBar(*this);
    setWindowTitle(qpick(lang, "Check Connection", "检查连接"));

    portLabel_ = new QLabel(this);
    portLabel_->setObjectName("lblPort");
    portLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // An empty port name shows a placeholder instead of leaving the label blank after its prefix.
    portLabel_->setText(qpick(lang, "Port: ", "端口：") +
                        (port_.empty() ? qpick(lang, "(none chosen)", "（未选择）") : qs(port_)));
    report_ = new QPlainTextEdit(this);
    report_->setObjectName("txtReport");
    report_->setReadOnly(true);
    auto* reportLabel = new QLabel(qpick(lang, "What the check &found:", "检查结果(&F)："), this);
    reportLabel->setObjectName("lblReport");
    reportLabel->setBuddy(report_);
    // Room for the report's lines without a scroll bar at the usual font.
    report_->setMinimumSize(fontMetrics().averageCharWidth() * 70, fontMetrics().height() * 10);

    again_ = new QPushButton(qpick(lang, "Check &Again", "重新检查(&A)"), this);
    again_->setObjectName("cmdCheck");
    save_ = new QPushButton(qpick(lang, "&Save Trace...", "保存传输记录(&S)..."), this);
    save_->setObjectName("cmdSaveTrace");
    close_ = new QPushButton(qpick(lang, "&Close", "关闭(&C)"), this);
    close_->setObjectName("cmdClose");
    // Close is the default button, so Enter closes the window instead of starting another check.
    close_->setDefault(true);
    connect(again_, &QPushButton::clicked, this, &FrmCheck::check);
    connect(save_, &QPushButton::clicked, this,
            [this] { saveTraceAs(trace_, dialogs_, prompter_, this, state_.lang()); });
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(again_);
    buttons->addWidget(save_);
    buttons->addStretch(1);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(portLabel_);
    layout->addWidget(reportLabel);
    layout->addWidget(report_, 1);
    layout->addLayout(buttons);
    // Save stays disabled until a check has filled the trace.
    save_->setEnabled(false);
    makeAccessible(*this);
}

int FrmCheck::run() {
    // The first check is queued with a zero timer, so it runs once exec's event loop is running
    // and the window is shown, instead of blocking before the window appears.
    QTimer::singleShot(0, this, &FrmCheck::check);
    close_->setFocus();
    return exec();
}

// Runs synchronously. Both buttons are disabled during the check, so Check Again cannot start a
// second check and Save cannot run on a partial trace.
void FrmCheck::check() {
    again_->setEnabled(false);
    save_->setEnabled(false);
    report_->setPlainText(qpick(state_.lang(), "Checking ", "正在检查 ") + qs(port_) + " ...");
    // The wait cursor covers only the blocking checkConnection call and is restored right after
    // it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // checkConnection fills trace_ and returns the result kept in result_. That result is then
    // turned into the report's plain words.
    result_ = checkConnection(state_, port_, &trace_);
    QApplication::restoreOverrideCursor();
    report_->setPlainText(qs(connectionCheckText(state_.lang(), *result_)));
    again_->setEnabled(true);
    save_->setEnabled(true);
}

} // namespace radio::gui
