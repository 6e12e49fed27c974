#pragma once

#include "core/app_state.h"
#include "core/prompt.h"
#include "link/clone_engine.h"

#include <QString>

#include <functional>
#include <map>

class QWidget;

namespace radio::gui {

// What an editor dialog gets when it opens: the state it edits, where to ask, its owner, the
// clone engine (the ESN dialog runs its own transfers on it) and a way to have the channel
// grid refilled after it changed channels.
struct EditorContext {
    AppState& state;
    Prompter& prompter;
    QWidget* owner;
    CloneEngine& engine;
    std::function<void()> refreshData;
};

// The one place every editor dialog is opened through, keyed by command key ("miCommonSet",
// "miDTMF", ...; "frmMemoryMap" for the memory map). The menus, the toolbar, the section tree
// and the channel grid's service gesture all open editors here.
class EditorRegistry {
public:
    using Opener = std::function<void(EditorContext&)>;

    void add(const QString& key, Opener opener) { openers_[key] = std::move(opener); }
    bool has(const QString& key) const { return openers_.count(key) != 0; }
    // Opens the editor modally; false when no editor is registered for the key.
    bool open(const QString& key, EditorContext& context) const;

private:
    std::map<QString, Opener> openers_;
};

// Registers every editor dialog the program has.
void registerEditors(EditorRegistry& registry);

} // namespace radio::gui
