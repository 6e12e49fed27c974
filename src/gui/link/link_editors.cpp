// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/link/link_editors.h"

#include "gui/editor/editor_registry.h"
#include "gui/link/frm_emb_msg.h"
#include "gui/link/frm_port.h"

namespace radio::gui {

// Each opening builds a fresh dialog from the context and calls run on it, so typed ports and
// probe results last for that opening only.
void registerLinkEditors(EditorRegistry& registry) {
    registry.add("miMessage", [](EditorContext& context) { FrmEmbMsg(context).run(); });
    registry.add("miComPort", [](EditorContext& context) { FrmPort(context).run(); });
}

} // namespace radio::gui
