// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/tools/tool_editors.h"

#include "gui/editor/editor_registry.h"
#include "gui/tools/frm_memory_map.h"

namespace radio::gui {

// Binds "frmMemoryMap" to a callback that builds the memory map dialog on the context it is given
// and runs it at once.
void registerToolEditors(EditorRegistry& registry) {
    registry.add("frmMemoryMap", [](EditorContext& context) { FrmMemoryMap(context).run(); });
}

} // namespace radio::gui
