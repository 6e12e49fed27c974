// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/app_state.h"
#include "core/prompt.h"
#include "link/clone_engine.h"
#include "link/transfer_trace.h"

#include <ctime>
#include <functional>

class QWidget;

namespace radio::gui {

class Dialogs;

// Read from Radio and Write to Radio: the questions before them, the transfer window, and
// what a completed transfer brings (a backup, the grid refilled and the snapshot taken after a
// read, the completion messages; a write read back and compared when the settings say so).
class RadioCommands : private CloneListener {
public:
    struct Window {
        QWidget* parent;
        std::function<void()> refreshData;
        std::function<void()> setCurrentChannel;            // the grid's lowest channel in use
        std::function<void(const std::string&)> showStatus; // a line in the status bar
    };

    RadioCommands(AppState& state, Prompter& prompter, Dialogs& dialogs, CloneEngine& engine,
                  Window window);
    ~RadioCommands() override;
    RadioCommands(const RadioCommands&) = delete;
    RadioCommands& operator=(const RadioCommands&) = delete;

    void read();
    // ask: the usual question first; without it the caller has asked its own.
    void write(bool ask = true);
    // Makes the image ready as every write from this window sends it (to one radio or to
    // several): the radio starts on the lowest channel in use, stored as a step of the history
    // before anything is asked or sent.
    void prepareWrite();

private:
    void runTransfer(int cloneMode);
    void cloneExit(int mode) override;
    void cloneError() override { failed_ = true; }
    // Keeps the write just ended in the radio history (its report); a history that cannot be
    // written does not make the write fail.
    void keepWrite(const std::string& port, std::time_t started, double seconds, bool ran);
    // Keeps the image just read as a backup and says where (or why not).
    void keepBackup();
    void say(const std::string& text, PromptIcon icon = PromptIcon::Information);

    AppState& state_;
    Prompter& prompter_;
    Dialogs& dialogs_;
    CloneEngine& engine_;
    // The frames of our transfer, for Save Trace... under "Connection Fail!".
    TransferTrace trace_;
    Window window_;
    bool running_ = false;   // our own Read or Write runs (the ESN dialog uses the same engine)
    bool completed_ = false; // our write came to its end
    bool failed_ = false;    // an exchange of it failed ("Connection Fail!")
};

} // namespace radio::gui
