// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/features/feature_editors.h"

#include "gui/editor/editor_registry.h"
#include "gui/features/frm_opt_features.h"
#include "gui/features/frm_slot_table.h"

namespace radio::gui {

// Registers three command keys. The options dialog is built fresh and run at each opening. Both
// broadcast tables go through FrmSlotTable::open, told apart only by the kind passed in.
void registerFeatureEditors(EditorRegistry& registry) {
    registry.add("miCommonSet", [](EditorContext& context) { FrmOptFeatures(context).run(); });
    registry.add("miRadio",
                 [](EditorContext& context) { FrmSlotTable::open(context, SlotTableKind::Fm); });
    registry.add("miAM",
                 [](EditorContext& context) { FrmSlotTable::open(context, SlotTableKind::Am); });
}

} // namespace radio::gui
