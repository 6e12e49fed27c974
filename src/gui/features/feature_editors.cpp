#include "gui/features/feature_editors.h"

#include "gui/editor_registry.h"

namespace radio::gui {

void registerFeatureEditors(EditorRegistry&) {}

} // namespace radio::gui
