#include "gui/link/link_editors.h"

#include "gui/editor_registry.h"

namespace radio::gui {

void registerLinkEditors(EditorRegistry&) {}

} // namespace radio::gui
