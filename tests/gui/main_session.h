#pragma once

#include "gui_test_support.h"

#include "gui/main_form.h"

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

} // namespace radio::gui::test
