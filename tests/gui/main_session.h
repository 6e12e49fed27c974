// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui_test_support.h"

#include "gui/channels/frm_channel.h"
#include "gui/grid/grid.h"
#include "gui/shell/command_bar.h"
#include "gui/shell/main_form.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <memory>

namespace radio::gui::test {

// The main window as the program starts it, in a private application folder, with prompts
// and file dialogs answered by the test.
struct MainSession {
    AppFolder folder;
    AppState state;
    ScriptedPrompter prompter;
    ScriptedDialogs dialogs;
    std::unique_ptr<MainForm> form;

    explicit MainSession(int lang = 0, bool withDefaultImage = true)
        : folder(lang, withDefaultImage) {
        folder.setUp(state);
    }
    MainForm& start() {
        form = std::make_unique<MainForm>(state, prompter, dialogs);
        return *form;
    }
};

// The main window shown and active with the channel grid holding the focus, for keys and
// mouse as a user gives them.
struct ActiveSession : MainSession {
    explicit ActiveSession(int lang = 0) : MainSession(lang) {
        start().show();
        form->activateWindow();
        active = QTest::qWaitForWindowActive(form.get());
        grid().setFocus();
    }
    bool active = false;
    Grid& grid() { return form->channelEditor().grid(); }
    QAction& action(const char* key) { return *form->commandBar().tool(key); }
    // A key sequence pressed with the grid holding the focus.
    void keys(QKeySequence sequence) {
        grid().setFocus();
        QTest::keySequence(QApplication::focusWidget(), sequence);
    }
};

} // namespace radio::gui::test
