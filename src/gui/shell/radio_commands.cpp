#include "gui/shell/radio_commands.h"

#include "core/backup.h"
#include "core/texts.h"
#include "gui/shell/frm_clone.h"

namespace radio::gui {

RadioCommands::RadioCommands(AppState& state, Prompter& prompter, CloneEngine& engine,
                             Window window)
    : state_(state), prompter_(prompter), engine_(engine), window_(std::move(window)) {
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

void RadioCommands::write() {
    prepareWrite();
    const PromptAnswer answer =
        prompter_.ask({PromptIcon::Question, PromptButtons::OkCancel, PromptAnswer::Ok,
                       state_.settings.softName, state_.text(1603) + "\n" + state_.text(1602)});
    if (answer != PromptAnswer::Ok) {
        return;
    }
    runTransfer(CloneWrite);
}

void RadioCommands::runTransfer(int cloneMode) {
    engine_.cloneMode = cloneMode;
    engine_.stepData = 0;
    engine_.stepExit = 383;
    // Only this write is verified: the ESN dialog's transfers on the same engine are not.
    engine_.verifyAfterWrite = cloneMode == CloneWrite && state_.settings.verifyAfterWrite;
    // The radio's image becomes the user's (the ESN dialog only looks at its blocks).
    engine_.storeRead = true;
    FrmClone window(engine_, state_.lang(), window_.parent);
    running_ = true;
    window.run(portToOpen(state_.settings));
    running_ = false;
    engine_.verifyAfterWrite = false;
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
        state_.readBandLimits();
        window_.refreshData();
        // One step with the refresh's repairs, which do not count as changes against the
        // snapshot either.
        state_.recordStep({"Read from Radio", "从对讲机读取"});
        state_.takeSnapshot();
        say(std::string(pick(state_.lang(), "Reading Complete!", "读取完成!")));
    } else if (mode == CloneWrite) {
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

void RadioCommands::say(const std::string& text, PromptIcon icon) {
    // These messages carry no title of their own: the window shows the application's name.
    prompter_.ask({icon, PromptButtons::Ok, PromptAnswer::Ok, {}, text});
}

} // namespace radio::gui
