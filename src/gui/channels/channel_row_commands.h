// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "channels/channel_block.h"
#include "core/app_state.h"
#include "core/prompt.h"
#include "gui/editor/editor_registry.h"

#include <vector>

class QClipboard;

namespace radio::gui {

class Grid;

// Whole channel rows of the channel grid: copy, cut, paste, delete, insert, move and sort.
// Each command that changes channels is one undoable step, run through the main window's edit
// (the grid refilled within it). The rows acted on are the rows selected by their labels, or
// the current cell's row when none is; Paste and Insert act at the first channel among them.
// The VFO rows are copied, never changed. A command that cannot act says why.
class ChannelRowCommands {
public:
    ChannelRowCommands(AppState& state, Prompter& prompter, Grid& grid, EditRunner edit);

    void copy();
    void cut();
    void paste();
    void remove();
    void insert();
    void move(int step);
    void sort(SortKey key);

    // The clipboard the commands use (the application's by default).
    void setClipboard(QClipboard* clipboard) { clipboard_ = clipboard; }

private:
    std::vector<int> gridRows() const;
    std::vector<int> channels() const;
    // The first channel of the rows acted on; -1 when they are VFO rows only.
    int firstChannel() const;
    // Whether there are channels to act on; if not, the command named by its key says why.
    bool onChannels(const std::vector<int>& channels, const char* key);
    void selectChannels(const std::vector<int>& channels);
    void empty(const std::vector<int>& selected, const StepLabel& label);
    bool pasteExact(int k, const std::vector<ChannelBytes>& pasted);
    void pasteText(int k, const std::string& text);
    // Whether rows rows may go from channel k on: all fit, or the user agreed to paste
    // the fit rows that fit. Returns how many to paste (0: none).
    int rowsToPaste(int k, int rows);
    void say(PromptIcon icon, const std::string& text);

    AppState& state_;
    Prompter& prompter_;
    Grid& grid_;
    EditRunner edit_;
    QClipboard* clipboard_ = nullptr;
};

} // namespace radio::gui
