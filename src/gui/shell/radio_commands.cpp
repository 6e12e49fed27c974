// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/shell/radio_commands.h"

#include "channels/channel_rows.h"
#include "core/backup.h"
#include "core/texts.h"
#include "fleet/radio_history.h"
#include "gui/link/frm_check.h"
#include "gui/shell/frm_clone.h"

#include <QApplication>

#include <QtGlobal>

#include <chrono>

namespace radio::gui {

RadioCommands::RadioCommands(AppState& state, Prompter& prompter, Dialogs& dialogs,
                             CloneEngine& engine, Window window)
    : state_(state), prompter_(prompter), dialogs_(dialogs), engine_(engine),
      window_(std::move(window)) {
    engine_.addListener(this);
}

RadioCommands::~RadioCommands() {
    engine_.removeListener(this);
}

void RadioCommands::read() {
    const PromptAnswer answer =
        prompter_.ask({PromptIcon::Question, PromptButtons::OkCancel, PromptAnswer::Ok,
                       state_.settings.softName, state_.text(1601) + "\n" + state_.text(1602)});
    if (answer != PromptAnswer::Ok) {
        return;
    }
    state_.radioReadActive = true;
    runTransfer(CloneRead);
    state_.radioReadActive = false;
}

void RadioCommands::prepareWrite() {
    window_.setCurrentChannel();
}

void RadioCommands::write(bool ask) {
    prepareWrite();
    if (ask && prompter_.ask({PromptIcon::Question, PromptButtons::OkCancel, PromptAnswer::Ok,
                              state_.settings.softName,
                              state_.text(1603) + "\n" + state_.text(1602)}) != PromptAnswer::Ok) {
        return;
    }
    runTransfer(CloneWrite);
}

void RadioCommands::runTransfer(int cloneMode) {
    engine_.cloneMode = cloneMode;
    engine_.stepData = WholeImage.first;
    engine_.stepExit = WholeImage.last;
    // Only this write is verified: the ESN dialog's transfers on the same engine are not.
    engine_.verifyAfterWrite = cloneMode == CloneWrite && state_.settings.verifyAfterWrite;
    // The radio's image becomes the user's (the ESN dialog only looks at its blocks).
    engine_.storeRead = true;
    FrmClone window(engine_, state_.lang(), window_.parent);
    running_ = true;
    completed_ = failed_ = false;
    const std::string port = portToOpen(state_.settings);
    // Every frame is kept, so that a failure can be sent to support as it happened.
    trace_.begin(state_.settings, port,
                 cloneMode == CloneWrite
                     ? (engine_.verifyAfterWrite ? "verified write" : "write")
                     : "read");
    engine_.addListener(&trace_);
    engine_.failureActions = {
        {std::string(pick(state_.lang(), "&Save Trace...", "保存传输记录(&S)...")), [this, port] {
             trace_.end("Connection Fail!\n" + connectionFailureText(0, engine_.lastFailure(),
                                                                    port, engine_.stallTime));
             QWidget* parent = QApplication::activeModalWidget();
             saveTraceAs(trace_, dialogs_, prompter_, parent ? parent : window_.parent,
                         state_.lang());
         }}};
    const std::time_t started = std::time(nullptr);
    const auto clock = std::chrono::steady_clock::now();
    const bool ran = window.run(port);
    engine_.failureActions.clear();
    engine_.removeListener(&trace_);
    running_ = false;
    engine_.verifyAfterWrite = false;
    if (cloneMode == CloneWrite) {
        keepWrite(port, started,
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - clock).count(),
                  ran);
    }
    // However the write ended (a failure, Cancel, the close box), a radio that took some of
    // its blocks is not fit to use until written again.
    if (engine_.radioPartlyWritten()) {
        say(partlyWrittenText(state_.lang(), engine_.blocksWritten()), PromptIcon::Critical);
    }
    if (engine_.verifyFailed()) {
        say(verifyFailedText(state_.lang(), engine_.verifyResult(), engine_.verifyMismatches()),
            PromptIcon::Critical);
    }
}

void RadioCommands::cloneExit(int mode) {
    // The ESN dialog's transfers on the same engine are the dialog's to report: they bring no
    // new image, so no backup, refresh, snapshot or step, and no message of ours.
    if (!running_) {
        return;
    }
    if (mode == CloneRead) {
        keepBackup();
        makeImageAsShown(state_);
        window_.refreshData();
        // One step with the refresh's repairs, which do not count as changes against the
        // snapshot either.
        state_.recordStep({"Read from Radio", "从对讲机读取"});
        state_.takeSnapshot();
        say(std::string(pick(state_.lang(), "Reading Complete!", "读取完成!")));
    } else if (mode == CloneWrite) {
        completed_ = true;
        say(std::string(pick(state_.lang(), "Write Successful!", "写入成功！")));
    }
}

void RadioCommands::keepBackup() {
    const SavedBackup backup = saveBackup(state_.image(), engine_.radioEsn());
    const std::string text = backupText(state_.lang(), backup);
    if (window_.showStatus) {
        window_.showStatus(text);
    }
    if (!backup.status) {
        say(text, PromptIcon::Warning);
    }
}

void RadioCommands::keepWrite(const std::string& port, std::time_t started, double seconds,
                              bool ran) {
    SingleWrite write;
    write.port = port;
    if (state_.currentFileName != UntitledFileName) {
        write.file = state_.currentFileName;
    }
    write.time = started;
    write.seconds = seconds;
    write.completed = completed_;
    // Stopped by the window's Cancel or close box rather than by a failed exchange.
    write.cancelled = ran && !completed_ && !failed_ && !engine_.aborted();
    if (!ran) {
        write.message = pick(state_.lang(), "The port could not be opened.", "无法打开端口。");
    }
    if (Status kept = saveReportToHistory(singleWriteReport(engine_, write, state_.lang()));
        !kept) {
        qWarning("The write is not kept in the radio history: %s", kept.error().c_str());
    }
}

void RadioCommands::say(const std::string& text, PromptIcon icon) {
    // These messages carry no title of their own: the window shows the application's name.
    prompter_.ask({icon, PromptButtons::Ok, PromptAnswer::Ok, {}, text});
}

} // namespace radio::gui
