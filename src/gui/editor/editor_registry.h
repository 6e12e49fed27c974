// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/app_state.h"
#include "core/prompt.h"
#include "link/clone_engine.h"

#include <QString>

#include <functional>
#include <map>
#include <vector>

class QWidget;

namespace radio::gui {

// A change of the image: it gets the image to write.
using ImageChange = std::function<void(RadioImage& image)>;
// Runs change as one step of the history called label, with the views refilled within it.
using EditRunner = std::function<void(const StepLabel& label, const ImageChange& change)>;

// Runs change through runner, or as a step of state's history alone when there is no runner
// (a dialog opened without the main window).
inline void runEdit(const EditRunner& runner, AppState& state, const StepLabel& label,
                    const ImageChange& change) {
    if (runner) {
        runner(label, change);
    } else {
        state.edit(label, change);
    }
}

// What an editor dialog gets when it opens: the state it edits, where to ask, its owner, the
// clone engine (the ESN dialog runs its own transfers on it), the main window's way of
// changing the image (the channel grid refilled within the step) and what the dialog's
// changes are called in the history.
struct EditorContext {
    AppState& state;
    Prompter& prompter;
    QWidget* owner;
    CloneEngine& engine;
    EditRunner edit;
    StepLabel label;
};

// The one place every editor dialog is opened through, keyed by command key ("miCommonSet",
// "miDTMF", ...; "frmMemoryMap" for the memory map). The menus, the toolbar, the section tree
// and the channel grid's service gesture all open editors here.
class EditorRegistry {
public:
    using Opener = std::function<void(EditorContext&)>;

    // readsGrid: the editor works from what the channel grid shows, so a cell edit still open
    // there is committed before it opens.
    void add(const QString& key, Opener opener, bool readsGrid = false) {
        openers_[key] = {std::move(opener), readsGrid};
    }
    bool has(const QString& key) const { return openers_.count(key) != 0; }
    // Every key an editor is registered under, in order.
    std::vector<QString> keys() const;
    bool readsGrid(const QString& key) const;
    // Opens the editor modally; false when no editor is registered for the key.
    bool open(const QString& key, EditorContext& context) const;

private:
    struct Entry {
        Opener opener;
        bool readsGrid = false;
    };
    std::map<QString, Entry> openers_;
};

// Registers every editor dialog the program has.
void registerEditors(EditorRegistry& registry);

} // namespace radio::gui
