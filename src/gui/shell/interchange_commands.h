// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/app_state.h"
#include "core/prompt.h"
#include "gui/editor/editor_registry.h"

#include <QString>

#include <functional>

class QWidget;

namespace radio::gui {

class Dialogs;

// The File menu's interchange: channel lists out to and in from CSV, and the comparison of
// the image with a data file.
class InterchangeCommands {
public:
    // What the commands need of the window: the owner of their dialogs, its way of changing
    // the image as one undoable step, and the channel of the current row (-1 on a VFO row).
    struct Window {
        QWidget* parent;
        EditRunner edit;
        std::function<int()> currentChannel;
    };

    InterchangeCommands(AppState& state, Prompter& prompter, Dialogs& dialogs, Window window);

    void exportChannels();
    void importChannels();
    // Lists what differs between the image and a data file the user picks.
    void compareWith();
    // The Compare With window for the data file at path.
    void compareWithFile(const QString& path);

private:
    void say(PromptIcon icon, const std::string& text) const;
    // The data file's name with another extension, in its folder ("channels.csv" untitled).
    QString proposedName(const char* extension) const;
    // A file dialog's title: the caption of the command that opens it, in the language.
    QString title(const char* command) const;

    AppState& state_;
    Prompter& prompter_;
    Dialogs& dialogs_;
    Window window_;
};

} // namespace radio::gui
