// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/app_state.h"
#include "core/prompt.h"

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace radio::gui {

class Dialogs;
class Grid;

// The file part of a path, after the last separator of either kind.
QString fileNamePart(const std::string& path);

// The file commands of the main window: New, Open, Save, Print and Print Preview, and the
// question about unsaved changes that Open and closing ask.
class FileCommands {
public:
    // What the commands need of the window: its data refresh (grid and caption), its
    // composed caption set anew, and the channel grid that is printed.
    struct Window {
        QWidget* parent;
        std::function<void()> refreshData;
        std::function<void()> updateCaption;
        std::function<Grid&()> channelGrid;
    };

    FileCommands(AppState& state, Prompter& prompter, Dialogs& dialogs, Window window);

    void newImage();
    void open();
    // Opens the data file at path as Open does once a file is chosen, after the same question
    // about unsaved changes; true when it was loaded.
    bool openFile(const std::string& path);
    // true when the image was saved.
    bool save();
    void print();
    void printPreview();
    // true when the caller may go on: nothing unsaved, saved, or the user said No.
    bool askToSaveChanges();

private:
    bool load(const std::string& path);
    void setUpPrintJob(QPrinter& printer) const;
    void say(PromptIcon icon, const std::string& text) const;

    AppState& state_;
    Prompter& prompter_;
    Dialogs& dialogs_;
    Window window_;
};

} // namespace radio::gui
