// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace radio::gui {

class EditorRegistry;

// The dialogs of this folder opened through the registry: the memory map (frmMemoryMap).
void registerToolEditors(EditorRegistry& registry);

} // namespace radio::gui
