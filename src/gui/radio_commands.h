#pragma once

#include "core/app_state.h"
#include "core/prompt.h"
#include "link/clone_engine.h"

#include <functional>

class QWidget;

namespace radio::gui {

// Read from Radio and Write to Radio: the questions before them, the transfer window, and
// what a completed transfer brings (the grid refilled and the snapshot taken after a read,
// the completion messages).
class RadioCommands : private CloneListener {
public:
    struct Window {
        QWidget* parent;
        std::function<void()> refreshData;
        std::function<void()> setCurrentChannel; // the grid's lowest channel in use
    };

    RadioCommands(AppState& state, Prompter& prompter, CloneEngine& engine, Window window);
    ~RadioCommands() override;
    RadioCommands(const RadioCommands&) = delete;
    RadioCommands& operator=(const RadioCommands&) = delete;

    void read();
    void write();

private:
    void runTransfer(int cloneMode);
    void cloneExit(int mode) override;
    void say(const std::string& text, PromptIcon icon = PromptIcon::Information);

    AppState& state_;
    Prompter& prompter_;
    CloneEngine& engine_;
    Window window_;
};

} // namespace radio::gui
