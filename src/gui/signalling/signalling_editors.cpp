#include "gui/signalling/signalling_editors.h"

#include "gui/editor_registry.h"

namespace radio::gui {

void registerSignallingEditors(EditorRegistry&) {}

} // namespace radio::gui
