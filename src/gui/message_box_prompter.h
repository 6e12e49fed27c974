// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/prompt.h"

#include <QPointer>
#include <QWidget>

namespace radio::gui {

// Answers prompts with a modal QMessageBox over the window that is modal at the moment (the
// transfer window during a transfer), or over the main window.
class MessageBoxPrompter : public Prompter {
public:
    explicit MessageBoxPrompter(QWidget* mainWindow = nullptr) : mainWindow_(mainWindow) {}
    void setMainWindow(QWidget* mainWindow) { mainWindow_ = mainWindow; }
    PromptAnswer ask(const Prompt& prompt) override;

private:
    QPointer<QWidget> mainWindow_;
};

} // namespace radio::gui
