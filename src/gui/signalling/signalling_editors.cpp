// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/signalling/signalling_editors.h"

#include "gui/editor/editor_registry.h"
#include "gui/signalling/frm_2tone.h"
#include "gui/signalling/frm_5tone.h"
#include "gui/signalling/frm_dtmf.h"
#include "gui/signalling/frm_msk.h"

namespace radio::gui {

// Registers one menu name per dialog. Each handler builds its dialog on the stack and runs it, so
// the dialog is destroyed when run() returns.
void registerSignallingEditors(EditorRegistry& registry) {
    registry.add("miDTMF", [](EditorContext& context) { FrmDTMF(context).run(); });
    registry.add("miMSK", [](EditorContext& context) { FrmMSK(context).run(); });
    registry.add("mi2Tone", [](EditorContext& context) { Frm2Tone(context).run(); });
    registry.add("mi5Tone", [](EditorContext& context) { Frm5Tone(context).run(); });
}

} // namespace radio::gui
