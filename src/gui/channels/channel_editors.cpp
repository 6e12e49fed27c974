// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/channels/channel_editors.h"

#include "gui/channels/frm_batch.h"
#include "gui/editor/editor_registry.h"

#include <memory>

namespace radio::gui {

void registerChannelEditors(EditorRegistry& registry) {
    // The batch dialog stays loaded between openings until its close box discards it.
    auto batch = std::make_shared<QPointer<FrmBatch>>();
    registry.add(
        "miBatch", [batch](EditorContext& context) { FrmBatch::open(*batch, context); }, true);
}

} // namespace radio::gui
