// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor/editor_registry.h"

#include "gui/channels/channel_editors.h"
#include "gui/features/feature_editors.h"
#include "gui/link/link_editors.h"
#include "gui/signalling/signalling_editors.h"
#include "gui/tools/tool_editors.h"

namespace radio::gui {

// An unknown key opens nothing. Otherwise the opener gets the caller's context.
bool EditorRegistry::open(const QString& key, EditorContext& context) const {
    const auto it = openers_.find(key);
    if (it == openers_.end()) {
        return false;
    }
    it->second.opener(context);
    return true;
}

std::vector<QString> EditorRegistry::keys() const {
    // Because openers_ is a std::map, the keys come out in QString order.
    std::vector<QString> all;
    for (const auto& [key, entry] : openers_) {
        all.push_back(key);
    }
    return all;
}

bool EditorRegistry::readsGrid(const QString& key) const {
    const auto it = openers_.find(key);
    // An unregistered key counts as not reading the grid.
    return it != openers_.end() && it->second.readsGrid;
}

void registerEditors(EditorRegistry& registry) {
    // Each subsystem's folder registers its own dialogs under their command keys.
    registerChannelEditors(registry);
    registerFeatureEditors(registry);
    registerSignallingEditors(registry);
    registerLinkEditors(registry);
    registerToolEditors(registry);
}

} // namespace radio::gui
