#include "gui/tools/tool_editors.h"

#include "gui/editor_registry.h"

namespace radio::gui {

void registerToolEditors(EditorRegistry&) {}

} // namespace radio::gui
