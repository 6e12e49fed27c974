#include "gui/features/feature_editors.h"

#include "gui/editor_registry.h"
#include "gui/features/frm_opt_features.h"

namespace radio::gui {

void registerFeatureEditors(EditorRegistry& registry) {
    registry.add("miCommonSet", [](EditorContext& context) { FrmOptFeatures(context).run(); });
}

} // namespace radio::gui
