#include "gui/signalling/signalling_editors.h"

#include "gui/editor_registry.h"
#include "gui/signalling/frm_2tone.h"
#include "gui/signalling/frm_5tone.h"

namespace radio::gui {

void registerSignallingEditors(EditorRegistry& registry) {
    registry.add("mi2Tone", [](EditorContext& context) { Frm2Tone(context).run(); });
    registry.add("mi5Tone", [](EditorContext& context) { Frm5Tone(context).run(); });
}

} // namespace radio::gui
