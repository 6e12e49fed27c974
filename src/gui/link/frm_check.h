// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/app_state.h"
#include "core/prompt.h"
#include "link/connection_check.h"
#include "link/transfer_trace.h"

#include <QDialog>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace radio::gui {

class Dialogs;

// Asks where to save a transfer's trace (a text file for a question to support) and saves it
// there; a failure is told through prompter.
void saveTraceAs(const TransferTrace& trace, Dialogs& dialogs, Prompter& prompter,
                 QWidget* parent, int lang);

// Check Connection: opens the port of the settings, reads the radio's identity a few times
// and says in plain words what it found and what to do; the frames can be saved as a trace.
class FrmCheck : public QDialog {
    Q_OBJECT
public:
    FrmCheck(const AppState& state, Prompter& prompter, Dialogs& dialogs,
             QWidget* parent = nullptr);

    // Shows the window, checks at once and runs modally.
    int run();
    // Checks the port now (the window's Check Again).
    void check();

    const std::optional<ConnectionCheck>& result() const { return result_; }
    QPlainTextEdit& report() const { return *report_; }

private:
    const AppState& state_;
    Prompter& prompter_;
    Dialogs& dialogs_;
    std::string port_;
    std::optional<ConnectionCheck> result_;
    TransferTrace trace_;
    QLabel* portLabel_;
    QPlainTextEdit* report_;
    QPushButton* again_;
    QPushButton* save_;
    QPushButton* close_;
};

} // namespace radio::gui
