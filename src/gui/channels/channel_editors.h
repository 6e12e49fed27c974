// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace radio::gui {

class EditorRegistry;

// The channel dialogs opened through the registry: the batch channel edit.
void registerChannelEditors(EditorRegistry& registry);

} // namespace radio::gui
